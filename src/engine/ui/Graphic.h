#pragma once
#include <glm/glm.hpp>

#include "engine/animation/IColorTarget.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {
class DrawList;
}

namespace engine::ui {

class Canvas;
class RectTransform;

// A UI element that draws into its canvas, in hierarchy order (later siblings on top), inside its
// RectTransform. The drawn colour is color * tint (a Selectable's state) with the alpha of the
// canvas groups above it.
class Graphic : public Component, public IColorTarget {
public:
    Color color{1, 1, 1, 1};
    Color tint{1, 1, 1, 1};
    bool raycastTarget = true;  // takes the pointer where it is drawn
    MaterialPtr material;       // nullptr: Material::Default()

    RectTransform& rectTransform();
    Canvas* canvas();
    const Material& drawMaterial() const;
    // The colour the vertices get: color * tint, alpha times the canvas groups'.
    Color DrawColor() const;

    // What the renderer found on the way down to this graphic, set before Populate: the alpha of
    // the canvas groups above it and the canvas's scale factor (screen pixels per canvas unit).
    struct DrawContext {
        float groupAlpha = 1;
        float canvasScale = 0;  // 0: not drawn yet, look it up
    };
    void SetDrawContext(DrawContext context) { drawContext_ = context; }
    const DrawContext& drawContext() const { return drawContext_; }

    // Whether a point of the rectangle (local coordinates) takes the pointer.
    virtual bool HitTest(glm::vec2 local);
    // Adds the element's triangles; positions in local coordinates, the caller transforms them.
    virtual void Populate(DrawList& list) = 0;

protected:
    // DrawColor with the group alpha the renderer passed down (no walk up the hierarchy).
    Color PopulateColor() const {
        Color c = color * tint;
        c.a *= drawContext_.groupAlpha;
        return c;
    }

    glm::vec4 GetAnimatedColor() const override { return color; }
    void SetAnimatedColor(const glm::vec4& c) override { color = c; }

private:
    DrawContext drawContext_;
};

}  // namespace engine::ui
