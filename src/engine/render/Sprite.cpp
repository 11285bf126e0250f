/*
 * Makes sprites, turns their texel rectangles into sizes and texture coordinates, and finds them
 * by path. One map holds registered and loaded sprites alike, so Load looks there before the disk
 * and adds what it reads. The map keeps its sprites, and through them their textures, alive until
 * ClearRegistry.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "engine/render/AssetPath.h"

namespace engine {
namespace {
std::map<std::string, SpritePtr, std::less<>>& Registry() {
    static std::map<std::string, SpritePtr, std::less<>> registry;
    return registry;
}
}  // namespace

SpritePtr Sprite::Create(TexturePtr texture, float pixelsPerUnit, glm::vec2 pivot, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->pivot = pivot;
    sprite->name = std::move(name);
    return sprite;
}

glm::vec2 Sprite::sizeInPixels() const {
    if (rect.z > 0 && rect.w > 0) return {rect.z, rect.w};
    if (!texture) return {0, 0};
    return {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

glm::vec4 Sprite::uvRect() const {
    // In a 512x256 texture the rect {128, 64, 256, 128} gives {0.25, 0.25, 0.5, 0.5}. The size
    // checks also keep the divisions below from dividing by zero.
    if (!texture || texture->width() == 0 || texture->height() == 0 || rect.z <= 0 || rect.w <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    return {rect.x / w, rect.y / h, rect.z / w, rect.w / h};
}

void Sprite::Register(std::string path, SpritePtr sprite) { Registry()[std::move(path)] = std::move(sprite); }

void Sprite::ClearRegistry() { Registry().clear(); }

SpritePtr Sprite::Load(std::string_view path, const std::string& root) {
    if (auto it = Registry().find(path); it != Registry().end()) return it->second;
    std::string lowered(path);
    // Only the folders are lowered: "Big/Suns/Sunset" becomes "big/suns/Sunset".
    if (auto slash = lowered.rfind('/'); slash != std::string::npos)
        std::transform(lowered.begin(), lowered.begin() + static_cast<long>(slash), lowered.begin(),
                       [](unsigned char c) { return std::tolower(c); });
    for (const std::string& candidate : {std::string(path), lowered}) {
        const std::string file = root.empty() ? candidate + ".png" : root + "/" + candidate + ".png";
        std::error_code ec;
        // Checked first because Texture::Load logs an error for a file it cannot read, and a
        // missing sprite must stay quiet.
        if (!std::filesystem::is_regular_file(AssetPath(file), ec)) continue;
        if (auto texture = Texture::Load(file)) {
            auto sprite = Create(std::move(texture), 100.0f, {0.5f, 0.5f}, std::string(path));
            // Kept under the path as asked for, so the next Load of that spelling stops at the
            // first lookup.
            Registry()[std::string(path)] = sprite;
            return sprite;
        }
    }
    return nullptr;
}

}  // namespace engine
