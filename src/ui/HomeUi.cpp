#include "ui/HomeUi.h"

#include "core/Game.h"
#include "engine/ui/Canvas.h"
#include "persistence/Storage.h"
#include "services/ConsentPopup.h"
#include "ui/MenuTutorial.h"
#include "ui/TopBar.h"

namespace quobble {

void HomeUi::Start() {
    if (Game::Storage().PlayerPreferences.IsConsentAccepted())
        Initialize();
    else
        OpenConsent();
}

void HomeUi::OpenConsent() { Popups().Open<ConsentPopup>(); }

void HomeUi::Initialize() {
    // The coin fly and the walk-through read the widgets' places, which the canvas lays out only
    // when it draws: at the first frame nothing has been drawn yet.
    if (auto* canvas = GetComponent<engine::ui::Canvas>()) canvas->UpdateLayout();
    if (TopBar* topBar = Hud().Get<TopBar>()) topBar->UpdateCurrencies();
    if (MenuTutorial* tutorial = menuTutorial.Get()) tutorial->InitializeTutorial();
}

}  // namespace quobble
