#pragma once
#include "engine/core/Log.h"
#include "ui/BasePopup.h"
#include "ui/UiElementsManager.h"

namespace quobble {

// The scene's pop-ups.
class PopupManager : public UiElementsManager<BasePopup> {
public:
    // Opens the first pop-up of type T; a missing one is logged and nothing opens.
    template <class T>
    void Open() {
        T* popup = Get<T>();
        if (!popup) {
            engine::LogError("Could not open popup " + TypeName<T>());
            return;
        }
        popup->Open();
    }
};

}  // namespace quobble
