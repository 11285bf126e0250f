#pragma once
#include "engine/core/Object.h"
#include "ui/UiManager.h"

namespace quobble {

class MenuTutorial;

// The home scene's UI root. Until the player has confirmed the consent pop-up once, the home
// screen opens it instead of starting; confirming starts it.
class HomeUi : public UiManager {
public:
    engine::Ref<MenuTutorial> menuTutorial;  // may be absent

    void OpenConsent();
    // Starts the home screen: the top bar counts the newly earned coins up, and a player who has
    // not finished the walk-through of the home screen's buttons is led through it.
    void Initialize() override;

    void Start() override;
    // After the board, which sets up the Play button that the walk-through copies.
    int StartOrder() const override { return 10; }
};

}  // namespace quobble
