#include "Sprites.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "Canvas.h"
#include "Noise.h"
#include "engine/core/Random.h"

namespace quobble::art {
namespace {
constexpr int kSunSize = 256;
constexpr int kTextureSize = 256;

// A disc of `core` fading at its rim into a halo of `halo` that ends at the sprite's edge.
engine::Image Sun(glm::vec3 core, glm::vec3 halo, float coreRadius) {
    Sprite s(kSunSize);
    const float centre = kSunSize / 2.0f;
    for (int y = 0; y < kSunSize; ++y)
        for (int x = 0; x < kSunSize; ++x) {
            const float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre) / centre;  // 0 at the centre, 1 at the edge
            const float disc = std::clamp((coreRadius - d) * centre, 0.0f, 1.0f);
            const float glow = std::pow(std::clamp(1.0f - d, 0.0f, 1.0f), 2.2f) * 0.8f;
            const float alpha = std::max(disc, glow);
            const glm::vec3 colour = disc >= 1.0f ? core : glm::mix(halo, core, disc);
            s.At(x, y) = glm::vec4(colour, alpha);
        }
    return s.ToImage();
}

engine::Image Moon() {
    engine::Image image = Sun({0.93f, 0.94f, 0.98f}, {0.6f, 0.7f, 1.0f}, 0.42f);
    engine::RandomGenerator random(7);
    for (int crater = 0; crater < 7; ++crater) {  // darker patches inside the disc
        const float cx = 128 + random.Range(-40.0f, 40.0f), cy = 128 + random.Range(-40.0f, 40.0f), r = random.Range(6.0f, 18.0f);
        for (int y = static_cast<int>(cy - r); y <= cy + r; ++y)
            for (int x = static_cast<int>(cx - r); x <= cx + r; ++x)
                if (std::hypot(x - cx, y - cy) < r && std::hypot(x - 128.0f, y - 128.0f) < 52)
                    for (int ch = 0; ch < 3; ++ch) image.At(x, y)[ch] = static_cast<uint8_t>(image.At(x, y)[ch] * 0.88f);
    }
    return image;
}

// A greyscale texture from a brightness function over the tile's [0, 1)² square; the function
// tiles when it only samples the noise at whole multiples of u and v.
template <class F>
engine::Image Texture(F brightness) {
    Sprite s(kTextureSize);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            const float v = std::clamp(brightness((x + 0.5f) / kTextureSize, (y + 0.5f) / kTextureSize), 0.0f, 1.0f);
            s.At(x, y) = glm::vec4(v, v, v, 1.0f);
        }
    return s.ToImage();
}

// Distance to the nearest mortar line of a running-bond brick pattern, in tile units.
float BrickMortar(float u, float v, int rows, int columns) {
    const float row = v * rows, r = std::floor(row);
    const float column = u * columns + (static_cast<int>(r) % 2) * 0.5f;
    const float du = std::min(column - std::floor(column), std::ceil(column) - column) / columns;
    const float dv = std::min(row - r, r + 1 - row) / rows;
    return std::min(du, dv);
}
}  // namespace

std::vector<NamedImage> Suns() {
    return {
        {"sun_warm", Sun({1.0f, 0.96f, 0.75f}, {1.0f, 0.75f, 0.3f}, 0.38f)},
        {"sun_gold", Sun({1.0f, 0.86f, 0.45f}, {1.0f, 0.6f, 0.2f}, 0.40f)},
        {"sun_pale", Sun({1.0f, 1.0f, 0.97f}, {0.8f, 0.9f, 1.0f}, 0.34f)},
        {"sun_red", Sun({1.0f, 0.55f, 0.35f}, {0.95f, 0.3f, 0.35f}, 0.46f)},
        {"moon", Moon()},
    };
}

std::vector<NamedImage> Textures() {
    const TileNoise coarse(21, 8), fine(22, 32), grain(23, 64);
    return {
        {"stone", Texture([&](float u, float v) { return 0.72f + 0.2f * coarse(u, v) + 0.08f * fine(u, v); })},
        {"planks", Texture([&](float u, float v) {
             const float board = v * 4 - std::floor(v * 4);
             const float gap = std::min(board, 1 - board) < 0.03f ? 0.6f : 1.0f;
             return gap * (0.8f + 0.15f * coarse(u, v * 8) + 0.05f * grain(u, v));  // grain runs along the boards
         })},
        {"bricks", Texture([&](float u, float v) {
             return BrickMortar(u, v, 8, 4) < 0.008f ? 0.95f : 0.7f + 0.15f * fine(u, v) + 0.1f * coarse(u, v);
         })},
        {"ice", Texture([&](float u, float v) { return 0.85f + 0.1f * coarse(u + v, v) + 0.05f * fine(u * 2, v); })},
        {"sand", Texture([&](float u, float v) { return 0.8f + 0.08f * std::sin((v + 0.1f * coarse(u, v)) * 6.2832f * 6) + 0.08f * grain(u, v); })},
        {"metal", Texture([&](float u, float v) { return 0.8f + 0.12f * fine(u, v * 4) - (std::fmod(v * 2, 1.0f) < 0.02f ? 0.2f : 0.0f); })},
    };
}

}  // namespace quobble::art
