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
#include "ui/OpenLink.h"
#include "ui/UiManager.h"

namespace quobble {

namespace {

PlayerPreferences& Preferences() { return Game::Storage().PlayerPreferences; }

void SetShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (auto* widget = button.Get()) widget->gameObject().SetActive(shown);
}

}  // namespace

const std::string ConsentPopup::ConsentLink = BuildSettings::PrivacyPolicyUrl();

void ConsentPopup::Init() {
    BasePopup::Init();
    UpdateButton(AdsButton.Get(), Preferences().IsAdsConsentAccepted());
    UpdateButton(AnalyticsButton.Get(), Preferences().IsAnalyticsConsentAccepted());
}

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
    UpdateButton(AdsButton.Get(), Preferences().IsAdsConsentAccepted());
    EnableConfirmButton();
}

void ConsentPopup::OnClickAnalyticsButton() {
    Preferences().SetIsAnalyticsConsentAccepted(!Preferences().IsAnalyticsConsentAccepted());
    UpdateButton(AnalyticsButton.Get(), Preferences().IsAnalyticsConsentAccepted());
    EnableConfirmButton();
}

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

void ConsentPopup::EnableConfirmButton() {
    SetShown(AcceptAllButton, false);
    SetShown(DeclineAllButton, false);
    SetShown(ConfirmButton, true);
}

void ConsentPopup::OnClick() {
    Preferences().SaveConsent();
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

std::string ConsentPopup::MyEscapeURL(std::string_view url) {
    const std::string escaped = UrlOpener::Escape(url);
    std::string spaced;
    for (const char c : escaped) spaced += c == '+' ? "%20" : std::string(1, c);
    return spaced;
}

}  // namespace quobble
