#include <gtest/gtest.h>

#include "content/DefinitionAsset.h"
#include "content/play/PlayContent.h"
#include "content/ui/ModeHud.h"
#include "content/ui/UiContent.h"
#include "core/CurrentGame.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "engine/core/Log.h"
#include "modes/GameModeBase.h"
#include "persistence/Storage.h"
#include "content/bot/AutoplayBot.h"
#include "support/GameFixture.h"
#include "support/Harness.h"

namespace quobble {
namespace {

// The shipped content played from the saved progress, as `quobble --autoplay` does, headless.
class PlayLevelTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        definition_ = std::make_shared<GameDefinition>();
        const auto problems = LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", *definition_);
        ASSERT_TRUE(problems.empty()) << problems.front();
        SetDefinitionAsset(definition_);
        Game::InitializeDefinition(definition_);
        RegisterUiContent();
        RegisterPlayContent();
        RegisterModeContent();
    }

    // Plays `levels` levels with the bot; false when they do not finish within the time.
    bool Play(AutoplayBot& bot, double seconds) {
        bot.Prepare();
        bot.Install();
        Game::LoadCurrentLevel();
        const double until = engine::Time::time + seconds;
        while (!bot.finished() && engine::Time::time < until) harness_.Frame();
        return bot.finished();
    }

    testing_support::Harness harness_;
};

TEST_F(PlayLevelTest, TwoRoundLevelIsWonAndSavedInOrder) {
    Game::Storage().ProgressStorage.CheatSetLevel(1);
    const LevelsData& row = definition_->LevelsData.dataArray[1];
    ASSERT_EQ(row.objectset.size(), 2u);

    AutoplayBot bot(1);
    std::vector<AutoplayBot::Report> reports;
    bot.onLevelPlayed = [&](const AutoplayBot::Report& r) { reports.push_back(r); };
    testing_support::FolderWrites writes(folder_);
    ASSERT_TRUE(Play(bot, 60.0));

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].won);
    EXPECT_EQ(reports[0].rounds, 2);
    EXPECT_EQ(reports[0].level, 1);
    EXPECT_GE(reports[0].shots, 2);
    // A won level writes the inventory, then the board, then the progress.
    EXPECT_EQ(writes.Take(), (std::vector<std::string>{"InventoryStorage", "BoardsStorage", "ProgressStorage"}));

    // What a restart reads back from the files.
    harness_.LoadScene(1);  // leave the level so its channels are cleared
    Restart();
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 2);
    EXPECT_EQ(Game::Storage().InventoryStorage.Coins().Value(), row.rewardcoins);
    EXPECT_EQ(static_cast<int>(Game::Storage().BoardsStorage.UnplacedPieces().size()), row.rewardpieces);
}

// The between-rounds panel of a Challenge level is in the way of the next round until its Next
// button is pressed: the long run once stopped there.
TEST_F(PlayLevelTest, ChallengeLevelWithTwoRoundsGoesOnPastThePanel) {
    const auto& rows = definition_->LevelsData.dataArray;
    const auto row = std::find_if(rows.begin(), rows.end(), [](const LevelsData& r) {
        return r.gamemode == GameMode::Challenge && r.objectset.size() >= 2;
    });
    ASSERT_NE(row, rows.end());
    Game::Storage().ProgressStorage.CheatSetLevel(static_cast<int>(row - rows.begin()));

    AutoplayBot bot(1);
    std::vector<AutoplayBot::Report> reports;
    bot.onLevelPlayed = [&](const AutoplayBot::Report& r) { reports.push_back(r); };
    ASSERT_TRUE(Play(bot, 240.0));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].won);
    EXPECT_EQ(reports[0].rounds, static_cast<int>(row->objectset.size()));
}

}  // namespace
}  // namespace quobble
