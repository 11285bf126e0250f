/*
 * Draws a sprite as one quad in local space, flipping by swapping texture edges so that the quad
 * stays where it is.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

namespace engine {

void SpriteRenderer::Draw(DrawList& list) {
    if (!sprite || !sprite->texture) return;
    const glm::vec2 size = sprite->sizeInUnits();
    // A 2x1 unit sprite with pivot (0.5, 0.5) runs from (-1, -0.5) to (1, 0.5).
    const glm::vec2 min = -sprite->pivot * size;
    const glm::vec4 r = sprite->uvRect();
    glm::vec4 uv{r.x, r.y, r.x + r.z, r.y + r.w};
    if (flipX) std::swap(uv.x, uv.z);
    if (flipY) std::swap(uv.y, uv.w);
    list.SetTransform(transform().localToWorldMatrix());
    list.SetMaterial(drawMaterial(), sprite->texture.get());
    list.AddQuad(min, min + size, color, uv);
}

}  // namespace engine
