/*
 * Looks up what a graphic needs for drawing and hit testing from its object and the hierarchy
 * above, with a default material when none is set.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Adds the missing component on first use, so even a hit test can change the object.
RectTransform& Graphic::rectTransform() {
    if (auto* rt = GetComponent<RectTransform>()) return *rt;
    return gameObject().AddComponent<RectTransform>();
}

Canvas* Graphic::canvas() { return gameObject().GetComponentInParent<Canvas>(); }

const Material& Graphic::drawMaterial() const { return material ? *material : *Material::Default(); }

Color Graphic::DrawColor() const {
    Color c = color * tint;
    c.a *= CanvasGroup::AlphaOf(gameObject());
    return c;
}

bool Graphic::HitTest(glm::vec2 local) { return rectTransform().rect().Contains(local); }

}  // namespace engine::ui
