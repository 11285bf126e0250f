#pragma once
#include "engine/animation/IColorTarget.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the MeshFilter on the same object with its material; vertex colours are
// multiplied with Material::color by the standard shader. An animated colour goes to the
// renderer's own material, as other users of the shared one must not change with it.
class MeshRenderer : public Cloneable<MeshRenderer, Renderer>, public IColorTarget {
public:
    void Draw(DrawList& list) override;
    glm::vec4 GetAnimatedColor() const override { return drawMaterial().color; }
    void SetAnimatedColor(const glm::vec4& c) override {
        if (c != drawMaterial().color) material()->color = c;
    }
};

}  // namespace engine
