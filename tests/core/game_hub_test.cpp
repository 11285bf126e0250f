/*
 * Drives the static Game hub through saved progress and saved boards, and checks which level row
 * it loads, when it shows a message instead, which board it fills and which UI root it answers. A
 * test sets a definition first, then changes the storage, then calls the hub and runs frames,
 * because scenes and components take effect there. The hub's state is shared by the whole program,
 * so a loop over several definitions has to reset it between rows.
 */
#include <gtest/gtest.h>

#include "core/CurrentGame.h"
#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "modes/Rewards.h"
#include "persistence/Storage.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/Message_Screen.h"
#include "ui/UiManager.h"

namespace quobble {
namespace {

class GameHubTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Scene 1 builds nothing and only counts, so a test can tell a level that was loaded from
        // one that was refused.
        engine::SceneManager::Register(1, "Play", [this](engine::Scene&) { ++playSceneBuilds_; });
    }
    testing_support::Harness harness_;
    int playSceneBuilds_ = 0;
};

TEST_F(GameHubTest, LoadCurrentLevelPlaysTheRowOfTheProgressOrReplaysOneOfTheLastRowsThatExist) {
    const struct {
        int rows;
        int progress;
        int lowest, highest;  // the rows it may pick
    } cases[] = {
        {25, 0, 0, 0},
        {25, 24, 24, 24},
        {25, 25, 5, 24},  // every level won: one of the last 20
        {25, 80, 5, 24},
        {5, 5, 0, 4},     // fewer than 20 rows: only rows that exist
        {1, 3, 0, 0},
    };
    // A fixed seed makes the random picks, and so a failure, repeatable.
    engine::Random::InitState(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, progress " << c.progress);
        UseDefinition({.levels = c.rows, .rounds = 2});
        Game::Storage().ProgressStorage.CheatSetLevel(c.progress);
        // One pick could fall inside the range by luck; thirty make a wrong bound likely to show.
        for (int attempt = 0; attempt < 30; ++attempt) {
            harness_.log().Clear();
            const int builds = playSceneBuilds_;
            Game::LoadCurrentLevel();
            harness_.Frame();

            const auto& current = Game::CurrentGame();
            ASSERT_GE(current.CurrentLevelIndex, c.lowest);
            ASSERT_LE(current.CurrentLevelIndex, c.highest);
            // The copied level must match the row the index names, or the index and the data
            // played would disagree.
            const auto& row = definition_->LevelsData.dataArray[static_cast<size_t>(current.CurrentLevelIndex)];
            EXPECT_EQ(current.LevelData.level, row.level);
            ASSERT_EQ(current.LevelsSetData.size(), row.objectset.size());
            // Sets are compared in the order of the row's objectset, by the position of their
            // second object.
            for (size_t i = 0; i < row.objectset.size(); ++i)
                EXPECT_EQ(current.LevelsSetData[i].LevelSetObjects[1].Position,
                          definition_->LevelSetsData.LevelSets[static_cast<size_t>(row.objectset[i])].LevelSetObjects[1].Position);
            // This line names the saved progress, not the row picked: with progress 80 and 25 rows
            // it says 80 while the row lies in 5 to 24.
            EXPECT_TRUE(harness_.log().Contains("<color=#95ff5c>Loading current level " + std::to_string(c.progress) + "</color>"));
            // Compared with a condition, so the line must also be missing when progress is below
            // the row count: 24 of 25 logs none, 25 of 25 logs it.
            EXPECT_EQ(harness_.log().Contains("<color=#95ff5c>Last level was already reached, reusing previous levelIndex " +
                                              std::to_string(current.CurrentLevelIndex) + "</color>"),
                      c.progress >= c.rows);
            EXPECT_EQ(playSceneBuilds_, builds + 1);
        }
        // Thirty loads, replays included, must leave the saved progress as it was.
        EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), c.progress);
        Restart();
        Game::Storage().CheatReset();
    }
}

