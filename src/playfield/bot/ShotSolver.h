#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "core/LevelSet.h"

namespace quobble {

// How hard a level set is: the share of an even grid of launches in range (`directions` every way
// round, `strengths` from just above the weakest launch to the strongest) that score, flown from
// the ball at rest; with spinning obstacles, averaged over `moments` launch moments spread over
// their period.
struct LaunchGrid {
    int directions = 180;
    int strengths = 16;
    int moments = 4;
};
struct Difficulty {
    int launches = 0;  // flown
    int scoring = 0;
    double share() const { return launches > 0 ? static_cast<double>(scoring) / launches : 0.0; }
};

// Finds launches that bring the ball from a level set's start into its ending, by flying them in
// the real physics: the set is rebuilt once from the play templates (field, obstacles at their
// final scale, ending, ball) in the engine, headless, and stepped in its physics alone up to the
// launch moment; that moment is copied out (engine::PhysicsSnapshot) and every launch is flown
// from the copy in a Box2D world of its own, with no objects, frame loop or draw lists. A flight
// ends when the ball scores, rests, or can no longer climb to the ending.
//
// A launch is timed in fixed physics steps after the set stands complete, the moment the ball is
// spawned and the spinning obstacles start; the same launch at the same step flies the same way
// again. Spinning obstacles repeat their pose every SpinPeriodSteps.
//
// The solver takes the engine over: every object of the loaded scenes is destroyed (Engine::Reset)
// while it builds a set. Run it before a game starts, or in a test. Solutions are kept for the
// process, by the set's entries: the same set is solved once.
class ShotSolver {
public:
    static constexpr int SpinPeriodSteps = 100;  // a half turn at 90 degrees a second
    static constexpr int EarliestLaunchStep = 40;

    struct Plan {
        int launchStep = EarliestLaunchStep;  // the force acts in the step after this one
        std::vector<glm::vec2> forces;        // launches that score, the sturdiest first
        int trials = 0;                       // launches flown
        bool spinners = false;                // the set moves: the launch must keep to its step
        bool solved() const { return !forces.empty(); }
    };

    // Up to `wanted` scoring launches with 3000 < |force| <= 9000. With `sturdy`, a launch counts
    // as sturdy when most of its near neighbours (half a degree, one percent) score too, and sturdy
    // launches come first; without, the first ones found are taken.
    static Plan Solve(const LevelSet& set, int wanted = 3, bool sturdy = true);
    // Many sets at once: built one after the other, each searched on one of `threads` threads
    // (0: one per core, at most 8). The plans do not depend on the number of threads.
    static std::vector<Plan> Solve(const std::vector<LevelSet>& sets, int wanted = 3, bool sturdy = true,
                                   int threads = 0);
    // Flies one launch from the ball's spawn; true when the ball enters the ending's trigger.
    static bool Scores(const LevelSet& set, glm::vec2 force, int launchStep);
    // The ball's centre at every physics step of that launch, from the launch to the goal or rest.
    static std::vector<glm::vec2> Path(const LevelSet& set, glm::vec2 force, int launchStep);
    // Where and when the spawned ball comes to rest (not before EarliestLaunchStep), with the
    // ball's mass and pull as the template has them.
    struct Rest {
        int step = EarliestLaunchStep;
        glm::vec2 position{0.0f};
        float mass = 1.0f;
        float gravity = 9.81f;
    };
    static Rest Settle(const LevelSet& set);
    // The farthest the spawned ball gets from its start in `steps` physics steps with no launch.
    static float Drift(const LevelSet& set, int steps);

    // How hard a set is (see LaunchGrid).
    static Difficulty Measure(const LevelSet& set, LaunchGrid grid = {});
    // Many sets at once: built one after the other, flown on `threads` threads (0: one per core,
    // at most 8). The answers do not depend on the number of threads.
    static std::vector<Difficulty> Measure(const std::vector<LevelSet>& sets, LaunchGrid grid = {}, int threads = 0);
};

}  // namespace quobble
