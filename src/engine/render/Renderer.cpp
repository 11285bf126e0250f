/*
 * Keeps one material pointer and a flag: setting a material shares it, and material() copies it
 * once, or copies the default when none is set.
 */
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::SetSharedMaterial(MaterialPtr material) {
    sharedMaterial_ = std::move(material);
    ownsMaterial_ = false;
}

const MaterialPtr& Renderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial_ = std::make_shared<Material>(sharedMaterial_ ? *sharedMaterial_ : *Material::Default());
        ownsMaterial_ = true;
    }
    return sharedMaterial_;
}

const Material& Renderer::drawMaterial() const {
    return sharedMaterial_ ? *sharedMaterial_ : *Material::Default();
}

}  // namespace engine
