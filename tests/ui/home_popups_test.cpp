/*
 * Tests the home pop-ups as their real builders make them. SetUp registers the builders as
 * templates, instantiates them under one UiManager and keeps pointers to the results; the tests
 * open a pop-up and press its buttons by path. A RecordingOpener takes the place of the shared
 * link opener, so no link leaves the test and a failure to open can be played out. The effects are
 * read from the addresses it recorded and from the message pop-up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/BuildSettings.h"
#include "common/UrlOpener.h"
#include "content/home/HomeContent.h"
#include "content/home/HomePopups.h"
#include "content/ui/UiContent.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/Message_Screen.h"
#include "services/ConsentPopup.h"
#include "ui/Settings_Screen.h"
#include "content/ui/TutorialContent.h"
#include "content/home/HomePopups.h"
#include "common/BuildSettings.h"
#include "ui/RatePopup.h"
#include "ui/Shop_Screen.h"
#include "ui/UiManager.h"

namespace quobble {
namespace {

// Notes the address before answering, so refused links are listed as well. Clearing opens makes
// each later call report failure.
class RecordingOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        urls.push_back(url);
        return opens;
    }
    bool opens = true;
    std::vector<std::string> urls;
};

// The home scene's rate and shop pop-ups as its templates build them, under a UI root that also
// lists the message pop-up.
class HomePopupsTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UrlOpener::SetShared(&opener);
        RegisterUiContent();
        engine::Resources::Register(HomeTemplates::RatePopup, HomePopups::BuildRatePopup);
        engine::Resources::Register(HomeTemplates::ShopScreen, HomePopups::BuildShopScreen);
        engine::GameObject& root = engine::ui::RectTransform::Create("HomeUi").gameObject();
        auto& ui = root.AddComponent<UiManager>();
        // The message comes last, which makes it the last child of the root, in front of the other
        // two. The test of failing links adds more children behind it in the list to undo this.
        for (const char* path : {HomeTemplates::RatePopup, HomeTemplates::ShopScreen, UiTemplates::MessageScreen})
            ui.popups.elements.emplace_back(
                engine::Instantiate(*engine::Resources::Load(path), &root.transform()).GetComponent<BasePopup>());
        rate = ui.popups.Get<RatePopup>();
        shop = ui.popups.Get<Shop_Screen>();
        message = ui.popups.Get<Message_Screen>();
        harness.Frame();
    }
    void TearDown() override {
        // The shared opener is a plain pointer to a member of this fixture, so it must be cleared
        // before the fixture is destroyed.
        UrlOpener::SetShared(nullptr);
        GameFixture::TearDown();
    }
    // The tests read this directly after a press, with no frame between, so opening and closing
    // must change the flag within the call and not when a clip ends.
    static bool Open(const BasePopup& popup) { return popup.GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts; }
    // The path starts below the pop-up's own transform and must lead to an object with a Button,
    // since neither lookup is checked for null.
    static engine::ui::Button& Find(BasePopup& popup, const char* path) {
        return *popup.transform().Find(path)->gameObject().GetComponent<engine::ui::Button>();
    }

    testing_support::Harness harness;
    RecordingOpener opener;
    RatePopup* rate = nullptr;
    Shop_Screen* shop = nullptr;
    Message_Screen* message = nullptr;
};

TEST_F(HomePopupsTest, RatingOpensTheStorePageAndNotReallyAnswersWithTheSorryMessage) {
    rate->Open();
    rate->ConfirmButton->Press();
    EXPECT_EQ(opener.urls, std::vector<std::string>{BuildSettings::StoreUrl()});
    EXPECT_TRUE(BuildSettings::StoreUrl().starts_with("market://details?id="));
    EXPECT_FALSE(Open(*rate));

    rate->Open();
    // The recorder still holds the address from the first half of the test, so the count of 1
    // below means that this press added none.
    Find(*rate, "Panel/Body/NotReally").Press();
    EXPECT_FALSE(Open(*rate));
    EXPECT_TRUE(Open(*message));
    EXPECT_EQ(message->_currentMessage, MessageType::sorryRate);
    EXPECT_EQ(message->TitleText->text(), "MESSAGE");
    EXPECT_EQ(opener.urls.size(), 1u) << "no store page for a bad rating";
}

TEST_F(HomePopupsTest, TheShopOpensAndBothOfItsButtonsCloseIt) {
    // Pressing a button closes the shop, so it is opened anew for each of the two.
    for (const char* button : {"Panel/ConfirmButton", "Panel/CloseButton"}) {
        shop->Open();
        EXPECT_TRUE(Open(*shop));
        Find(*shop, button).Press();
        EXPECT_FALSE(Open(*shop)) << button;
    }
}

TEST_F(HomePopupsTest, ALinkThatCannotOpenIsAnsweredByAMessageInFrontWithTheAddress) {
    engine::Resources::Register(HomeTemplates::ConsentPopup, HomePopups::BuildConsentPopup);
    RegisterTutorialContent();  // the settings pop-up
    // This is the HomeUi root from SetUp, reached through the message so that the new pop-ups
    // become its siblings.
    engine::Transform& root = message->transform().parent()->gameObject().transform();
    auto& consent = *engine::Instantiate(*engine::Resources::Load(HomeTemplates::ConsentPopup), &root)
                         .GetComponent<ConsentPopup>();
    // Opened by its button: made then, after the message, as the last child of the canvas.
    auto& settings = *engine::Instantiate(*engine::Resources::Load(HomeTemplates::SettingsScreen), &root)
                          .GetComponent<Settings_Screen>();
    harness.Frame();
    opener.opens = false;
    // The pop-ups are held by reference to their base class, so one loop can open, press and close
    // three different types. The title depends on the kind of link: the mail address reports a
    // missing mail app, the web and store links a missing browser.
    const struct {
        const char* name;
        BasePopup& popup;
        const char* button;
        const char* title;
        std::string address;
    } cases[] = {
        {"rate", *rate, "Panel/ConfirmButton", "NO BROWSER", BuildSettings::StoreUrl()},
        {"settings", settings, "Panel/ConfirmButton", "NO BROWSER", BuildSettings::StoreUrl()},
        {"privacy", consent, "Panel/Body/PrivacyLink", "NO BROWSER", BuildSettings::PrivacyPolicyUrl()},
        {"deletion mail", consent, "Panel/Body/DeletionLink", "NO MAIL APP", BuildSettings::SupportEmail()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.popup.Open();
        Find(c.popup, c.button).Press();
        ASSERT_TRUE(Open(*message));
        EXPECT_EQ(message->TitleText->text(), c.title);
        // The leading line break requires the address to begin a line of its own within the
        // description.
        EXPECT_NE(message->DescriptionText->text().find("\n" + c.address), std::string::npos)
            << message->DescriptionText->text();
        // Later siblings are drawn over earlier ones, so the message must be the last child at
        // each level up to the root. It was made third of five, at index 2, and has to be moved to
        // index 4 to cover the consent and settings pop-ups.
        for (const engine::Transform* node = &message->transform(); node->parent(); node = node->parent())
            EXPECT_EQ(node->GetSiblingIndex(), node->parent()->childCount() - 1) << "drawn in front";
        // Closing the message here matters for the next case: left open, it would satisfy that
        // case's check before its link was even pressed.
        message->ConfirmButton->Press();
        EXPECT_FALSE(Open(*message));
        c.popup.Close();
    }
    // The loop left the message closed, so finding it closed after this press shows that a
    // successful link did not open it.
    opener.opens = true;
    rate->Open();
    rate->ConfirmButton->Press();
    EXPECT_FALSE(Open(*message)) << "a link that opens needs no message";
}

}  // namespace
}  // namespace quobble
