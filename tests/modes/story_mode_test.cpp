/*
 * Checks the path from a goal to a saved win: goals advance CurrentRound, the last one raises the
 * level result, and a win pays and then steps the saved level. Later tests cover the lifetime of
 * the listeners, since the channels are static and outlive a mode. StartLevel must run before a
 * test adds listeners to the pause and result channels, because starting a level replaces those
 * two. Saved values are read again after Restart.
 */
#include <gtest/gtest.h>

#include "common/HttpAnalyticsClient.h"
#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/core/Log.h"
#include "modes/StoryMode.h"
#include "persistence/Storage.h"
#include "playfield/LevelManager.h"
#include "support/GameFixture.h"
#include "support/Harness.h"

namespace quobble {
namespace {

using testing_support::FolderWrites;

// A level as the play scene starts it: the row in CurrentGame, a story mode made and started.
class StoryModeTest : public testing_support::GameFixture {
protected:
    // This sets only the running level. The saved level is separate, so a test that starts at
    // another row and checks the saved step also calls CheatSetLevel.
    void StartLevel(int row) {
        auto& current = Game::CurrentGame();
        current.CurrentLevelIndex = row;
        current.LevelData = definition_->LevelsData.dataArray[static_cast<size_t>(row)];
        current.LevelsSetData.clear();
        // The row holds indices into the table of sets; the mode gets the sets themselves, in
        // playing order.
        for (int set : current.LevelData.objectset)
            current.LevelsSetData.push_back(definition_->LevelSetsData.LevelSets[static_cast<size_t>(set)]);
        current.CurrentRound = 0;
        mode_ = std::make_unique<StoryMode>();
        mode_->StartLevel();
    }
    void TearDown() override {
        // A test may have destroyed the mode already, so the pointer can be null here.
        if (mode_) mode_->ClearEvents();
        mode_.reset();
        GameFixture::TearDown();
    }

    testing_support::Harness harness_;
    std::unique_ptr<StoryMode> mode_;
};

TEST_F(StoryModeTest, EveryGoalWinsARoundAndTheLastOneWinsTheLevel) {
    for (const int rounds : {1, 2, 3}) {
        SCOPED_TRACE(rounds);
        UseDefinition({.levels = 2, .rounds = rounds});
        StartLevel(0);
        int nextRounds = 0;
        std::vector<bool> results;
        GameModeBase::OnNextRound.Add([&] { ++nextRounds; });
        GameModeBase::OnLevelResult.Add([&](bool won) { results.push_back(won); });

        // With 3 rounds this loop scores goals 1 and 2, and the goal after it wins the level. With
        // 1 round the loop is skipped and the first goal wins.
        for (int goal = 1; goal < rounds; ++goal) {
            GameModeBase::OnPlayerHitEnd.Raise();
            EXPECT_EQ(Game::CurrentGame().CurrentRound, goal);
        }
        EXPECT_EQ(nextRounds, rounds - 1);
        EXPECT_TRUE(results.empty());

        GameModeBase::OnPlayerHitEnd.Raise();
        EXPECT_EQ(nextRounds, rounds - 1);  // the last goal announces no next round
        EXPECT_EQ(results, std::vector<bool>{true});
        // The listeners hold references to nextRounds and results, which end with this pass, so
        // the channels must be emptied before the next one.
        mode_->ClearEvents();
        Restart();
    }
}

TEST_F(StoryModeTest, LevelSetLoadedPutsTheBallBack) {
    UseDefinition();
    StartLevel(0);
    int resets = 0;
    // Added after StartLevel, so the single reset counted comes from the loaded set.
    GameModeBase::OnPlayerReset.Add([&] { ++resets; });
    LevelManager::OnLevelFinishedLoading.Raise();
    EXPECT_EQ(resets, 1);
}

TEST_F(StoryModeTest, WonLevelSavesInventoryThenBoardThenProgressAndStepsOnce) {
    UseDefinition({.levels = 3, .rounds = 1, .rewardCoins = 40, .rewardPieces = 2, .boards = {{2, 2}}});
    Game::Storage().ProgressStorage.CheatSetLevel(1);
    StartLevel(1);
    // Created after CheatSetLevel and StartLevel, so their writes stay out of the list compared
    // below.
    FolderWrites writes(folder_);

    // -1 tells a channel that was never raised apart from one raised while the balance was 0.
    int coinsWhenCompleted = -1;
    GameModeBase::OnLevelCompleted.Add([&] { coinsWhenCompleted = Game::Storage().InventoryStorage.Coins().Value(); });
    GameModeBase::OnPlayerHitEnd.Raise();

    EXPECT_EQ(coinsWhenCompleted, 0);  // the controls stop before anything is paid
    std::vector<std::string> records;
    // The analytics queue is written to the same folder but is no part of the order under test.
    for (const auto& name : writes.Take())
        if (name != HttpAnalyticsClient::QueueFileName) records.push_back(name);
    // Progress comes last: if the game stopped between the writes, the level would still count as
    // not won, and no reward would be missing from a level already passed.
    EXPECT_EQ(records, (std::vector<std::string>{"InventoryStorage", "BoardsStorage", "ProgressStorage"}));

    // A second result of the same level neither pays nor steps again.
    GameModeBase::OnLevelResult.Raise(true);
    EXPECT_TRUE(writes.Take().empty());

    Restart();
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 2);
    EXPECT_EQ(Game::Storage().InventoryStorage.Coins().Value(), 41);  // row 1 pays 40 + 1
    // The board hands out its cells from the last: (1-1) then (0-1).
    const auto& given = Game::Storage().BoardsStorage.UnplacedPieces();
    EXPECT_EQ(std::vector<PuzzlePieceIndex>(given.begin(), given.end()),
              (std::vector<PuzzlePieceIndex>{{1, 1}, {0, 1}}));
}

TEST_F(StoryModeTest, LostLevelSavesNothing) {
    UseDefinition();
    StartLevel(0);
    FolderWrites writes(folder_);
    int completed = 0;
    GameModeBase::OnLevelCompleted.Add([&] { ++completed; });

    GameModeBase::OnLevelResult.Raise(false);

    // OnLevelCompleted is raised for a loss as well, so its listeners must not take it for a win.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(writes.Take().empty());
    Restart();
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 0);
    EXPECT_EQ(Game::Storage().InventoryStorage.Coins().Value(), 0);
    EXPECT_TRUE(Game::Storage().BoardsStorage.UnplacedPieces().empty());
}

