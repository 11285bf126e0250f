#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "GameFixture.h"
#include "content/DefinitionAsset.h"
#include "content/home/HomeContent.h"
#include "content/play/PlayContent.h"
#include "content/ui/UiContent.h"
#include "core/CurrentGame.h"
#include "core/DefinitionLoader.h"
#include "core/Game.h"
#include "core/GameDefinition.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "modes/GameModeBase.h"
#include "persistence/Storage.h"
#include "services/AnalyticsManager.h"
#include "support/Harness.h"
#include "ui/HomeUi.h"
#include "ui/LoadingScreen.h"
#include "ui/ResultScreen.h"
#include "ui/UiManager.h"

namespace quobble {
namespace {

int CountInFolder(const std::filesystem::path& folder, const std::string& needle) {
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string content = text.str();
        for (auto at = content.find(needle); at != std::string::npos; at = content.find(needle, at + 1)) ++count;
    }
    return count;
}

// The shipped play scene from its start to a won result, and the result's button home through the
// loading overlay the play scene brought with it.
TEST(ResultFlowScenario, AWonLevelsButtonGoesHomeThroughTheLoadingScreen) {
    ui_fixtures::FreshGame game("flow");
    testing_support::Harness harness;
    auto definition = std::make_shared<GameDefinition>();
    ASSERT_TRUE(LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", *definition).empty());
    SetDefinitionAsset(definition);
    Game::InitializeDefinition(definition);
    RegisterUiContent();
    RegisterPlayContent();
    RegisterHomeContent();
    Game::Storage().PlayerPreferences.SetIsAnalyticsConsentAccepted(true);
    Game::Storage().PlayerPreferences.SaveConsent();
    Game::Analytics().ModifyConsent(true);

    Game::LoadCurrentLevel();
    harness.Advance(2.0);
    LoadingScreen* loading = LoadingScreen::instance.Get();
    ASSERT_NE(loading, nullptr) << "the play scene brings its overlay";
    ASSERT_NE(Game::Ui(), nullptr);
    ResultScreen* result = Game::Ui()->Popups().Get<ResultScreen>();
    ASSERT_NE(result, nullptr);

    // What the mode raises after the last round.
    GameModeBase::OnLevelResult.Raise(true);
    EXPECT_EQ(result->TitleText->text(), "YOU WIN");
    harness.Advance(2.0);
    const int coins = definition->LevelsData.dataArray[0].rewardcoins;
    EXPECT_EQ(result->DescriptionText->text(), std::to_string(coins));
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 1);

    const int interstitials = CountInFolder(game.folder(), "Ads:Interstitial:LoadScene_1");
    result->ConfirmButton->Press();
    harness.Advance(3.0);
    EXPECT_TRUE(loading->canLoadLevel);
    EXPECT_EQ(LoadingScreen::instance.Get(), loading) << "one overlay for the whole run";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), HomeSceneIndex);
    EXPECT_NE(dynamic_cast<HomeUi*>(Game::Ui()), nullptr) << "the home scene's UI root took over";
    EXPECT_EQ(CountInFolder(game.folder(), "Ads:Interstitial:LoadScene_1"), interstitials) << "going home asks for none";
}

}  // namespace
}  // namespace quobble
