#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// Calls its onClick listeners when pressed and released over it while interactable.
class Button : public Cloneable<Button, Selectable>, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    // As a tap would (tests, keyboard shortcuts); does nothing while not interactable.
    void Press();
};

}  // namespace engine::ui
