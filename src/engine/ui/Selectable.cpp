/*
 * Keeps a pressed flag from pointer down and up, and turns it, together with the interactable
 * state, into the tint of one graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::Interactable(gameObject()); }

Graphic* Selectable::graphic() {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
    // Disabled wins over pressed: a widget switched off in mid-press shows disabledColor, although
    // pressed_ stays set until the pointer goes up.
    if (Graphic* g = graphic()) g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

}  // namespace engine::ui
