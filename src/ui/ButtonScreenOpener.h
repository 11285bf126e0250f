#pragma once
#include <memory>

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
    // A copy of the button (the home-screen walk-through lays one over it) keeps the click listener
    // of this opener, so both open the one pop-up; the copied opener adds no listener of its own.
    std::unique_ptr<engine::Component> Clone() const override;

private:
    bool _isCopy = false;
};

}  // namespace quobble
