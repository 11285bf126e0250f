/*
 * Flips a flag on a click and enables or disables the mark's graphic to match, before any listener
 * is told.
 */
#include "engine/ui/Toggle.h"

namespace engine::ui {

void Toggle::Start() {
    Selectable::Start();
    UpdateVisuals();
}

void Toggle::SetIsOn(bool on) {
    // Setting the current state again stops here, so a listener that writes the same value back
    // does not cause another round of notifications.
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateVisuals();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::UpdateVisuals() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

}  // namespace engine::ui
