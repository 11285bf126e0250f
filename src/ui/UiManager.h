#pragma once
#include "engine/core/Component.h"
#include "ui/HudElement.h"
#include "ui/PopupManager.h"
#include "ui/UiElementsManager.h"

namespace quobble {

// The UI root of a scene: its pop-ups and HUD elements. At creation it becomes the game hub's
// current root, so Game::Ui() names the pop-ups of the scene loaded last.
class UiManager : public engine::Component {
public:
    PopupManager popups;
    UiElementsManager<HudElement> hud;

    PopupManager& Popups() { return popups; }
    UiElementsManager<HudElement>& Hud() { return hud; }

    virtual void Initialize() {}

    void Awake() override;
};

}  // namespace quobble
