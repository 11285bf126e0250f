/*
 * Builds the play interface and the loading overlay from their registered templates and uses them
 * as a player would. Taps are routed through the event system, so they reach a button only if
 * nothing in front catches them. That makes the CanvasGroup the state to watch: its alpha tells
 * whether a screen is visible, and its blocksRaycasts flag whether it takes touches. Time is
 * advanced by hand to let the clips and the loading sequence run.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "content/ui/UiContent.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/core/Resources.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "services/AdsManager.h"
#include "support/Harness.h"
#include "ui/LoadingScreen.h"
#include "ui/Message_Screen.h"
#include "ui/ReceivedRewardsScreen.h"
#include "ui/ResultScreen.h"
#include "ui/UiManager.h"

namespace quobble {
namespace {

// Both helpers expect the object to have a CanvasGroup and do not check for one.
bool Blocks(BasePopup& popup) { return popup.GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts; }
float Alpha(engine::GameObject& object) { return object.GetComponent<engine::ui::CanvasGroup>()->alpha; }

// A tap at a point of the 1080 x 1920 reference screen (origin bottom-left), through the UI's
// pointer routing as a finger would.
void Tap(glm::vec2 at) {
    // Sends the press and the release at the same point with no frame between them, so a button's
    // effect can be checked as soon as this returns.
    for (auto phase : {engine::PointerEvent::Phase::Down, engine::PointerEvent::Phase::Up}) {
        engine::PointerEvent event;
        event.phase = phase;
        event.position = at;
        engine::ui::EventSystem::Instance().Route(event);
    }
}

class UiContentTest : public ::testing::Test {
protected:
    // Templates must be registered before they can be loaded. The event system is shared between
    // tests, so it is reset before the new interface is built.
    void SetUp() override {
        RegisterUiContent();
        engine::ui::EventSystem::Instance().Reset();
        engine::Instantiate(*engine::Resources::Load(UiTemplates::PlayUi));
        harness.Frame();
    }
    // Declared before the harness, so it is created first and destroyed last.
    ui_fixtures::FreshGame game{"content"};
    testing_support::Harness harness;
};

TEST_F(UiContentTest, ThePlayUiListsItsPopupsHiddenAndNotCatchingTouches) {
    UiManager* ui = Game::Ui();
    ASSERT_NE(ui, nullptr);
    BasePopup* popups[] = {ui->Popups().Get<Message_Screen>(), ui->Popups().Get<ResultScreen>(),
                           ui->Popups().Get<ReceivedRewardsScreen>()};
    for (BasePopup* popup : popups) {
        // Stops the test at a missing pop-up, as the checks below call through the pointer.
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Alpha(popup->gameObject()), 0.0f) << popup->name();
        EXPECT_FALSE(Blocks(*popup)) << popup->name();
        for (const char* clip : {"ScreenIn", "ScreenOut"})
            EXPECT_NE(popup->GetComponent<engine::Animation>()->GetClip(clip), nullptr) << popup->name() << clip;
        EXPECT_TRUE(popup->TitleText && popup->DescriptionText && popup->ButtonText && popup->ConfirmButton);
    }
    EXPECT_EQ(harness.log().Count(engine::LogLevel::Error), 0);
}

TEST_F(UiContentTest, TheHudButtonsOpenTheQuitAndRestartMessagesAndTheShadeBlocksWhatIsBehind) {
    auto* message = Game::Ui()->Popups().Get<Message_Screen>();
    // The origin is at the bottom, so 1920 - 120 = 1800 is near the top: quit sits at (120, 1800)
    // on the left and restart at (960, 1800) on the right.
    const glm::vec2 quitButton{120, 1920 - 120}, restartButton{1080 - 120, 1920 - 120};

    Tap(quitButton);
    EXPECT_EQ(message->_currentMessage, MessageType::quit);
    EXPECT_EQ(message->TitleText->text(), "QUIT");
    // Touches are caught from the moment of opening, while the alpha needs the half second below
    // for its clip to finish.
    EXPECT_TRUE(Blocks(*message));
    harness.Advance(0.5);
    EXPECT_EQ(Alpha(message->gameObject()), 1.0f) << "the clip brings it on screen";

    Tap(restartButton);
    EXPECT_EQ(message->_currentMessage, MessageType::quit) << "the open pop-up's shade takes the tap";

    // The same tap that was swallowed above has to work once the pop-up is gone, which shows that
    // the shade and not the position was the reason.
    message->Close();
    harness.Advance(0.5);
    EXPECT_EQ(Alpha(message->gameObject()), 0.0f);
    Tap(restartButton);
    EXPECT_EQ(message->_currentMessage, MessageType::restart);
    EXPECT_EQ(message->ButtonText->text(), "RETRY");
}

TEST_F(UiContentTest, TheLoadingOverlayCarriesTheAdFacadeAndCatchesTouchesOnlyWhileShown) {
    // An empty scene is enough, as the test needs something to load but not what is in it.
    engine::SceneManager::Register(PlaySceneIndex, "Play", [](engine::Scene&) {});
    engine::GameObject& overlay = engine::Instantiate(*engine::Resources::Load(UiTemplates::LoadingScreen));
    harness.Frame();
    ASSERT_EQ(LoadingScreen::instance.Get(), overlay.GetComponent<LoadingScreen>());
    EXPECT_EQ(AdsManager::instance.Get(), overlay.GetComponent<AdsManager>());
    // Kept as a reference and read again after the load, so the overlay has to outlive the
    // loading.
    auto& group = *overlay.GetComponent<engine::ui::CanvasGroup>();
    EXPECT_FALSE(group.blocksRaycasts);

    LoadingScreen::instance->LoadScene(PlaySceneIndex);
    harness.Advance(0.5);
    // Half a second in, the overlay is up and keeps touches from what is behind it. By 0.5 + 2.0 =
    // 2.5 seconds it has faded out and lets them through again.
    EXPECT_TRUE(group.blocksRaycasts);
    harness.Advance(2.0);
    EXPECT_TRUE(LoadingScreen::instance->canLoadLevel);
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_FALSE(group.blocksRaycasts);
}

}  // namespace
}  // namespace quobble
