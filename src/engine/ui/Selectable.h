#pragma once
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// Base of the widgets a player presses. Tints targetGraphic by state; ignores the pointer while
// not interactable (itself, or through a CanvasGroup above it).
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // nullptr: the Graphic on the same object, found at first use
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void LateUpdate() override { ApplyTint(); }
    void Start() override { ApplyTint(); }

protected:
    Graphic* graphic();
    void ApplyTint();

private:
    bool pressed_ = false;
};

}  // namespace engine::ui
