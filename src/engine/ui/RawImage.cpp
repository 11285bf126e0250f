/*
 * Draws one textured quad over the rectangle, turning uvRect's size into a far corner: (0, 0.25,
 * 1, 0.5) covers v from 0.25 to 0.75.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RawImage::Populate(DrawList& list) {
    const Color c = PopulateColor();
    if (c.a <= 0) return;
    const Rect r = rectTransform().rect();
    list.SetMaterial(drawMaterial(), texture ? texture.get() : Texture::White().get());
    list.AddQuad(r.min(), r.max(), c, {uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w});
}

}  // namespace engine::ui
