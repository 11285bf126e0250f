#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite as a quad of sprite.sizeInUnits() around its pivot, tinted by color.
class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
public:
    SpritePtr sprite;  // nullptr draws nothing
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;

    void Draw(DrawList& list) override;
};

}  // namespace engine
