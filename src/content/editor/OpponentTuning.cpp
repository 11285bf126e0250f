#include "content/editor/OpponentTuning.h"

#include <cmath>

#include "engine/core/Time.h"

namespace quobble {
namespace {

// To so many decimals, as the table writes them: a division by a power of ten gives the float
// nearest the decimal, which prints as that decimal (a product with 0.1f does not: 920.60004).
float RoundTo(float v, int decimals) {
    const float scale = std::pow(10.0f, static_cast<float>(decimals));
    return std::round(v * scale) / scale;
}

// The throw is direction × force × the distance from the ball's start to the direction taken as
// a point (as the opponent's controls work it out), so the force is chosen to make that the launch.
// The spread and the wait come from `spread`, the set's tuning so far when it has one.
AIDataSet Aim(glm::vec2 start, glm::vec2 launch, const AIDataSet& spread) {
    AIDataSet ai = spread;
    const glm::vec2 unit = glm::normalize(launch);
    ai.LaunchDirection = {RoundTo(unit.x, 4), RoundTo(unit.y, 4)};
    const float distance = glm::distance(start, ai.LaunchDirection);
    ai.BaseForce = RoundTo(glm::length(launch) / (glm::length(ai.LaunchDirection) * distance), 1);
    ai.RandForce = RoundTo(ai.BaseForce * 0.01f, 1);
    ai.MaxPointDist = RoundTo(distance, 2);
    return ai;
}

AIDataSet FreshSpread() {
    AIDataSet ai;
    ai.RandPoint = 0.04f;
    ai.RandLaunchDelay = 0.4f;
    ai.MaxLaunchDelay = 1.6f;
    ai.MaxForce = 9000.0f;
    return ai;
}

}  // namespace

int OpponentHits(const LevelSet& set, const AIDataSet& ai) {
    const LevelSetObject* ball = set.GetFirstObject(LevelSetObjectType::Ball);
    if (!ball) return 0;
    const glm::vec2 start(ball->Position);
    const glm::vec2 throwForce = ai.LaunchDirection * ai.BaseForce * glm::distance(start, ai.LaunchDirection);
    const float shortest = ai.MaxLaunchDelay * (1.0f - ai.RandLaunchDelay);
    int hits = 0;
    for (int k = 0; k <= 4; ++k) {
        const float delay = shortest + (ai.MaxLaunchDelay - shortest) * static_cast<float>(k) / 4.0f;
        hits += ShotSolver::Scores(set, throwForce, static_cast<int>(delay / engine::Time::fixedDeltaTime));
    }
    return hits;
}

std::optional<AIDataSet> TuneOpponent(const LevelSet& set) { return TuneOpponent(set, ShotSolver::Solve(set)); }

std::optional<AIDataSet> TuneOpponent(const LevelSet& set, const ShotSolver::Plan& plan) {
    const LevelSetObject* ball = set.GetFirstObject(LevelSetObjectType::Ball);
    if (!ball || !plan.solved()) return std::nullopt;
    const glm::vec2 start(ball->Position);
    const AIDataSet spread = set.AiData ? *set.AiData : FreshSpread();
    std::optional<AIDataSet> best;
    int bestHits = 0;
    for (const glm::vec2& launch : plan.forces) {
        const AIDataSet ai = Aim(start, launch, spread);
        const int hits = OpponentHits(set, ai);
        if (hits > bestHits) {
            best = ai;
            bestHits = hits;
        }
        if (hits == 5) break;
    }
    return best;
}

}  // namespace quobble
