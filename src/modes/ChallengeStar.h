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

    // Played when the star lands in its slot, if the slot has it: the slot visibly fills.
    static constexpr const char* FillClip = "StarFill";

    void Show();
    void Hide();
    // A star is on its way into the slot.
    bool Flying() const { return _flying; }

    static float EaseOutQuart(float x);
    static float EaseInCubic(float x);

private:
    // Positions are screen pixels: the row lives on an overlay canvas, whose world space is the screen.
    engine::Routine ReceiveStar();

    bool _flying = false;
};

}  // namespace quobble
