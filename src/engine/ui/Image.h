#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A sprite in a rectangle: stretched (Simple), nine-sliced by the sprite's border (Sliced), or cut
// to fillAmount (Filled: from the left, from the bottom, or a clockwise sweep from the top). No
// sprite draws a plain rectangle of the colour.
class Image : public Cloneable<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void Populate(DrawList& list) override;
};

}  // namespace engine::ui
