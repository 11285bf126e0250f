/*
 * Averages the measured shares of level sets into levels and bands, and checks the result against
 * the level table's rules. Measure gets the shares from the solver and hands them to Of; Problems
 * only reads the finished curve. Sets are matched by index throughout, so the difficulties must be
 * in the same order as the definition's sets.
 */
#include "playfield/bot/DifficultyCurve.h"

#include <fmt/format.h>

#include <algorithm>

namespace quobble {
namespace {

std::string Percent(double share) { return fmt::format("{:.2f}%", share * 100.0); }

}  // namespace

DifficultyCurve DifficultyCurve::Of(const GameDefinition& definition, std::vector<Difficulty> sets) {
    DifficultyCurve curve;
    curve.sets = std::move(sets);
    for (const Difficulty& d : curve.sets) curve.solvable.push_back(d.scoring > 0);
    for (const LevelsData& row : definition.LevelsData.dataArray) {
        double sum = 0.0;
        int rounds = 0;
        // An index outside the sets is left out of both sum and count, and a set listed twice
        // counts twice. Shares of 0.2 and 0.4 beside one bad index give 0.3, not 0.2.
        for (int index : row.objectset)
            if (index >= 0 && index < static_cast<int>(curve.sets.size())) {
                sum += curve.sets[static_cast<size_t>(index)].share();
                ++rounds;
            }
        // A row with no valid round still gets an entry, 0, so that levels stay aligned with the
        // table's rows.
        curve.levels.push_back(rounds > 0 ? sum / rounds : 0.0);
    }
    // Each band is divided by its own length: 23 rows give bands of 10, 10 and 3.
    for (size_t first = 0; first < curve.levels.size(); first += BandSize) {
        const size_t last = std::min(curve.levels.size(), first + BandSize);
        double sum = 0.0;
        for (size_t i = first; i < last; ++i) sum += curve.levels[i];
        curve.bands.push_back(sum / static_cast<double>(last - first));
    }
    return curve;
}

DifficultyCurve DifficultyCurve::Measure(const GameDefinition& definition, LaunchGrid grid, int threads) {
    const auto& sets = definition.LevelSetsData.LevelSets;
    DifficultyCurve curve = Of(definition, ShotSolver::Measure(sets, grid, threads));
    // One scoring launch, sturdy or not, settles the question, so the solver is asked for just
    // one. The shares stay as the grid measured them, so a set can be solvable with a share of 0.
    for (size_t i = 0; i < sets.size(); ++i)
        if (!curve.solvable[i]) curve.solvable[i] = ShotSolver::Solve(sets[i], 1, false).solved();
    return curve;
}

// Gathers every problem instead of stopping at the first; an empty list means that the curve keeps
// the rules.
std::vector<std::string> CurveRule::Problems(const DifficultyCurve& curve) {
    std::vector<std::string> problems;
    for (size_t i = 0; i < curve.solvable.size(); ++i)
        if (!curve.solvable[i])
            problems.push_back(fmt::format("levelsets.json: row {}: field \"LevelSetObjects\": no launch in range scores", i));
    const auto& levels = curve.levels;
    if (!levels.empty() && levels[0] < FirstLevelShare)
        problems.push_back(fmt::format("levels.json: row 0: field \"objectset\": level 0 lets {} of the launches score; "
                                       "the first level must let at least {}",
                                       Percent(levels[0]), Percent(FirstLevelShare)));
    // Band 0 has nothing to be compared with. A higher share means easier levels, so only a rise
    // is reported and equal bands pass.
    for (size_t b = 1; b < curve.bands.size(); ++b)
        if (curve.bands[b] > curve.bands[b - 1]) {
            const size_t first = b * DifficultyCurve::BandSize;
            // The minimum handles a short last band: with 23 rows, band 2 runs from level 20 to
            // 22, not 29.
            const size_t last = std::min(levels.size(), first + DifficultyCurve::BandSize) - 1;
            problems.push_back(fmt::format("levels.json: row {}: field \"objectset\": levels {}-{} let {} of the launches "
                                           "score on average, more than levels {}-{} before them ({}); every ten levels "
                                           "must be no easier than the ten before",
                                           first, first, last, Percent(curve.bands[b]), first - DifficultyCurve::BandSize,
                                           first - 1, Percent(curve.bands[b - 1])));
        }
    // The limit starts at level 51; level 50 itself is exempt, and a table of 51 rows or fewer
    // skips the loop.
    for (size_t i = LateLevel + 1; i < levels.size(); ++i)
        if (levels[i] > LateShare)
            problems.push_back(fmt::format("levels.json: row {}: field \"objectset\": level {} lets {} of the launches "
                                           "score; levels after {} may let at most {}",
                                           i, i, Percent(levels[i]), LateLevel, Percent(LateShare)));
    return problems;
}

}  // namespace quobble
