#include <gtest/gtest.h>

#include <filesystem>

#include "content/play/PlayContent.h"
#include "core/DefinitionLoader.h"
#include "playfield/Controls.h"
#include "playfield/bot/ShotSolver.h"
#include "support/Harness.h"

namespace quobble {
namespace {

const GameDefinition& Shipped() {
    static const GameDefinition definition = [] {
        GameDefinition d;
        LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", d);
        return d;
    }();
    return definition;
}

int ShippedSetCount() { return static_cast<int>(Shipped().LevelSetsData.LevelSets.size()); }

// Every shipped level set can be completed with one launch the controls allow, flown through the
// play field's own templates and physics; a set that cannot is fixed in the content.
class ShippedSetTest : public ::testing::TestWithParam<int> {};

TEST_P(ShippedSetTest, OneLaunchInRangeScores) {
    testing_support::Harness harness;
    RegisterPlayContent();
    const LevelSet& set = Shipped().LevelSetsData.LevelSets[static_cast<size_t>(GetParam())];

    const ShotSolver::Plan plan = ShotSolver::Solve(set, 1, false);
    ASSERT_TRUE(plan.solved()) << "level set " << GetParam() << ": no launch scores (" << plan.trials << " flown)";
    const glm::vec2 force = plan.forces.front();
    EXPECT_GT(glm::length(force), Controls::MinForce);
    EXPECT_LE(glm::length(force), Controls::MaxForce);
    // The same launch at the same step flies the same way again: what the bot and a replay rely on.
    EXPECT_TRUE(ShotSolver::Scores(set, force, plan.launchStep));
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedSetTest, ::testing::Range(0, ShippedSetCount()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Set" + std::to_string(info.param); });

}  // namespace
}  // namespace quobble
