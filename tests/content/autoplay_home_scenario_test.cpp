#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content/DefinitionAsset.h"
#include "content/home/HomeContent.h"
#include "content/play/PlayContent.h"
#include "content/ui/UiContent.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "engine/core/Scene.h"
#include "persistence/Storage.h"
#include "content/bot/AutoplayBot.h"
#include "support/GameFixture.h"
#include "support/Harness.h"

namespace quobble {
namespace {

// The game from its first screen, as `quobble --autoplay` runs it: consent, the board, Play, the
// level, its result, the earned pieces put in, Play again.
class AutoplayTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        definition_ = std::make_shared<GameDefinition>();
        ASSERT_TRUE(LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", *definition_).empty());
        SetDefinitionAsset(definition_);
        RegisterUiContent();
        RegisterPlayContent();
        RegisterHomeContent();
    }
    testing_support::Harness harness_;
};

TEST_F(AutoplayTest, PlaysLevelsOneAfterAnotherFromTheHomeScreen) {
    Game::InitializeDefinition(definition_);
    AutoplayBot bot(6);  // the sixth is a challenge: two goals in a row
    std::vector<AutoplayBot::Report> reports;
    bot.onLevelPlayed = [&](const AutoplayBot::Report& r) { reports.push_back(r); };
    bot.Prepare();
    bot.Install();
    engine::SceneManager::LoadScene(0);
    while (!bot.finished() && engine::Time::time < 300.0) harness_.Frame();
    ASSERT_EQ(reports.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(reports[static_cast<size_t>(i)].level, i);
        EXPECT_EQ(reports[static_cast<size_t>(i)].progress, i);
        EXPECT_TRUE(reports[static_cast<size_t>(i)].won);
    }
    EXPECT_EQ(reports[5].mode, "Challenge");
    EXPECT_GE(reports[5].shots, 2);
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 6);
    EXPECT_EQ(reports[5].Line().rfind("Level 5 (Challenge): ", 0), 0u) << reports[5].Line();
}

// Past the level table's end the game replays one of its last rows: the line names the player's
// level and the row replayed, so a long run's output counts on.
TEST_F(AutoplayTest, PastTheTableTheLineNamesThePlayersLevelAndTheRowReplayed) {
    const int rows = static_cast<int>(definition_->LevelsData.dataArray.size());
    Game::InitializeDefinition(definition_);
    Game::Storage().ProgressStorage.CheatSetLevel(rows + 5);
    AutoplayBot bot(1);
    std::vector<AutoplayBot::Report> reports;
    bot.onLevelPlayed = [&](const AutoplayBot::Report& r) { reports.push_back(r); };
    bot.Prepare();
    bot.Install();
    engine::SceneManager::LoadScene(0);
    while (!bot.finished() && engine::Time::time < 120.0) harness_.Frame();
    ASSERT_EQ(reports.size(), 1u);
    const AutoplayBot::Report& report = reports[0];
    EXPECT_EQ(report.progress, rows + 5);
    EXPECT_GE(report.level, rows - 20);
    EXPECT_LT(report.level, rows);
    const std::string line = report.Line();
    EXPECT_EQ(line.rfind(fmt::format("Level {} ({}) row {}: ", rows + 5, report.mode, report.level), 0), 0u) << line;
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), rows + 6);
}

// With every piece of the last board in place Play only says so: the bot ends its run there with
// the reason instead of pressing Play for ever.
TEST_F(AutoplayTest, StopsAtACompleteLastBoard) {
    const int last = static_cast<int>(definition_->BoardsData.dataArray.size()) - 1;
    BoardsStorage& boards = Game::Storage().BoardsStorage;
    Game::InitializeDefinition(definition_);
    boards.CheatSetBoard(last);
    const BoardsData& board = definition_->BoardsData.dataArray[static_cast<size_t>(last)];
    boards.GivePuzzlePieceRewards(board.boardwidth * board.boardheight, board.boardwidth, board.boardheight, board.piecesorder);
    boards.CheatSetPlacedPieces();

    AutoplayBot bot(3);
    bool finished = false;
    bot.onFinished = [&] { finished = true; };
    bot.Prepare();
    bot.Install();
    engine::SceneManager::LoadScene(0);
    while (!finished && engine::Time::time < 60.0) harness_.Frame();
    EXPECT_TRUE(finished);
    EXPECT_EQ(bot.levelsPlayed(), 0);
    EXPECT_EQ(bot.stopReason(), "the last board is complete");
}

}  // namespace
}  // namespace quobble
