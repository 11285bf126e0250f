#pragma once
#include "engine/core/Component.h"

namespace quobble {

// The screenshot key for store pictures: while A is held, every frame is captured into
// "Captura.png" at three times the screen resolution.
class SR_RenderCamera : public engine::Component {
public:
    static constexpr const char* FileName = "Captura.png";

    void Update() override;
};

}  // namespace quobble
