/*
 * Plays through the consent pop-up by pressing its buttons on a home root built in code, then
 * checks the switches, the preferences, the analytics queue file and the state after a restart.
 * MakeHome runs one frame, in which the root either opens the pop-up or starts the home screen, so
 * stored consent has to be in place before it. On the first ask, a press only changes the choice
 * in memory, and confirming saves it and applies it to analytics. Opened again as the privacy
 * centre, the same switches save and apply at once. What survives Restart is what was written to
 * the fixture's folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/BuildSettings.h"
#include "common/HttpAnalyticsClient.h"
#include "common/UrlOpener.h"
#include "content/home/HomeContent.h"
#include "content/home/HomePopups.h"
#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/Storage.h"
#include "services/AnalyticsManager.h"
#include "services/ConsentPopup.h"
#include "common/LocalCollector.h"
#include "common/PreferenceStore.h"
#include "content/ui/UiContent.h"
#include "ui/Message_Screen.h"
#include "ui/UiManager.h"
#include "persistence/PlayerPreferences.h"
#include <chrono>
#include <thread>
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "ui/CoinsViewer.h"
#include "ui/HomeUi.h"
#include "ui/TopBar.h"

namespace quobble {
namespace {

// Keeps the addresses in the order they were asked for, so that a test run starts no browser or
// mail program.
class RecordingOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        urls.push_back(url);
        return opens;
    }
    bool opens = true;
    std::vector<std::string> urls;
};

// The home screen's consent gate: a home UI root with the shipped consent pop-up and a top bar.
class ConsentPopupTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UrlOpener::SetShared(&opener);
        // MakeHome loads the pop-up by this template name, so the builder has to be registered
        // first.
        engine::Resources::Register(HomeTemplates::ConsentPopup, HomePopups::BuildConsentPopup);
    }
    void TearDown() override {
        // The shared pointer refers to a member of this fixture and must be cleared before that
        // member is destroyed.
        UrlOpener::SetShared(nullptr);
        GameFixture::TearDown();
    }

    // Builds the root; its first frame opens the consent pop-up or starts the home screen.
    void MakeHome() {
        engine::GameObject& root = engine::GameObject::Create("HomeUi");
        root.AddComponent<engine::ui::RectTransform>();
        auto& ui = root.AddComponent<HomeUi>();
        auto& bar = engine::GameObject::Create("TopBar", &root.transform()).AddComponent<TopBar>();
        // The coins viewer is the tests' sign that the home screen has started: it animates coins
        // that were earned but not yet claimed.
        viewer = &engine::GameObject::Create("Coins", &bar.transform()).AddComponent<CoinsViewer>();
        bar.coinsViewer = viewer;
        ui.hud.elements.emplace_back(&bar);
        engine::GameObject& popup = engine::Instantiate(*engine::Resources::Load(HomeTemplates::ConsentPopup), &root.transform());
        consent = popup.GetComponent<ConsentPopup>();
        ui.popups.elements.emplace_back(consent.Get());
        // The top bar and the pop-up are both in their lists by now, since this frame already
        // decides which of them gets to act.
        harness.Frame();
    }

    // Needs both signs, because closing changes both: the group stops blocking raycasts and
    // "ScreenOut" plays in place of "ScreenIn".
    bool ConsentOpen() const {
        return consent->GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts &&
               consent->GetComponent<engine::Animation>()->IsPlaying("ScreenIn");
    }
    static std::string SwitchText(const engine::Ref<engine::ui::Button>& button) {
        return button->gameObject().GetComponentInChildren<engine::ui::Text>(true)->text();
    }
    // The label and the picture must agree. States holds the picture for on at index 0 and for off
    // at index 1. A target graphic that isn't an Image gives false, not a crash.
    bool ShowsState(const engine::Ref<engine::ui::Button>& button, bool on) const {
        const auto* face = dynamic_cast<engine::ui::Image*>(button->targetGraphic.Get());
        return SwitchText(button) == (on ? "ON" : "OFF") && face && face->sprite == consent->States[on ? 0 : 1];
    }
    engine::ui::Button& Link(const char* name) const {
        return *consent->transform().Find(std::string("Panel/Body/") + name)->gameObject().GetComponent<engine::ui::Button>();
    }
    // Returns the whole file as one text. A missing file gives an empty string, in which no event
    // name is found, so declined cases need no special handling.
    std::string Queued() const {
        std::ifstream in(folder_ / HttpAnalyticsClient::QueueFileName);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testing_support::Harness harness;
    RecordingOpener opener;
    engine::Ref<ConsentPopup> consent;
    engine::Ref<CoinsViewer> viewer;
};

TEST_F(ConsentPopupTest, AFreshInstallAsksFirstAndStartsTheHomeScreenOnlyOnceConfirmed) {
    // Unclaimed coins give the viewer something to animate; without them, its standing still would
    // prove nothing about the consent gate.
    Game::Storage().InventoryStorage.Coins().Earn(30);
    MakeHome();
    EXPECT_TRUE(ConsentOpen());
    harness.Advance(3.0);
    EXPECT_FALSE(viewer->IsPerformingAnimations());
    EXPECT_EQ(Game::Storage().InventoryStorage.Coins().UnclaimedValue(), 30) << "the top bar waits for consent";

    // The confirm button is shown only after a choice, so one has to be pressed first.
    consent->DeclineAllButton->Press();
    consent->ConfirmButton->Press();
    // No frame runs after the press, so the home screen must start within the press itself.
    EXPECT_TRUE(viewer->IsPerformingAnimations()) << "confirming starts the home screen";
    EXPECT_TRUE(consent->GetComponent<engine::Animation>()->IsPlaying("ScreenOut"));
    EXPECT_FALSE(consent->GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts);
}

TEST_F(ConsentPopupTest, OnceConfirmedTheHomeScreenNeverAsksAgain) {
    Game::Storage().PlayerPreferences.SaveConsent();
    // Makes the game read the confirmation back from its files and not from memory.
    Restart();
    Game::Storage().InventoryStorage.Coins().Earn(30);
    MakeHome();
    EXPECT_FALSE(ConsentOpen());
    EXPECT_TRUE(viewer->IsPerformingAnimations());
}

TEST_F(ConsentPopupTest, ChoicesChangeTheSwitchesAtOnceAndBringTheConfirmButtonWithoutSaving) {
    struct Case {
        const char* name;
        // Pointers to members, because each case builds a new pop-up: the button is looked up in
        // the current one at the moment of pressing.
        std::vector<engine::Ref<engine::ui::Button> ConsentPopup::*> presses;
        bool ads, analytics;
    };
    // The two switches toggle, so pressing ads twice ends at off, and pressing analytics after
    // "accept all" turns off analytics alone.
    const Case cases[] = {
        {"none yet", {}, false, false},
        {"ads", {&ConsentPopup::AdsButton}, true, false},
        {"ads twice", {&ConsentPopup::AdsButton, &ConsentPopup::AdsButton}, false, false},
        {"analytics", {&ConsentPopup::AnalyticsButton}, false, true},
        {"accept all", {&ConsentPopup::AcceptAllButton}, true, true},
        {"accept all, then analytics", {&ConsentPopup::AcceptAllButton, &ConsentPopup::AnalyticsButton}, true, false},
        {"decline all", {&ConsentPopup::DeclineAllButton}, false, false},
    };
    // Set up before the loop and read after it, so a write to the folder in any of the cases is
    // noticed.
    testing_support::FolderWrites writes(folder_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the unsaved choices of the case before, so each case begins with both switches
        // off.
        Restart();
        MakeHome();
        for (auto button : c.presses) ((*consent).*button)->Press();
        const auto& preferences = Game::Storage().PlayerPreferences;
        EXPECT_EQ(preferences.IsAdsConsentAccepted(), c.ads);
        EXPECT_EQ(preferences.IsAnalyticsConsentAccepted(), c.analytics);
        EXPECT_TRUE(ShowsState(consent->AdsButton, c.ads));
        EXPECT_TRUE(ShowsState(consent->AnalyticsButton, c.analytics));
        // What counts is that something was pressed, not that something is on: "ads twice" and
        // "decline all" end with both off and still bring the confirm button in place of the other
        // two.
        const bool chosen = !c.presses.empty();
        EXPECT_EQ(consent->ConfirmButton->gameObject().activeSelf(), chosen);
        EXPECT_EQ(consent->AcceptAllButton->gameObject().activeSelf(), !chosen);
        EXPECT_EQ(consent->DeclineAllButton->gameObject().activeSelf(), !chosen);
        EXPECT_FALSE(preferences.IsConsentAccepted());
        // The next case builds its own home root, so this one has to go first.
        engine::Engine::Instance().Reset();
    }
    EXPECT_TRUE(writes.Take().empty()) << "choosing saves nothing";
}

TEST_F(ConsentPopupTest, ConfirmingSavesTheChoicesAndAppliesTheAnalyticsOne) {
    struct Case {
        engine::Ref<engine::ui::Button> ConsentPopup::*choice;
        bool allowed;
    };
    for (const Case& c : {Case{&ConsentPopup::DeclineAllButton, false}, Case{&ConsentPopup::AcceptAllButton, true}}) {
        SCOPED_TRACE(c.allowed);
        // Forgets the consent confirmed in the pass before, as the pop-up would otherwise not open
        // again.
        Game::Storage().PlayerPreferences.CheatDeleteData();
        std::filesystem::remove(folder_ / HttpAnalyticsClient::QueueFileName);
        Restart();
        MakeHome();
        ((*consent).*c.choice)->Press();
        consent->ConfirmButton->Press();
        // Sent without a restart in between, so it shows that confirming reaches the running
        // analytics.
        Game::Analytics().SendCustom("Consent:Test");
        EXPECT_EQ(Queued().find("Consent:Test") != std::string::npos, c.allowed);

        Restart();
        const auto& preferences = Game::Storage().PlayerPreferences;
        EXPECT_TRUE(preferences.IsConsentAccepted());
        EXPECT_EQ(preferences.IsAdsConsentAccepted(), c.allowed);
        EXPECT_EQ(preferences.IsAnalyticsConsentAccepted(), c.allowed);
        // Uses a second name, because "Consent:Test" may still be in the queue file and would hide
        // a failure after the restart.
        Game::Analytics().SendCustom("Consent:AfterRestart");
        EXPECT_EQ(Queued().find("Consent:AfterRestart") != std::string::npos, c.allowed);
        engine::Engine::Instance().Reset();
    }
}

TEST_F(ConsentPopupTest, TheLinksOpenThePrivacyPageAndADeletionMailWithAnEscapedBody) {
    MakeHome();
    Link("PrivacyLink").Press();
    Link("DeletionLink").Press();
    // Stops here on a wrong count, since both entries are read below.
    ASSERT_EQ(opener.urls.size(), 2u);
    EXPECT_EQ(opener.urls[0], BuildSettings::PrivacyPolicyUrl());
    EXPECT_TRUE(opener.urls[0].ends_with("/Privacy-Policy/"));
    // The subject is escaped as the body is: a mail link may hold no space.
    EXPECT_EQ(opener.urls[1], "mailto:" + BuildSettings::SupportEmail() +
                                  "?subject=Request%20data%20deletion&body=Write%20here%20your%20request");
}

TEST_F(ConsentPopupTest, ThePrivacyCentreWithdrawsAnalyticsAtOnceDeletingTheQueueAndStoppingUploads) {
    testing_support::LocalCollector collector;
    // Holding leaves a request unanswered, which keeps a batch in flight while consent is
    // withdrawn.
    collector.SetMode(testing_support::LocalCollector::Mode::Hold);
    // The settings have to be on disk before Restart, which starts the game with them. With a
    // batch size of 1, the first upload carries one of the three events and the others wait.
    std::ofstream(folder_ / AnalyticsUploadSettings::FileName)
        << R"({"collectorUrl":")" << collector.url() << R"(","batchSize":1})";
    auto& preferences = Game::Storage().PlayerPreferences;
    preferences.SetIsAdsConsentAccepted(true);
    preferences.SetIsAnalyticsConsentAccepted(true);
    preferences.SaveConsent();
    Restart();  // the game starts with a collector and analytics allowed
    MakeHome();
    for (const char* name : {"Test:One", "Test:Two", "Test:Three"}) Game::Analytics().SendCustom(name);
    // Frames drive the upload. The limit of 2000 turns a request that never arrives into a failed
    // assertion, not an endless loop.
    for (int frame = 0; frame < 2000 && !collector.holding(); ++frame) harness.Frame();
    ASSERT_TRUE(collector.holding()) << "a batch is on its way";

    // Consent is already confirmed, so the pop-up didn't open by itself and is opened here on
    // request.
    consent->OpenPrivacyCentre();
    EXPECT_TRUE(ConsentOpen());
    EXPECT_TRUE(consent->PrivacyCentre->activeSelf());
    EXPECT_TRUE(ShowsState(consent->AdsButton, true));
    EXPECT_TRUE(ShowsState(consent->AnalyticsButton, true));
    // The event in flight still counts as waiting, since no answer has come for it; hence three
    // and not two.
    EXPECT_EQ(consent->QueuedEventsText->text(), "ANALYTICS EVENTS WAITING: 3");

    // This single press, without the confirm button, has to empty the queue, delete its file and
    // save the refusal.
    consent->AnalyticsButton->Press();
    EXPECT_EQ(consent->QueuedEventsText->text(), "ANALYTICS EVENTS WAITING: 0");
    EXPECT_FALSE(std::filesystem::exists(folder_ / HttpAnalyticsClient::QueueFileName));
    // A new PlayerPreferences on the same folder reads what was saved, not what the running game
    // holds in memory.
    EXPECT_FALSE(PlayerPreferences(folder_).IsAnalyticsConsentAccepted()) << "saved at once";
    EXPECT_TRUE(PlayerPreferences(folder_).IsConsentAccepted());
    Game::Analytics().SendCustom("Test:AfterWithdrawal");
    EXPECT_EQ(Game::Analytics().QueuedEventCount(), 0u);

    // From here on, the collector would answer a further upload. Sixty frames with a 5 ms pause
    // give it at least 0.3 seconds of real time to show up.
    collector.SetMode(testing_support::LocalCollector::Mode::Accept);
    for (int frame = 0; frame < 60; ++frame) {
        harness.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (const auto& request : collector.requests())
        EXPECT_EQ(request.status, 0) << "only the batch dropped in flight, never answered: " << request.body;

    consent->AdsButton->Press();
    EXPECT_FALSE(PlayerPreferences(folder_).IsAdsConsentAccepted()) << "the next ad request asks for npa=1";
    consent->ConfirmButton->Press();
    EXPECT_FALSE(ConsentOpen());
}

TEST_F(ConsentPopupTest, DeleteMyLocalDataAsksFirstThenEveryRecordAndSettingStartsAfresh) {
    // Registers the message screen's template, which is loaded by name below.
    RegisterUiContent();
    Game::Storage().PlayerPreferences.SaveConsent();
    Game::Storage().ProgressStorage.CheatSetLevel(5);
    PreferenceStore::Shared().SetInt("MenuTutorial", 1);
    MakeHome();
    engine::GameObject& root = consent->transform().parent()->gameObject();
    auto* message = engine::Instantiate(*engine::Resources::Load(UiTemplates::MessageScreen), &root.transform())
                        .GetComponent<Message_Screen>();
    // The message screen joins the UI's pop-up list and gets its first frame before the pop-up
    // needs it to ask the question.
    Game::Ui()->popups.elements.emplace_back(message);
    harness.Frame();

    consent->OpenPrivacyCentre();
    const auto pressDelete = [this] {
        consent->transform().Find("Panel/Body/PrivacyCentre/DeleteLocalData")->gameObject()
            .GetComponent<engine::ui::Button>()->Press();
    };
    pressDelete();
    ASSERT_EQ(message->TitleText->text(), "DELETE DATA");
    // Closing without an answer must drop the pending deletion. Otherwise the next press would
    // still carry it out and level 5 would be lost.
    message->Close();  // changed their mind
    message->ConfirmButton->Press();  // a later press of a closed message confirms nothing
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 5);

    pressDelete();
    message->ConfirmButton->Press();
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 0);
    EXPECT_FALSE(Game::Storage().PlayerPreferences.IsConsentAccepted()) << "the consent pop-up comes back";
    EXPECT_EQ(PreferenceStore::Shared().GetInt("MenuTutorial"), 0);
    // The values above came from the running game; the restart shows that the old ones don't
    // return from the files.
    Restart();
    EXPECT_EQ(Game::Storage().ProgressStorage.CurrentLevel(), 0);
    EXPECT_FALSE(Game::Storage().PlayerPreferences.IsConsentAccepted());
}

// Escaping works on UTF-8 bytes and writes upper-case hex: "ñ" is the two bytes C3 and B1, hence
// "%C3%B1". The marks left alone are - _ . and ~, while & and = must be encoded, or they would
// split the mail link's query.
TEST(ConsentMailEscape, SpacesBecomePercentTwentyAndEverythingButLettersDigitsAndFourMarksIsEncoded) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"Write here your request", "Write%20here%20your%20request"},
        {"a+b", "a%2Bb"},  // a real plus must not turn into a space
        {"x & y=z?", "x%20%26%20y%3Dz%3F"},
        {"safe-_.~09AZaz", "safe-_.~09AZaz"},
        {"ñü", "%C3%B1%C3%BC"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ConsentPopup::MyEscapeURL(c.text), c.escaped) << c.text;
}

}  // namespace
}  // namespace quobble
