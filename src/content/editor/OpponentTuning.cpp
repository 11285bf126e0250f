#include "content/editor/OpponentTuning.h"

#include <cmath>

#include "engine/core/Time.h"

namespace quobble {
namespace {

float RoundTo(float v, float step) { return std::round(v / step) * step; }

// The throw is direction × force × the distance from the ball's start to the direction taken as
// a point (as the opponent's controls work it out), so the force is chosen to make that the launch.
AIDataSet Aim(glm::vec2 start, glm::vec2 launch) {
    AIDataSet ai;
    const glm::vec2 unit = glm::normalize(launch);
    ai.LaunchDirection = {RoundTo(unit.x, 0.0001f), RoundTo(unit.y, 0.0001f)};
    const float distance = glm::distance(start, ai.LaunchDirection);
    ai.BaseForce = RoundTo(glm::length(launch) / (glm::length(ai.LaunchDirection) * distance), 0.1f);
    ai.RandPoint = 0.04f;
    ai.RandForce = RoundTo(ai.BaseForce * 0.01f, 0.1f);
    ai.RandLaunchDelay = 0.4f;
    ai.MaxLaunchDelay = 1.6f;
    ai.MaxPointDist = RoundTo(distance, 0.01f);
    ai.MaxForce = 9000.0f;
    return ai;
}

// How many of five moments across the wait the aim scores at.
int Hits(const LevelSet& set, const AIDataSet& ai, glm::vec2 start) {
    const glm::vec2 throwForce = ai.LaunchDirection * ai.BaseForce * glm::distance(start, ai.LaunchDirection);
    const float shortest = ai.MaxLaunchDelay * (1.0f - ai.RandLaunchDelay);
    int hits = 0;
    for (int k = 0; k <= 4; ++k) {
        const float delay = shortest + (ai.MaxLaunchDelay - shortest) * static_cast<float>(k) / 4.0f;
        hits += ShotSolver::Scores(set, throwForce, static_cast<int>(delay / engine::Time::fixedDeltaTime));
    }
    return hits;
}

}  // namespace

std::optional<AIDataSet> TuneOpponent(const LevelSet& set) { return TuneOpponent(set, ShotSolver::Solve(set)); }

std::optional<AIDataSet> TuneOpponent(const LevelSet& set, const ShotSolver::Plan& plan) {
    const LevelSetObject* ball = set.GetFirstObject(LevelSetObjectType::Ball);
    if (!ball || !plan.solved()) return std::nullopt;
    const glm::vec2 start(ball->Position);
    std::optional<AIDataSet> best;
    int bestHits = 0;
    for (const glm::vec2& launch : plan.forces) {
        const AIDataSet ai = Aim(start, launch);
        const int hits = Hits(set, ai, start);
        if (hits > bestHits) {
            best = ai;
            bestHits = hits;
        }
        if (hits == 5) break;
    }
    return best;
}

}  // namespace quobble
