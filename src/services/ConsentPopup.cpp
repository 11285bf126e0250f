/*
 * Handles the consent choices in two modes told apart by _revisiting. On a first run the switches
 * and the all-buttons change the preferences and reveal the confirm button, and OnClick saves them
 * and starts the UI. Reopened as the privacy centre after an earlier confirmation, each switch
 * saves at once through ChoiceChanged, and OnClick leaves the running UI alone. Deleting local
 * data ends in a reload of the home scene, which brings the first mode back.
 */
#include "services/ConsentPopup.h"

#include "common/BuildSettings.h"
#include "common/UrlOpener.h"
#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/Storage.h"
#include "common/PreferenceStore.h"
#include "engine/audio/AudioSystem.h"
#include "services/AnalyticsManager.h"
#include "ui/LoadingScreen.h"
#include "ui/Message_Screen.h"
#include "ui/OpenLink.h"
#include "ui/Settings_Screen.h"
#include "ui/UiManager.h"

#include <utility>

namespace quobble {

namespace {

PlayerPreferences& Preferences() { return Game::Storage().PlayerPreferences; }

void SetShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (auto* widget = button.Get()) widget->gameObject().SetActive(shown);
}

}  // namespace

// Set during static initialisation, so PrivacyPolicyUrl() must not depend on statics of other
// source files being ready.
const std::string ConsentPopup::ConsentLink = BuildSettings::PrivacyPolicyUrl();

void ConsentPopup::Init() {
    BasePopup::Init();
    UpdateButton(AdsButton.Get(), Preferences().IsAdsConsentAccepted());
    UpdateButton(AnalyticsButton.Get(), Preferences().IsAnalyticsConsentAccepted());
}

// Both looks share one index, 0 for on and 1 for off. The sprite goes to the button's target
// graphic if that is an image, otherwise to an image on the button itself; a button with neither
// still gets its text changed.
void ConsentPopup::UpdateButton(engine::ui::Button* button, bool isOn) {
    if (!button) return;
    const size_t state = isOn ? 0 : 1;
    auto* image = dynamic_cast<engine::ui::Image*>(button->targetGraphic.Get());
    if (!image) image = button->GetComponent<engine::ui::Image>();
    if (image) image->sprite = States[state];
    if (auto* text = button->gameObject().GetComponentInChildren<engine::ui::Text>(true)) {
        text->SetText(isOn ? "ON" : "OFF");
        text->gradient = FontGradiendBase[state];
    }
}

void ConsentPopup::OnClickAdsButton() {
    Preferences().SetIsAdsConsentAccepted(!Preferences().IsAdsConsentAccepted());
    // Reads the preference back, so the switch shows what is stored there.
    UpdateButton(AdsButton.Get(), Preferences().IsAdsConsentAccepted());
    ChoiceChanged();
}

void ConsentPopup::OnClickAnalyticsButton() {
    Preferences().SetIsAnalyticsConsentAccepted(!Preferences().IsAnalyticsConsentAccepted());
    UpdateButton(AnalyticsButton.Get(), Preferences().IsAnalyticsConsentAccepted());
    ChoiceChanged();
}

void ConsentPopup::ChoiceChanged() {
    EnableConfirmButton();
    if (!_revisiting) return;
    // Saved as the first confirmation saves it; a withdrawn analytics choice deletes the queue.
    Preferences().SaveConsent();
    // The count is read after the save, because the save may have emptied the queue.
    ShowQueuedEvents();
}

void ConsentPopup::OpenPrivacyCentre() {
    // Without a confirmed consent this opens as the first-run pop-up, where changes wait for the
    // confirm button.
    _revisiting = Preferences().IsConsentAccepted();
    Open();
    UpdateButton(AdsButton.Get(), Preferences().IsAdsConsentAccepted());
    UpdateButton(AnalyticsButton.Get(), Preferences().IsAnalyticsConsentAccepted());
    // The centre and the description share one place, so exactly one of them is active.
    if (auto* centre = PrivacyCentre.Get()) centre->SetActive(_revisiting);
    if (auto* description = Description.Get()) description->SetActive(!_revisiting);
    // Saved choices already exist, so confirm is offered without waiting for a change.
    if (_revisiting) EnableConfirmButton();
    ShowQueuedEvents();
}

