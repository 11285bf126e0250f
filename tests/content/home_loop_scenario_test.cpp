#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/DefinitionAsset.h"
#include "content/bot/AutoplayBot.h"
#include "content/home/HomeContent.h"
#include "content/play/PlayContent.h"
#include "content/ui/UiContent.h"
#include "core/CurrentGame.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "persistence/Storage.h"
#include "puzzle/Board.h"
#include "services/ConsentPopup.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/LoadingScreen.h"
#include "ui/ResultScreen.h"

namespace quobble {
namespace {

// The shipped game from a fresh install, driven through the player's input by the autoplay bot:
// consent, a level, its result, home, the earned piece dragged into its cell.
class HomeLoopTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto definition = std::make_shared<GameDefinition>();
        const auto problems = LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", *definition);
        ASSERT_TRUE(problems.empty()) << problems.front();
        definition_ = definition;
        // The bot solves the levels before the home scene's initializer hands the tables over.
        SetDefinitionAsset(definition);
        Game::InitializeDefinition(definition);
        RegisterUiContent();
        RegisterPlayContent();
        RegisterHomeContent();
    }

    // Frames until `done`; false when it does not happen within the time.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double until = engine::Time::time + seconds;
        while (!done()) {
            if (engine::Time::time >= until) return false;
            harness.Frame();
        }
        return true;
    }
    static int ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex(); }
    static bool Loading() { return LoadingScreen::instance && !LoadingScreen::instance->canLoadLevel; }

    std::string Log() const {
        std::string text;
        for (const auto& line : harness.log().Lines()) text += line.text + "\n";
        return text;
    }

    testing_support::Harness harness;
};

TEST_F(HomeLoopTest, ConsentALevelItsResultHomeAndThePiecePlacedUnlockPlay) {
    const LevelsData& level = definition_->LevelsData.dataArray[0];
    AutoplayBot bot(2);
    std::vector<AutoplayBot::Report> reports;
    bot.onLevelPlayed = [&](const AutoplayBot::Report& r) { reports.push_back(r); };
    bot.Prepare();  // solves the coming levels' sets before any scene exists
    bot.Install();
    testing_support::FolderWrites writes(folder_);

    harness.LoadScene(HomeSceneIndex);
    harness.Frame();  // the home screen's first frame
    const ConsentPopup* consent = engine::FindObjectOfType<ConsentPopup>();
    ASSERT_NE(consent, nullptr);
    EXPECT_TRUE(consent->GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts) << "a fresh install asks first";

    // The bot declines everything and confirms; then it presses Play.
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == PlaySceneIndex && !Loading(); }, 30.0)) << Log();
    EXPECT_EQ(writes.Take(), std::vector<std::string>{"PlayerPreferences"});
    EXPECT_TRUE(Game::Storage().PlayerPreferences.IsConsentAccepted());
    EXPECT_FALSE(Game::Storage().PlayerPreferences.IsAdsConsentAccepted());
    EXPECT_FALSE(Game::Storage().PlayerPreferences.IsAnalyticsConsentAccepted());
    EXPECT_EQ(Game::CurrentGame().CurrentLevelIndex, 0);

    // The level, played with the solved drags, ends on the result pop-up.
    ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }, 120.0)) << Log();
    EXPECT_TRUE(reports[0].won);
    EXPECT_EQ(writes.Take(), (std::vector<std::string>{"InventoryStorage", "BoardsStorage", "ProgressStorage"}));
    const ResultScreen* result = engine::FindObjectOfType<ResultScreen>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->TitleText->text(), "YOU WIN");
    EXPECT_EQ(result->DescriptionText->text(), std::to_string(level.rewardcoins));

    // Its button goes home, where the earned piece waits and Play is locked.
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == HomeSceneIndex && !Loading(); }, 10.0));
    const Board* board = engine::FindObjectOfType<Board>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->playButtonLocked->gameObject().activeInHierarchy()) << "Play waits for the earned piece";
    EXPECT_FALSE(board->playButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(engine::FindObjectOfType<ConsentPopup>()->GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts)
        << "consent is asked once";

    // The bot drags the piece into its cell, and the last piece unlocks Play.
    const auto& placed = Game::Storage().BoardsStorage.PlacedPieces();
    ASSERT_TRUE(RunUntil([&] { return static_cast<int>(placed.size()) == level.rewardpieces; }, 20.0)) << Log();
    bot.Uninstall();
    EXPECT_TRUE(board->playButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(board->playButtonLocked->gameObject().activeInHierarchy());
    harness.Advance(3.0);  // the top bar's count-up

    engine::Engine::Instance().Reset();
    Restart();  // what the files hold
    const auto& storage = Game::Storage();
    EXPECT_EQ(storage.ProgressStorage.CurrentLevel(), 1);
    EXPECT_EQ(storage.InventoryStorage.Coins().Value(), level.rewardcoins);
    EXPECT_EQ(storage.InventoryStorage.Coins().UnclaimedValue(), 0) << "the top bar counted the coins up";
    EXPECT_EQ(static_cast<int>(storage.BoardsStorage.PlacedPieces().size()), level.rewardpieces);
    EXPECT_TRUE(storage.BoardsStorage.UnplacedPieces().empty());
    EXPECT_EQ(storage.BoardsStorage.CurrentBoard(), 0);
    EXPECT_TRUE(storage.PlayerPreferences.IsConsentAccepted());
    const auto later = writes.Take();
    EXPECT_EQ(std::count(later.begin(), later.end(), "BoardsStorage"), level.rewardpieces);
    EXPECT_EQ(std::count(later.begin(), later.end(), "InventoryStorage"), 1);
}

}  // namespace
}  // namespace quobble
