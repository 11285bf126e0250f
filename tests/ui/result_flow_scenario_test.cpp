/*
 * Runs the shipped tables and scenes from the start of a level through its result to the scene
 * that follows. Each test installs the content, loads the current level, raises the level result
 * itself instead of playing the rounds, and presses a button on the result screen. A win must pay
 * out, move progress on and lead home; a loss must start the same level afresh and change neither
 * coins nor progress. Storage and the overlay last across the scene change, while the UI root and
 * its pop-ups are replaced.
 */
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
#include "puzzle/JigsawPieceImage.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UiManager.h"

namespace quobble {
namespace {

// Counts matches in the raw text of each regular file below the folder. The search resumes one
// character after a hit, so overlapping matches count too: "aa" is found twice in "aaa".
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

// The shipped tables and templates; nullptr when the tables do not load.
std::shared_ptr<GameDefinition> UseShippedContent() {
    auto definition = std::make_shared<GameDefinition>();
    // An empty answer from the loader means success. On anything else the function leaves before
    // it installs or registers something, and the caller's assertion ends the test.
    if (!LoadGameDefinition(std::filesystem::path(QUOBBLE_ASSETS_DIR) / "data", *definition).empty()) return nullptr;
    // The definition is installed before the templates are registered, and both have to be in
    // place when the caller loads a level.
    SetDefinitionAsset(definition);
    Game::InitializeDefinition(definition);
    RegisterUiContent();
    RegisterPlayContent();
    RegisterHomeContent();
    return definition;
}

// The shipped play scene from its start to a won result, and the result's button home through the
// loading overlay the play scene brought with it.
TEST(ResultFlowScenario, AWonLevelsButtonGoesHomeThroughTheLoadingScreen) {
    ui_fixtures::FreshGame game("flow");
    testing_support::Harness harness;
    const auto definition = UseShippedContent();
    ASSERT_NE(definition, nullptr);
    // Without consent the interstitial count below could stay at zero whatever happened, and
    // comparing it before and after would prove nothing.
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

    // What the mode raises after the last round. The goal's burst has its moment first.
    GameModeBase::OnLevelResult.Raise(true);
    // A won result opens between 0.4 s and 0.6 s after the channel is raised, so it is checked on
    // both sides of that moment. A lost one is open after a single frame, as the next test shows.
    harness.Advance(0.4);
    EXPECT_FALSE(result->GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts);
    harness.Advance(0.2);
    EXPECT_TRUE(result->GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts);
    EXPECT_EQ(result->TitleText->text(), "YOU WIN");
    EXPECT_FALSE(result->RetryButton->gameObject().activeSelf());
    // The piece the level paid, cut from the board's picture, beside the coins.
    const auto& unplaced = Game::Storage().BoardsStorage.UnplacedPieces();
    // A fresh game starts at level 0, so row 0 of the table holds the expected pieces and coins,
    // and the current level reads 1 after the win.
    ASSERT_EQ(static_cast<int>(unplaced.size()), definition->LevelsData.dataArray[0].rewardpieces);
    EXPECT_EQ(result->earnedPieces(), unplaced);
    EXPECT_TRUE(result->piecesRow->activeSelf());
    // The row may have more images than pieces were won. With one piece, image 0 shows it and the
    // others must be inactive.
    for (std::size_t i = 0; i < result->pieceImages.size(); ++i) {
        const JigsawPieceImage& image = *result->pieceImages[i];
        EXPECT_EQ(image.gameObject().activeSelf(), i < unplaced.size()) << i;
        if (i < unplaced.size()) EXPECT_EQ(image.Piece(), unplaced[i]);
    }
    // The coin text waits a second and then counts for about half a second, so after two more
    // seconds it holds the final sum.
    harness.Advance(2.0);
    const int coins = definition->LevelsData.dataArray[0].rewardcoins;
    EXPECT_EQ(result->DescriptionText->text(), std::to_string(coins));
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 1);

    // Taken just before the press as a baseline, since entering the play scene may already have
    // added requests.
    const int interstitials = CountInFolder(game.folder(), "Ads:Interstitial:LoadScene_1");
    result->ConfirmButton->Press();
    harness.Advance(3.0);
    EXPECT_TRUE(loading->canLoadLevel);
    EXPECT_EQ(LoadingScreen::instance.Get(), loading) << "one overlay for the whole run";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), HomeSceneIndex);
    // The pointer has the type of the common UI base. The cast gives null unless the object behind
    // it is the home scene's own root.
    EXPECT_NE(dynamic_cast<HomeUi*>(Game::Ui()), nullptr) << "the home scene's UI root took over";
    EXPECT_EQ(CountInFolder(game.folder(), "Ads:Interstitial:LoadScene_1"), interstitials) << "going home asks for none";
}

// A lost level offers the same level again: through the loading screen, from its first round,
// paying nothing and moving nothing on.
TEST(ResultFlowScenario, ALostLevelsRetryPlaysTheSameLevelAgainAndPaysNothing) {
    ui_fixtures::FreshGame game("retry");
    testing_support::Harness harness;
    const auto definition = UseShippedContent();
    ASSERT_NE(definition, nullptr);
    // Starting from level 3 makes a fall back to the first level visible: the checks at the end
    // expect 3 both as the level being played and as the stored progress.
    Game::Storage().ProgressStorage.CheatSetLevel(3);
    Game::LoadCurrentLevel();
    harness.Advance(2.0);
    ASSERT_NE(Game::Ui(), nullptr);
    ResultScreen* result = Game::Ui()->Popups().Get<ResultScreen>();
    ASSERT_NE(result, nullptr);
    // A round other than zero is needed here, or the final check could not tell a restart from a
    // round that was never touched.
    Game::CurrentGame().CurrentRound = 1;  // lost in the second round

    GameModeBase::OnLevelResult.Raise(false);
    harness.Frame();
    EXPECT_TRUE(result->GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts) << "a loss opens at once";
    EXPECT_EQ(result->TitleText->text(), "YOU LOSE");
    ASSERT_TRUE(result->RetryButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(result->piecesRow->activeSelf()) << "no piece won";
    EXPECT_TRUE(result->earnedPieces().empty());
    harness.Advance(2.0);

    const auto& storage = Game::Storage();
    const int coins = storage.InventoryStorage.Coins().Value();
    // The raw pointer cannot tell when its object is destroyed, but the Ref can. After the press,
    // result must not be used any more; the lookup further down fetches its successor.
    const engine::Ref<ResultScreen> lost(result);
    result->RetryButton->Press();
    harness.Advance(4.0);
    EXPECT_FALSE(lost) << "a new play scene";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), PlaySceneIndex);
    ResultScreen* fresh = Game::Ui()->Popups().Get<ResultScreen>();
    ASSERT_NE(fresh, nullptr);
    // The new scene's result screen must start closed. If the loss carried over, it would block
    // input over the restarted level.
    EXPECT_FALSE(fresh->GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts);
    EXPECT_TRUE(LoadingScreen::instance->canLoadLevel) << "through the loading screen, and done";
    EXPECT_EQ(Game::CurrentGame().CurrentLevelIndex, 3);
    EXPECT_EQ(Game::CurrentGame().CurrentRound, 0);
    EXPECT_EQ(storage.ProgressStorage.CurrentLevel(), 3);
    EXPECT_EQ(storage.InventoryStorage.Coins().Value(), coins);
    EXPECT_TRUE(storage.BoardsStorage.UnplacedPieces().empty());
}

}  // namespace
}  // namespace quobble