void ConsentPopup::ShowQueuedEvents() {
    if (auto* text = QueuedEventsText.Get())
        text->SetText("ANALYTICS EVENTS WAITING: " + std::to_string(Game::Analytics().QueuedEventCount()));
}

void ConsentPopup::DeleteQueuedEvents() {
    Game::Analytics().DeleteQueuedEvents();
    ShowQueuedEvents();
}

void ConsentPopup::OnDeleteLocalData() {
    UiManager* ui = Game::Ui();
    Message_Screen* message = ui ? ui->Popups().Get<Message_Screen>() : nullptr;
    // Without a way to ask, nothing is deleted.
    if (!message) {
        engine::LogError("ConsentPopup: no message pop-up to confirm the deletion with");
        return;
    }
    // The message and each of its ancestors become the last sibling, so at no level does another
    // branch come after the question.
    for (engine::Transform* node = &message->transform(); node; node = node->parent()) node->SetAsLastSibling();
    message->Confirm("DELETE DATA",
                     "Delete your progress, boards, coins and settings on this device and start afresh?", "DELETE",
                     [] { DeleteLocalData(); });
}

void ConsentPopup::DeleteLocalData() {
    Game::Storage().CheatReset();
    PreferenceStore::Shared().DeleteAll();
    Game::Analytics().ModifyConsent(false);  // submission off and the queue gone, as before the first yes
    // Comes after the deletion so that it reads the fresh settings; until this call the mixer
    // still has the old volumes.
    Settings_Screen::ApplySavedVolumes(engine::AudioSystem::Instance().mixer());
    engine::LogInfo("<color=#95ff5c>Local data deleted</color>");
    // A fresh home screen: with no consent on record it asks again.
    if (LoadingScreen* loading = LoadingScreen::instance.Get()) loading->LoadScene(HomeSceneIndex);
}

// Skips ChoiceChanged, so nothing is saved until confirm. The privacy centre hides this button and
// its decline counterpart through EnableConfirmButton, so neither needs the immediate save.
void ConsentPopup::OnAcceptAllButton() {
    Preferences().SetIsAdsConsentAccepted(true);
    Preferences().SetIsAnalyticsConsentAccepted(true);
    UpdateButton(AdsButton.Get(), true);
    UpdateButton(AnalyticsButton.Get(), true);
    EnableConfirmButton();
}

void ConsentPopup::OnDeclineAllButton() {
    Preferences().SetIsAdsConsentAccepted(false);
    Preferences().SetIsAnalyticsConsentAccepted(false);
    UpdateButton(AdsButton.Get(), false);
    UpdateButton(AnalyticsButton.Get(), false);
    EnableConfirmButton();
}

// One-way: nothing in this class shows the accept-all and decline-all buttons again.
void ConsentPopup::EnableConfirmButton() {
    SetShown(AcceptAllButton, false);
    SetShown(DeclineAllButton, false);
    SetShown(ConfirmButton, true);
}

void ConsentPopup::OnClick() {
    // Saved in both modes, and before the UI starts, so the home screen finds the consent on
    // record.
    Preferences().SaveConsent();
    // Back from the settings, the home screen is running already.
    if (std::exchange(_revisiting, false)) return;
    UiManager* ui = Game::Ui();
    if (!ui) {
        engine::LogError("ConsentPopup: there is no UI root to start the home screen");
        return;
    }
    ui->Initialize();
}

void ConsentPopup::OpenConsentLink() { OpenPage(ConsentLink); }

void ConsentPopup::OnRequestDataDeletion() {
    // A space is not allowed in a mail link: the subject is escaped as the body is.
    SendEmail(BuildSettings::SupportEmail(), MyEscapeURL("Request data deletion"), MyEscapeURL("Write here your request"));
}

void ConsentPopup::SendEmail(const std::string& email, const std::string& subject, const std::string& body) {
    OpenMail("mailto:" + email + "?subject=" + subject + "&body=" + body, email);
}

// Form-style escaping writes a space as "+" and a real plus as "%2B", so each "+" left in the
// result stands for a space: "a b+c" becomes "a+b%2Bc", then "a%20b%2Bc".
std::string ConsentPopup::MyEscapeURL(std::string_view url) {
    const std::string escaped = UrlOpener::Escape(url);
    std::string spaced;
    for (const char c : escaped) spaced += c == '+' ? "%20" : std::string(1, c);
    return spaced;
}

}  // namespace quobble
