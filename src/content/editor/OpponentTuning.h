#pragma once
#include <optional>

#include "core/AIDataSet.h"
#include "core/LevelSet.h"
#include "playfield/bot/ShotSolver.h"

namespace quobble {

// The versus opponent's tuning for a level set, aimed along a launch the shot solver found: its
// throw without the random error is that launch, and it scores at several moments of its wait
// (the spinners' turn makes the moment matter). Nothing when no launch in range scores. Takes the
// engine over, as the solver does.
// A set that has a tuning keeps its spread and its wait (RandPoint, RandLaunchDelay,
// MaxLaunchDelay, MaxForce); only the aim is new.
std::optional<AIDataSet> TuneOpponent(const LevelSet& set);
// The same from a plan already solved.
std::optional<AIDataSet> TuneOpponent(const LevelSet& set, const ShotSolver::Plan& plan);
// At how many of five moments across its wait the opponent's throw, without the random error,
// scores (0 to 5).
int OpponentHits(const LevelSet& set, const AIDataSet& ai);

}  // namespace quobble
