#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody2D;
}
namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace quobble {

class Controls;

// The debug tuning panel (debug builds): sliders for the ball's mass and gravity scale and the
// controls' drag-to-force factor, each with its value beside it.
class ModifierScript : public engine::Component {
public:
    engine::Ref<engine::Rigidbody2D> player;
    engine::Ref<engine::ui::Slider> mass;
    engine::Ref<engine::ui::Slider> gravity;
    engine::Ref<engine::ui::Slider> force;
    engine::Ref<Controls> script;
    engine::Ref<engine::ui::Text> massText;
    engine::Ref<engine::ui::Text> gravityText;
    engine::Ref<engine::ui::Text> forceText;

    // Bound to the sliders' value changes.
    void UpdateStats();

    void Start() override;
};

}  // namespace quobble
