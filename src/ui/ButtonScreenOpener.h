#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/BasePopup.h"

namespace quobble {

// On a button: the first click creates the pop-up from its template, every click opens it.
class ButtonScreenOpener : public engine::Component {
public:
    std::string popupTemplate;  // resource path of a template whose root carries a BasePopup
    engine::Ref<BasePopup> instance;

    void OpenInstance();

    void Awake() override;
};

}  // namespace quobble
