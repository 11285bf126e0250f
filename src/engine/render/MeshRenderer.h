#pragma once
#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the MeshFilter on the same object with its material; vertex colours are
// multiplied with Material::color by the standard shader.
class MeshRenderer : public Cloneable<MeshRenderer, Renderer> {
public:
    void Draw(DrawList& list) override;
};

}  // namespace engine