TEST_F(GameHubTest, CompleteLastBoardShowsTheMessageAndLoadsNothing) {
    UseDefinition({.levels = 3, .rounds = 1, .boards = {{2, 1}}});
    auto& boards = Game::Storage().BoardsStorage;
    boards.GivePuzzlePieceRewards(2, 2, 1, definition_->BoardsData.dataArray[0].piecesorder);
    // The 2 x 1 board has just the cells (0,0) and (1,0), so these two placements complete the
    // only board.
    boards.PlacePiece({1, 0});
    boards.PlacePiece({0, 0});

    auto& root = engine::GameObject::Create("Ui");
    auto& ui = root.AddComponent<UiManager>();
    auto& popup = engine::GameObject::Create("Message", &root.transform());
    auto& message = popup.AddComponent<Message_Screen>();
    auto text = [&](const char* name) {
        return engine::Ref<engine::ui::Text>(engine::GameObject::Create(name, &popup.transform()).AddComponent<engine::ui::Text>());
    };
    message.TitleText = text("Title");
    message.DescriptionText = text("Description");
    message.ButtonText = text("Button");
    ui.popups.elements.push_back(&message);
    // The UI root is known to the hub only after a frame has run, so this must come before the
    // level is asked for.
    harness_.Frame();
    ASSERT_EQ(Game::Ui(), &ui);

    Game::LoadCurrentLevel();
    harness_.Frames(3);

    EXPECT_EQ(message.TitleText->text(), "Last board");
    EXPECT_EQ(message.DescriptionText->text(), "You have reached the last board, please wait for the next update.");
    EXPECT_EQ(message.ButtonText->text(), "Ok");
    // The message takes the place of the level: no scene is built and the loading line is not
    // reached.
    EXPECT_EQ(playSceneBuilds_, 0);
    EXPECT_FALSE(harness_.log().ContainsSubstring("Loading current level"));
}

TEST_F(GameHubTest, ASavedBoardPastTheBoardTableFillsTheLastBoard) {
    // Saved with five boards; the content now has two.
    UseDefinition({.levels = 3, .rounds = 1, .boards = {{2, 2}, {3, 1}, {2, 2}, {2, 2}, {2, 2}}});
    Game::Storage().BoardsStorage.CheatSetBoard(4);
    definition_ = testing_support::MakeDefinition({.levels = 3, .rounds = 1, .boards = {{2, 2}, {3, 1}}});
    // Cleared here so that the line expected below comes from the restart with two boards, not
    // from the steps before it.
    harness_.log().Clear();
    Restart();

    EXPECT_EQ(Game::CurrentBoardIndex(), 1);
    EXPECT_TRUE(harness_.log().ContainsSubstring("the saved board 4 is past the last board"));
    ASSERT_NE(Game::CurrentBoardData(), nullptr);
    EXPECT_EQ(Game::CurrentBoardData()->boardwidth, 3);

    // A won level pays pieces of that board.
    Game::CurrentGame().CurrentLevelIndex = 0;
    Game::Rewards().GiveLevelRewards();
    const auto& given = Game::Storage().BoardsStorage.UnplacedPieces();
    // The piece (2,0) exists only on a board at least three wide, which shows that the reward came
    // from the 3 x 1 board and not from a 2 x 2 one.
    EXPECT_EQ(std::vector<PuzzlePieceIndex>(given.begin(), given.end()), (std::vector<PuzzlePieceIndex>{{2, 0}, {1, 0}}));
}

TEST_F(GameHubTest, UiIsTheRootOfTheSceneLoadedLastAndEmptyOnceItIsGone) {
    auto& first = engine::GameObject::Create("Ui").AddComponent<UiManager>();
    auto& second = engine::GameObject::Create("Ui").AddComponent<UiManager>();
    harness_.Frame();
    EXPECT_EQ(Game::Ui(), &second);
    EXPECT_TRUE(harness_.log().Contains("<color=#95ff5c>UiManager Set</color>"));
    // The first root is still alive, yet the hub answers null: it does not fall back to an earlier
    // root.
    engine::DestroyImmediate(second.gameObject());
    EXPECT_EQ(Game::Ui(), nullptr);
    (void)first;
}

}  // namespace
}  // namespace quobble
