#include "ui/HomeUi.h"

#include "core/Game.h"
#include "persistence/Storage.h"
#include "services/ConsentPopup.h"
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
    if (TopBar* topBar = Hud().Get<TopBar>()) topBar->UpdateCurrencies();
}

}  // namespace quobble
