#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animation;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}

namespace quobble {

// One slot of the challenge star row. A star won flies from the ending up 200 pixels and then
// drops into its slot; a star lost plays "StarOut".
class ChallengeStar : public engine::Component {
public:
    engine::Ref<engine::Animation> anim;                   // default clip: the star comes in; "StarOut": it goes
    engine::Ref<engine::ui::RectTransform> starTransform;  // the star that flies, a child of the slot

    void Show();
    void Hide();

    static float EaseOutQuart(float x);
    static float EaseInCubic(float x);

private:
    // Positions are screen pixels: the row lives on an overlay canvas, whose world space is the screen.
    engine::Routine ReceiveStar();
};

}  // namespace quobble
