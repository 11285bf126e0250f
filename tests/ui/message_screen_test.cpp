/*
 * Checks the pop-up that asks or tells the player something. Setup takes either a preset number or
 * free texts, and the message type it stores decides whether the confirm button goes home, reloads
 * the active scene or just closes. Scene changes run through the overlay made in SetUp, so
 * canLoadLevel staying true means that a press requested none. The other evidence is the clip the
 * pop-up is playing and how often each scene was built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "UiFixtures.h"
#include "common/PreferenceStore.h"
#include "support/Harness.h"
#include "ui/Message_Screen.h"

namespace quobble {
namespace {

using ui_fixtures::AnimationOf;
using ui_fixtures::MakePopup;

class MessageScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This is the first build of the play scene, so a test that loads nothing ends with a
        // count of 1 and a restart with 2.
        harness.LoadScene(PlaySceneIndex);
        MakeLoadingScreen();
        message = &MakePopup<Message_Screen>("Message");
    }
    // Passing false writes the texts without opening the pop-up, so a "ScreenIn" clip seen later
    // comes from another call.
    void Texts(const std::string& title, const std::string& body, const std::string& button) {
        message->Setup(title, body, button, false);
    }
    void ExpectTexts(const std::string& title, const std::string& body, const std::string& button) {
        EXPECT_EQ(message->TitleText->text(), title);
        EXPECT_EQ(message->DescriptionText->text(), body);
        EXPECT_EQ(message->ButtonText->text(), button);
    }
    static quobble::LoadingScreen& MakeLoadingScreen() { return ui_fixtures::MakeLoadingScreen(); }

    testing_support::Harness harness;
    ui_fixtures::TwoScenes scenes;
    Message_Screen* message = nullptr;
};

TEST_F(MessageScreenTest, EachPresetWritesItsTextsAndOpens) {
    struct Case {
        MessageType type;
        const char* title;
        const char* body;
        const char* button;
    };
    const std::vector<Case> cases = {
        {MessageType::quit, "QUIT", "Are you sure you want to QUIT?", "QUIT"},
        {MessageType::restart, "RETRY", "Are you sure you want to RESTART?", "RETRY"},
        {MessageType::shop, "NO COINS", "YOU DO NOT HAVE ENOUGH COINS\nDO YOU WANT TO VISIT THE SHOP?", "SHOP"},
        {MessageType::sorryRate, "MESSAGE", "We are sorry to hear that :( \n we will try to improve!", "OK"},
        {MessageType::mapDone, "MESSAGE", "This map is already <color=yellow>COMPLETED</color>", "SURE"},
        {MessageType::mapLocked, "MESSAGE", "Complete previous maps to unlock this one", "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Closing replaces the clip left by the previous case, so the "ScreenIn" found below can
        // only come from this case's Setup.
        message->Close();
        message->Setup(static_cast<int>(c.type));
        EXPECT_EQ(message->_currentMessage, c.type);
        ExpectTexts(c.title, c.body, c.button);
        EXPECT_TRUE(AnimationOf(*message).IsPlaying("ScreenIn"));
    }
}

TEST_F(MessageScreenTest, OtherValuesKeepTheTextsAndTheButtonOnlyCloses) {
    for (int value : {6, 99, -1}) {
        SCOPED_TRACE(value);
        Texts("T", "B", "K");
        message->Setup(value);
        ExpectTexts("T", "B", "K");
        EXPECT_TRUE(AnimationOf(*message).IsPlaying("ScreenIn"));
        message->ConfirmButton->Press();
        EXPECT_TRUE(AnimationOf(*message).IsPlaying("ScreenOut"));
        // No frame has to pass before this check, because a load request clears the flag within
        // the call.
        EXPECT_TRUE(LoadingScreen::instance->canLoadLevel);
    }
}

TEST_F(MessageScreenTest, InformationPresetsCloseAndLoadNothing) {
    for (MessageType type : {MessageType::shop, MessageType::sorryRate, MessageType::mapDone, MessageType::mapLocked}) {
        SCOPED_TRACE(static_cast<int>(type));
        message->Setup(static_cast<int>(type));
        message->ConfirmButton->Press();
        EXPECT_TRUE(AnimationOf(*message).IsPlaying("ScreenOut"));
    }
    // A load finishes within 1.45 s in the loading screen tests. After three seconds, a scene
    // change asked for by one of the four presses would appear in the build counts.
    harness.Advance(3.0);
    EXPECT_EQ(scenes.builds[HomeSceneIndex], 0);
    EXPECT_EQ(scenes.builds[PlaySceneIndex], 1);
}

TEST_F(MessageScreenTest, FreeTextsActLikeNoneAndOpenOnlyWhenAsked) {
    // Leaves the quit preset behind on purpose: if the free texts did not reset the stored type,
    // the last press of this test would start a trip home.
    message->Setup(static_cast<int>(MessageType::quit));
    message->Close();
    message->Setup("Last board", "You have reached the last board, please wait for the next update.", "Ok", false);
    EXPECT_EQ(message->_currentMessage, MessageType::none);
    EXPECT_TRUE(AnimationOf(*message).IsPlaying("ScreenOut"));
    message->Setup("Last board", "You have reached the last board, please wait for the next update.", "Ok", true);
    EXPECT_TRUE(AnimationOf(*message).IsPlaying("ScreenIn"));
    message->ConfirmButton->Press();
    EXPECT_TRUE(LoadingScreen::instance->canLoadLevel) << "the quit preset shown before must not act";
}

TEST_F(MessageScreenTest, QuitGoesHomeAndMovesTheTutorialOnOnlyFromPhaseTwo) {
    struct Case {
        int phase;
        int after;
    };
    // Only phase 2 moves, and by one step: 0 and 1 stay as they are, 2 becomes 3, and 3 stays 3,
    // so quitting again does not advance it further.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{3, 3}}) {
        SCOPED_TRACE(c.phase);
        // The previous case ended in the home scene and its pop-up went with the play scene. Each
        // case therefore loads the scene again and points message at a new pop-up before using it.
        harness.LoadScene(PlaySceneIndex);
        message = &MakePopup<Message_Screen>("Message");
        PreferenceStore::Shared().SetInt("TutorialPhase", c.phase);
        message->Setup(static_cast<int>(MessageType::quit));
        message->ConfirmButton->Press();
        EXPECT_EQ(PreferenceStore::Shared().GetInt("TutorialPhase"), c.after);
        EXPECT_TRUE(AnimationOf(*message).IsPlaying("ScreenIn")) << "the scene change removes the pop-up";
        harness.Advance(2.0);
        EXPECT_EQ(ui_fixtures::TwoScenes::Active(), HomeSceneIndex);
    }
    // The store is shared and outlives this fixture's members, so the key is removed to keep the
    // last phase out of later tests.
    PreferenceStore::Shared().DeleteKey("TutorialPhase");
}

TEST_F(MessageScreenTest, RestartLoadsTheActiveSceneAgain) {
    message->Setup(static_cast<int>(MessageType::restart));
    message->ConfirmButton->Press();
    harness.Advance(2.0);
    // The play scene was active before the press too, so this index alone proves nothing. The
    // second build shows that it was really loaded again.
    EXPECT_EQ(ui_fixtures::TwoScenes::Active(), PlaySceneIndex);
    EXPECT_EQ(scenes.builds[PlaySceneIndex], 2);
    EXPECT_EQ(scenes.builds[HomeSceneIndex], 0);
}

}  // namespace
}  // namespace quobble
