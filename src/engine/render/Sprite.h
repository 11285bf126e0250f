#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

// A rectangle of a texture with a pivot and a scale: pixelsPerUnit texels make one world unit.
// Used by sprite renderers (world) and UI images (where one texel is one reference pixel).
struct Sprite {
    TexturePtr texture;
    glm::vec4 rect{0, 0, 0, 0};   // x, y, width, height in texels, origin bottom-left; 0 width = whole
    glm::vec2 pivot{0.5f, 0.5f};  // normalised within rect
    float pixelsPerUnit = 100.0f;
    glm::vec4 border{0, 0, 0, 0};  // left, bottom, right, top in texels, for sliced UI images
    std::string name;

    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, float pixelsPerUnit = 100.0f,
                                          glm::vec2 pivot = {0.5f, 0.5f}, std::string name = {});

    glm::vec2 sizeInPixels() const;
    glm::vec2 sizeInUnits() const { return sizeInPixels() / pixelsPerUnit; }
    glm::vec4 uvRect() const;  // x, y, width, height in 0..1 texture coordinates

    // Sprites by resource path ("Suns/Sunset"). A registered sprite wins; otherwise the PNG
    // <root>/<path>.png is tried, then the same with its folders lower-cased (<root>/suns/Sunset.png),
    // where root is the given folder or else the assets folder. nullptr (no log) when neither exists.
    static void Register(std::string path, std::shared_ptr<Sprite> sprite);
    static std::shared_ptr<Sprite> Load(std::string_view path, const std::string& root = {});
    static void ClearRegistry();
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
