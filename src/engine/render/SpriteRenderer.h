#pragma once
#include "engine/animation/IColorTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite as a quad of sprite.sizeInUnits() around its pivot, tinted by color.
class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer>, public IColorTarget {
public:
    SpritePtr sprite;  // nullptr draws nothing
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;

    void Draw(DrawList& list) override;
    glm::vec4 GetAnimatedColor() const override { return color; }
    void SetAnimatedColor(const glm::vec4& c) override { color = c; }
};

}  // namespace engine
