#pragma once
#include "ui/UiManager.h"

namespace quobble {

// The home scene's UI root. Until the player has confirmed the consent pop-up once, the home
// screen opens it instead of starting; confirming starts it.
class HomeUi : public UiManager {
public:
    void OpenConsent();
    // Starts the home screen: the top bar counts the newly earned coins up.
    void Initialize() override;

    void Start() override;
};

}  // namespace quobble
