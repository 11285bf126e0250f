#pragma once
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class DrawList;

// Base of everything drawn in the world: sprites, meshes, trails, world texts. Renderers are
// sorted by sortingLayer, then sortingOrder, then distance from the camera (far first); at equal
// keys draws that share a material and texture are grouped so they batch.
//
// A renderer under a screen-space overlay canvas is drawn with that canvas, in hierarchy order,
// in canvas units, instead of with the camera.
class Renderer : public Component {
public:
    Renderer() = default;
    // A copy shares the material until it asks for its own.
    Renderer(const Renderer& other)
        : Component(other), sortingLayer(other.sortingLayer), sortingOrder(other.sortingOrder),
          sharedMaterial_(other.sharedMaterial_) {}

    int sortingLayer = 0;
    int sortingOrder = 0;

    // The shared material (nullptr: Material::Default()). Setting it shares it with the caller.
    const MaterialPtr& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(MaterialPtr material);
    // This renderer's own material: a copy of the shared one made on first use, so changing it
    // leaves other renderers alone.
    const MaterialPtr& material();
    // The material drawn with: shared or own, or the default.
    const Material& drawMaterial() const;

    // Adds this renderer's triangles, in world space, for the current frame.
    virtual void Draw(DrawList& list) = 0;

private:
    MaterialPtr sharedMaterial_;
    bool ownsMaterial_ = false;
};

}  // namespace engine
