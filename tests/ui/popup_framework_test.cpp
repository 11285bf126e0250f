/*
 * Covers how pop-ups are found, opened and closed. A manager keeps a list of elements, looks one
 * up by type and opens it, and the pop-up then plays its clip and blocks input until it is closed.
 * CountingPopup replaces the real screens where a test needs to see the confirm press arrive in a
 * derived class. The last test takes another route, in which a button creates its pop-up from a
 * registered template at the first press and keeps it for the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixtures.h"
#include "engine/core/Resources.h"
#include "support/Harness.h"
#include "ui/ButtonScreenOpener.h"
#include "ui/Message_Screen.h"
#include "ui/ReceivedRewardsScreen.h"
#include "ui/ResultScreen.h"
#include "ui/UiManager.h"

namespace quobble {
namespace {

using ui_fixtures::AnimationOf;
using ui_fixtures::Blocks;
using ui_fixtures::MakePopup;
using ui_fixtures::PopupOptions;

class CountingPopup : public BasePopup {
public:
    int clicks = 0;
    void OnClick() override { ++clicks; }
};

class PopupLookupTest : public ::testing::Test {
protected:
    testing_support::Harness harness;
    PopupManager popups;
};

TEST_F(PopupLookupTest, TheFirstElementOfTheRequestedKindWins) {
    auto& firstMessage = MakePopup<Message_Screen>("MessageA");
    auto& result = MakePopup<ResultScreen>("Result");
    auto& secondMessage = MakePopup<Message_Screen>("MessageB");
    // The order of this list decides, not the order of creation: the result screen was made second
    // but stands first, so it answers a request for the base type.
    popups.elements = {&result, &firstMessage, &secondMessage};

    EXPECT_EQ(popups.Get<Message_Screen>(), &firstMessage);
    EXPECT_EQ(popups.Get<ResultScreen>(), &result);
    EXPECT_EQ(popups.Get<BasePopup>(), &result) << "the base type matches any pop-up";
    EXPECT_EQ(harness.log().Count(engine::LogLevel::Error), 0);
}

TEST_F(PopupLookupTest, AMissingKindIsLoggedAndAnswersNothing) {
    auto& message = MakePopup<Message_Screen>("Message");
    popups.elements = {&message};
    // An empty manager fails in the same way as one holding only other kinds. The logged name
    // follows the manager's own type, so this bare template reports itself together with its
    // argument.
    UiElementsManager<HudElement> hud;

    EXPECT_EQ(popups.Get<ReceivedRewardsScreen>(), nullptr) << "a sibling type never matches";
    EXPECT_EQ(hud.Get<HudElement>(), nullptr);
    EXPECT_TRUE(harness.log().Contains(
        "Could not get ReceivedRewardsScreen because its null. Make sure to add it to PopupManager"));
    EXPECT_TRUE(harness.log().Contains(
        "Could not get HudElement because its null. Make sure to add it to UiElementsManager<HudElement>"));
}

TEST_F(PopupLookupTest, DestroyedElementsAreSkippedAndOpeningNoneIsLogged) {
    auto& first = MakePopup<Message_Screen>("First");
    auto& second = MakePopup<Message_Screen>("Second");
    popups.elements = {&first, &second};

    // Nothing takes the destroyed pop-up out of the list. The lookup has to notice that the first
    // entry is gone and move on to the second.
    engine::DestroyImmediate(first.gameObject());
    EXPECT_EQ(popups.Get<Message_Screen>(), &second);

    engine::DestroyImmediate(second.gameObject());
    // With both entries dead, one call leaves two messages: the failed lookup's and that of the
    // failed opening.
    popups.Open<Message_Screen>();
    EXPECT_TRUE(harness.log().Contains("Could not open popup Message_Screen"));
    EXPECT_TRUE(harness.log().ContainsSubstring("Could not get Message_Screen because its null"));
}

TEST_F(PopupLookupTest, OpenAndCloseDriveTheClipsAndInputBlocking) {
    struct Case {
        const char* name;
        PopupOptions options;
    };
    // The first flag gives the pop-up a confirm button and the second an animated one. A pop-up
    // lacking either must still open, block input and close.
    const std::vector<Case> cases = {
        {"full", {true, true, true}},
        {"no animated button", {true, false, true}},
        {"no confirm button", {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& popup = MakePopup<CountingPopup>(c.name, c.options);
        popups.elements = {&popup};
        EXPECT_FALSE(Blocks(popup));

        popups.Open<CountingPopup>();
        EXPECT_TRUE(popup.inited());
        EXPECT_TRUE(AnimationOf(popup).IsPlaying("ScreenIn"));
        EXPECT_TRUE(Blocks(popup));
        // Two of the three cases have no animated button, so its state is checked only where there
        // is one.
        if (popup.AnimedButton) EXPECT_TRUE(popup.AnimedButton->isPlaying());

        popup.Close();
        EXPECT_TRUE(AnimationOf(popup).IsPlaying("ScreenOut"));
        EXPECT_FALSE(Blocks(popup));
        if (popup.AnimedButton) EXPECT_FALSE(popup.AnimedButton->isPlaying());

        // No open/closed state: closing again plays the clip again.
        harness.Frames(30);
        popup.Close();
        EXPECT_TRUE(AnimationOf(popup).IsPlaying("ScreenOut"));
    }
}

TEST_F(PopupLookupTest, TheConfirmButtonReachesTheDerivedClickOnceHoweverOftenItOpens) {
    auto& popup = MakePopup<CountingPopup>("Popup");
    popup.Open();
    popup.Open();
    // One press after two openings: had each Open added its own handler, clicks would read 2.
    popup.ConfirmButton->Press();
    EXPECT_EQ(popup.clicks, 1);
}

TEST(ButtonScreenOpenerTest, TheSecondClickReopensTheSamePopup) {
    testing_support::Harness harness;
    // The path must be registered before Load asks for it below. The builder adds only a canvas
    // group and the pop-up, so the canvas group's flag is what shows that it opened.
    engine::Resources::Register("Test/RootPopup", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::CanvasGroup>();
        root.AddComponent<CountingPopup>();
    });
    engine::GameObject& buttonObject = engine::ui::RectTransform::Create("Opener").gameObject();
    auto& button = buttonObject.AddComponent<engine::ui::Button>();
    auto& opener = buttonObject.AddComponent<ButtonScreenOpener>();
    opener.popupTemplate = engine::Resources::Load("Test/RootPopup");

    button.Press();
    BasePopup* first = opener.instance.Get();
    ASSERT_NE(first, nullptr);
    button.Press();
    EXPECT_EQ(opener.instance.Get(), first);
    // The same pointer alone would not rule out a stray second pop-up, so the live objects are
    // counted as well.
    EXPECT_EQ(engine::FindObjectsOfType<CountingPopup>().size(), 1u);
    EXPECT_TRUE(first->GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts);
}

}  // namespace
}  // namespace quobble
