#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/text/TextLayout.h"
#include "ui/BasePopup.h"

namespace engine::ui {
class Button;
}

namespace quobble {

// Asks for the advertising and analytics choices before the home screen starts for the first time.
// Each switch shows "ON" or "OFF"; accept-all and decline-all set both, and once any choice has
// been made the confirm button takes their place. The choices live in the saved preferences, but
// only confirming saves them.
class ConsentPopup : public BasePopup {
public:
    // The privacy policy page.
    static const std::string ConsentLink;

    engine::Ref<engine::ui::Button> AdsButton;        // contains a text widget
    engine::Ref<engine::ui::Button> AnalyticsButton;  // contains a text widget
    engine::Ref<engine::ui::Button> AcceptAllButton;
    engine::Ref<engine::ui::Button> DeclineAllButton;
    std::array<engine::SpritePtr, 2> States;                 // the switch's look: 0 on, 1 off
    std::array<engine::TextGradient, 2> FontGradiendBase;    // the switch's text colours: 0 on, 1 off
    // The privacy centre, shown when the player comes back from the settings: the events waiting,
    // their deletion and the deletion of everything the game keeps on the device.
    engine::Ref<engine::GameObject> PrivacyCentre;
    engine::Ref<engine::ui::Text> QueuedEventsText;
    engine::Ref<engine::GameObject> Description;  // the first-run explanation, where the centre goes

    void Init() override;
    // Saves the choices, applies the analytics one and starts the home screen.
    void OnClick() override;

    void UpdateButton(engine::ui::Button* button, bool isOn);
    void OnClickAdsButton();
    void OnClickAnalyticsButton();
    void OnAcceptAllButton();
    void OnDeclineAllButton();
    void EnableConfirmButton();

    // Opens the pop-up again with the current choices; each change then takes effect and is saved
    // at once.
    void OpenPrivacyCentre();
    void DeleteQueuedEvents();
    // Asks first; then every record and setting starts afresh and the home screen asks again.
    void OnDeleteLocalData();
    static void DeleteLocalData();

    void OpenConsentLink();
    // Prepares a mail to the studio's support address asking to delete the player's data.
    void OnRequestDataDeletion();
    // Opens "mailto:" + email + "?subject=" + subject + "&body=" + body; subject and body come
    // escaped.
    static void SendEmail(const std::string& email, const std::string& subject, const std::string& body);
    // Form-style URL escaping with every space as "%20", as mail applications want it.
    static std::string MyEscapeURL(std::string_view url);

    bool revisiting() const { return _revisiting; }

private:
    // In the privacy centre a choice is saved and applied as it is made.
    void ChoiceChanged();
    void ShowQueuedEvents();

    bool _revisiting = false;
};

}  // namespace quobble
