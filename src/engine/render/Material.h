#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// What a renderer draws with. Materials are shared by pointer: changing one changes every
// renderer that holds it (Renderer::material() gives a renderer its own copy instead).
// The standard shader draws mainTexture (white when none) * vertex colour * color, alpha-blended.
class Material {
public:
    explicit Material(std::string name = "Material", ShaderPtr shader = nullptr);
    Material(const Material& other);
    Material& operator=(const Material& other);
    static std::shared_ptr<Material> Create(std::string name = "Material", ShaderPtr shader = nullptr);

    std::string name;
    Color color{1, 1, 1, 1};
    TexturePtr mainTexture;
    glm::vec2 mainTextureOffset{0, 0};
    glm::vec2 mainTextureScale{1, 1};
    ShaderPtr shader;  // nullptr: the standard shader
    bool additive = false;  // additive blending (glows, sparks) instead of alpha blending

    // Extra uniforms for custom shaders.
    void SetVector(const std::string& uniform, glm::vec4 value) { vectors_[uniform] = value; }
    void SetColor(const std::string& uniform, Color value) { vectors_[uniform] = value; }
    void SetFloat(const std::string& uniform, float value) { vectors_[uniform] = glm::vec4(value, 0, 0, 0); }
    glm::vec4 GetVector(const std::string& uniform) const;
    const std::map<std::string, glm::vec4>& vectors() const { return vectors_; }
    uint32_t id() const { return id_; }  // creation number: a stable order for batching

    // The material sprites, UI graphics and texts use when none is set.
    static const std::shared_ptr<Material>& Default();

private:
    std::map<std::string, glm::vec4> vectors_;
    uint32_t id_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
