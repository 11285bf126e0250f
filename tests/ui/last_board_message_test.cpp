/*
 * Covers what Play does when no board is left. The fixture gives the game a definition without
 * boards and a UiManager whose pop-up list is filled by each test, then Game::LoadCurrentLevel is
 * called. One test lists the message pop-up and reads its texts, the other lists a different type
 * and reads the log. Both count scene builds to show that the play scene stays unloaded.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GameFixture.h"
#include "SceneFixture.h"
#include "UiFixtures.h"
#include "core/Game.h"
#include "core/GameDefinition.h"
#include "support/Harness.h"
#include "ui/Message_Screen.h"
#include "ui/ResultScreen.h"
#include "ui/UiManager.h"

namespace quobble {
namespace {

// With an empty board table every Play finds the last board complete and must say so through the
// scene's message pop-up, or, when the scene has none, log it and go on.
class LastBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game::InitializeDefinition(std::make_shared<GameDefinition>());
        ui = &engine::GameObject::Create("Ui").AddComponent<UiManager>();
    }
    // Members are destroyed in reverse, so the harness resets the engine while the game's data
    // folder still exists. The scenes come after the harness because its constructor resets the
    // engine they register with.
    ui_fixtures::FreshGame game{"lastboard"};
    testing_support::Harness harness;
    ui_fixtures::TwoScenes scenes;
    UiManager* ui = nullptr;
};

TEST_F(LastBoardTest, TheMessagePopupSaysSoAndNoLevelLoads) {
    auto& message = ui_fixtures::MakePopup<Message_Screen>("Message");
    ui->popups.elements = {&message};
    ui_fixtures::MakeLoadingScreen();

    Game::LoadCurrentLevel();
    EXPECT_EQ(message.TitleText->text(), "Last board");
    EXPECT_EQ(message.DescriptionText->text(), "You have reached the last board, please wait for the next update.");
    EXPECT_EQ(message.ButtonText->text(), "Ok");
    EXPECT_TRUE(ui_fixtures::AnimationOf(message).IsPlaying("ScreenIn"));
    message.ConfirmButton->Press();
    EXPECT_TRUE(ui_fixtures::AnimationOf(message).IsPlaying("ScreenOut"));
    // Two seconds leave room for a load started late, after the pop-up was closed. Indexing builds
    // yields 0 for a scene that was never built.
    harness.Advance(2.0);
    EXPECT_EQ(scenes.builds[PlaySceneIndex], 0);
}

TEST_F(LastBoardTest, ASceneWithoutTheMessagePopupLogsTheLookupAndCarriesOn) {
    // The list holds a pop-up of another type, so it is the lookup by type that fails, not an
    // empty list.
    auto& result = ui_fixtures::MakePopup<ResultScreen>("Result");
    ui->popups.elements = {&result};

    Game::LoadCurrentLevel();
    harness.Frames(3);
    EXPECT_TRUE(harness.log().Contains(
        "Could not get Message_Screen because its null. Make sure to add it to PopupManager"));
    EXPECT_EQ(scenes.builds[PlaySceneIndex], 0);
}

}  // namespace
}  // namespace quobble
