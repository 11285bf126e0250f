#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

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

// Sets solved together, searched on several threads: each plan belongs to its own set, in order, and
// a set that cannot be solved leaves only its own plan empty.
TEST(ShotSolverBatchTest, EachPlanScoresInItsOwnSetAndABrokenSetSpoilsOnlyItsOwn) {
    testing_support::Harness harness;
    RegisterPlayContent();
    const auto& shipped = Shipped().LevelSetsData.LevelSets;
    ASSERT_GE(shipped.size(), 6u);
    std::vector<LevelSet> sets(shipped.begin(), shipped.begin() + 6);
    LevelSet broken = sets[2];
    std::erase_if(broken.LevelSetObjects, [](const LevelSetObject& o) { return o.ObjectType == LevelSetObjectType::End; });
    sets.insert(sets.begin() + 3, broken);

    const std::vector<ShotSolver::Plan> plans = ShotSolver::Solve(sets, 2, false, 4);
    ASSERT_EQ(plans.size(), sets.size());
    for (size_t i = 0; i < sets.size(); ++i) {
        SCOPED_TRACE("set " + std::to_string(i));
        if (i == 3) {
            EXPECT_FALSE(plans[i].solved());
            continue;
        }
        ASSERT_TRUE(plans[i].solved());
        for (const glm::vec2& force : plans[i].forces) EXPECT_TRUE(ShotSolver::Scores(sets[i], force, plans[i].launchStep));
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedSetTest, ::testing::Range(0, ShippedSetCount()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Set" + std::to_string(info.param); });

}  // namespace
}  // namespace quobble
