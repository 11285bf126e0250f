/*
 * Stores a material's look and gives every newly built or copied material an id of its own, which
 * DrawList uses to make equal material and texture pairs sort together.
 */
#include "engine/render/Material.h"

namespace engine {
namespace {
// Starts at 1 because DrawList reads a tieKey of 0 as not set yet.
uint32_t nextMaterialId = 1;
}

Material::Material(std::string n, ShaderPtr s) : name(std::move(n)), shader(std::move(s)), id_(nextMaterialId++) {}

// A copy is a material of its own: it batches apart from the original.
Material::Material(const Material& other)
    : name(other.name), color(other.color), mainTexture(other.mainTexture), mainTextureOffset(other.mainTextureOffset),
      mainTextureScale(other.mainTextureScale), shader(other.shader), additive(other.additive),
      vectors_(other.vectors_), id_(nextMaterialId++) {}

// Takes over the look but not id_, so the material stays the same one for sorting.
Material& Material::operator=(const Material& other) {
    name = other.name;
    color = other.color;
    mainTexture = other.mainTexture;
    mainTextureOffset = other.mainTextureOffset;
    mainTextureScale = other.mainTextureScale;
    shader = other.shader;
    additive = other.additive;
    vectors_ = other.vectors_;
    return *this;
}

MaterialPtr Material::Create(std::string name, ShaderPtr shader) {
    return std::make_shared<Material>(std::move(name), std::move(shader));
}

// A name that was never set reads as zeros and is not added.
glm::vec4 Material::GetVector(const std::string& uniform) const {
    auto it = vectors_.find(uniform);
    return it == vectors_.end() ? glm::vec4(0) : it->second;
}

const MaterialPtr& Material::Default() {
    // Built on the first call; every later call returns the same material.
    static const MaterialPtr material = Create("Default");
    return material;
}

}  // namespace engine
