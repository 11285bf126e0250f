#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/BasePopup.h"

namespace engine {
struct Template;
}

namespace quobble {

// On a button: the first click creates the pop-up from its template, every click opens it.
class ButtonScreenOpener : public engine::Component {
public:
    const engine::Template* popupTemplate = nullptr;  // its root carries a BasePopup
    engine::Ref<BasePopup> instance;

    void OpenInstance();

    void Awake() override;
};

}  // namespace quobble
