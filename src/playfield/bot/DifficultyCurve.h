#pragma once
#include <string>
#include <vector>

#include "core/GameDefinition.h"
#include "playfield/bot/ShotSolver.h"

namespace quobble {

// How hard the levels get, by the shot solver's measure of their sets. A level's share is the mean
// of its rounds' shares (every round is one launch problem, met once), and a band is ten levels in
// a row, its share the mean of theirs.
struct DifficultyCurve {
    static constexpr int BandSize = 10;

    std::vector<Difficulty> sets;  // per level set
    std::vector<bool> solvable;    // per level set: some launch in range scores
    std::vector<double> levels;    // per level-table row
    std::vector<double> bands;     // per BandSize rows, the last band possibly shorter

    // The curve of the definition's levels from its sets' difficulties (a set counts as solvable
    // when a launch of the grid scores).
    static DifficultyCurve Of(const GameDefinition& definition, std::vector<Difficulty> sets);
    // Measures every set of the definition; a set that no launch of the grid scores is given to
    // the solver, which looks closer before calling it unsolvable.
    static DifficultyCurve Measure(const GameDefinition& definition, LaunchGrid grid = {}, int threads = 0);
};

// The curve a level table keeps: every band no easier than the band before, the first level easy
// enough to learn on, the late levels hard, and every set solvable. One line per problem, naming
// the file, the row and the field.
struct CurveRule {
    static constexpr double FirstLevelShare = 0.2;  // level 0 lets at least this share score
    static constexpr int LateLevel = 50;            // levels after this one ...
    static constexpr double LateShare = 0.1;        // ... let at most this share score

    static std::vector<std::string> Problems(const DifficultyCurve& curve);
};

}  // namespace quobble