TEST_F(StoryModeTest, ClearEventsEmptiesEveryChannelAndTheNextLevelGetsFreshFlagChannels) {
    UseDefinition();
    StartLevel(0);
    int stale = 0;
    std::vector<EventChannel<>*> plain = {&GameModeBase::OnPlayerReset,    &GameModeBase::OnPlayerHitEnd,
                                          &GameModeBase::OnNextRound,      &GameModeBase::OnLevelCompleted,
                                          &GameModeBase::OnClearEvents,    &GameModeBase::OnWarning,
                                          &GameModeBase::OnWarningIgnored, &StoryMode::OnModeSetup};
    // Each channel gets a listener first, so that IsEmpty below shows the effect of ClearEvents
    // and not a channel that was empty anyway.
    for (auto* channel : plain) channel->Add([&] { ++stale; });
    GameModeBase::OnGamePause.Add([&](bool) { ++stale; });
    GameModeBase::OnLevelResult.Add([&](bool) { ++stale; });

    mode_->ClearEvents();
    stale = 0;  // OnClearEvents itself ran its listener once on the way
    for (auto* channel : plain) EXPECT_TRUE(channel->IsEmpty());
    EXPECT_TRUE(GameModeBase::OnGamePause.IsEmpty());
    EXPECT_TRUE(GameModeBase::OnLevelResult.IsEmpty());
    mode_.reset();

    // A listener left on the old flag channels by a component that subscribed too early is gone
    // once the next level starts; the new result channel holds the mode's own listener only.
    GameModeBase::OnLevelResult.Add([&](bool) { ++stale; });
    GameModeBase::OnGamePause.Add([&](bool) { ++stale; });
    StartLevel(1);
    EXPECT_EQ(GameModeBase::OnLevelResult.Count(), 1);
    EXPECT_TRUE(GameModeBase::OnGamePause.IsEmpty());
    GameModeBase::OnGamePause.Raise(true);
    // A loss is raised because it pays and saves nothing; only a leftover listener could change
    // stale.
    GameModeBase::OnLevelResult.Raise(false);
    EXPECT_EQ(stale, 0);
}

TEST_F(StoryModeTest, ADestroyedModeIsNoLongerCalled) {
    UseDefinition();
    StartLevel(0);
    mode_.reset();  // gone without a ClearEvents, as when the scene is torn down
    int resets = 0;
    GameModeBase::OnPlayerReset.Add([&] { ++resets; });
    LevelManager::OnLevelFinishedLoading.Raise();
    GameModeBase::OnPlayerHitEnd.Raise();
    // A win is raised on purpose: a mode that still listened would step the saved level to 1.
    GameModeBase::OnLevelResult.Raise(true);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 0);
    // mode_ is null by now, so TearDown clears no channels. This listener refers to the local
    // resets and has to be removed by hand.
    GameModeBase::OnPlayerReset.RemoveAll();
}

}  // namespace
}  // namespace quobble
