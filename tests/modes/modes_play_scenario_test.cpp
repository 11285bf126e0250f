/*
 * Loads the shipped data, registers the real content and starts a level through Game, so that the
 * scene, the mode and its display are built together. Each test then looks up the display
 * component of its mode and checks it against the level's row.
 */
#include <gtest/gtest.h>

#include "content/DefinitionAsset.h"
#include "content/play/PlayContent.h"
#include "content/ui/ModeHud.h"
#include "content/ui/UiContent.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/ChallengeStarsUI.h"
#include "modes/GameModeBase.h"
#include "modes/TimerClock.h"
#include "persistence/Storage.h"
#include "support/GameFixture.h"
#include "support/Harness.h"

namespace quobble {
namespace {

// Shipped Challenge and Timer levels started through the whole play scene.
class ModesPlayTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        definition_ = std::make_shared<GameDefinition>();
        const auto problems = LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", *definition_);
        // The message is evaluated only on failure, so front is never called on an empty list.
        ASSERT_TRUE(problems.empty()) << problems.front();
        SetDefinitionAsset(definition_);
        Game::InitializeDefinition(definition_);
        RegisterUiContent();
        RegisterModeContent();
        RegisterPlayContent();
    }
    void TearDown() override {
        engine::SceneManager::LoadScene(1);  // leaving the level clears its channels
        harness_.Frame();
        GameFixture::TearDown();
    }
    // The rows are fixed numbers in the tests, so the mode is checked first: reordered level data
    // then shows up here and not as a puzzling display error. The returned reference points into
    // definition_ and is valid as long as that table is unchanged.
    const LevelsData& Start(int row, GameMode expected) {
        const LevelsData& level = definition_->LevelsData.dataArray[static_cast<size_t>(row)];
        EXPECT_EQ(level.gamemode, expected);
        Game::Storage().ProgressStorage.CheatSetLevel(row);
        Game::LoadCurrentLevel();
        harness_.Advance(3.0);
        return level;
    }

    testing_support::Harness harness_;
};

TEST_F(ModesPlayTest, AChallengeLevelShowsOneStarSlotPerGoalOfTheRow) {
    const LevelsData& level = Start(22, GameMode::Challenge);
    auto* stars = engine::FindObjectOfType<ChallengeStarsUI>();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(static_cast<int>(stars->slots().size()), level.limit);
    // activeInHierarchy also needs active parents, so a zone inside a hidden display would fail.
    EXPECT_TRUE(stars->starsZone->gameObject().activeInHierarchy());
    // The clock belongs to Timer levels and must not be built here.
    EXPECT_EQ(engine::FindObjectOfType<TimerClock>(), nullptr);
}

TEST_F(ModesPlayTest, ATimerLevelRunsItsClockFromTheLevelsLimit) {
    const LevelsData& level = Start(10, GameMode::Timer);
    auto* clock = engine::FindObjectOfType<TimerClock>();
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->Timer->activeInHierarchy());
    EXPECT_TRUE(clock->ticking());
    // The play scene became active within the first frames; the clock has lost about three seconds since.
    EXPECT_GE(clock->secondsRemaining(), level.limit - 3);
    // The bounds allow for the start-up frames: a limit of 30 would accept 27, 28 or 29. The
    // strict upper bound proves that at least one tick has happened.
    EXPECT_LT(clock->secondsRemaining(), level.limit);
    EXPECT_EQ(clock->text->text(), TimerClock::FormatSeconds(clock->secondsRemaining()));
    EXPECT_EQ(engine::FindObjectOfType<ChallengeStarsUI>(), nullptr);
}

}  // namespace
}  // namespace quobble
