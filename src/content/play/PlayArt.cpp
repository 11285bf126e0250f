/*
 * Draws the play field's sprites from formulas, builds its meshes and holds its materials. A
 * sprite is painted pixel by pixel through Paint: a shape function gets a point in -1..1 and
 * answers a colour whose alpha comes from a distance or a falloff. Sprites and materials are kept
 * in function statics, made on the first call and shared afterwards, while the mesh functions
 * build a new mesh at each call.
 */
#include "content/play/PlayArt.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "content/ui/UiArt.h"
#include "engine/render/Texture.h"

namespace quobble::PlayArt {
namespace {

using UiArt::Over;

// The shapes take the pixel centre in -1..1 across the picture, y up.
engine::SpritePtr Paint(const char* name, int width, int height, float pixelsPerUnit, const UiArt::Shape& shape,
                        glm::vec2 pivot = {0.5f, 0.5f}) {
    engine::Image image = UiArt::Draw(width, height, [&](glm::vec2 pixel) {
        // Each axis is divided by its own size: in a 128-pixel-wide picture x = 96 gives 0.5, and
        // y runs from -1 at 0 to 1 at `height`. A picture that isn't square therefore stretches
        // the shape, and Plane and Pennant scale an axis to undo that.
        return shape({pixel.x / width * 2.0f - 1.0f, 1.0f - (height - pixel.y) / height * 2.0f});
    });
    return engine::Sprite::Create(engine::Texture::FromImage(std::move(image), name), pixelsPerUnit, pivot, name);
}

// Coverage of a signed distance (negative inside) measured in units of `pixel`.
float Cover(float distance, float pixel) { return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f); }

// The loop runs to `segments` inclusive, so the last vertex pair repeats the first position and
// closes the ring: 48 segments give 49 pairs, 98 vertices. With `inner` 0 the inner vertices meet
// at the centre and the ring becomes a disc.
engine::MeshPtr Fan(const char* name, int segments, float inner, float outer) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    for (int i = 0; i <= segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / segments;
        const glm::vec2 d(std::cos(a), std::sin(a));
        mesh->vertices.emplace_back(d * outer, 0.0f);
        mesh->vertices.emplace_back(d * inner, 0.0f);
        mesh->uv.push_back(d * 0.5f + 0.5f);
        mesh->uv.push_back(d * (inner / outer * 0.5f) + 0.5f);
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
        // a and c are outer, b and d inner; segment 1 takes vertices 2 to 5. Both triangles run
        // counter-clockwise seen from +z, like the wedge's.
        const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        mesh->triangles.insert(mesh->triangles.end(), {a, c, b, b, c, d});
    }
    return mesh;
}

}  // namespace

engine::SpritePtr Ball() {
    static const engine::SpritePtr sprite = Paint("Ball", 128, 128, 128.0f, [](glm::vec2 p) {
        // One pixel in shape units. Cover gives 0.5 on an edge and reaches 1 half a pixel inside
        // it, so the ball's outline fades over one pixel.
        const float px = 2.0f / 128.0f;
        const float r = glm::length(p);
        const float light = std::clamp(1.0f - glm::length(p - glm::vec2(-0.35f, 0.4f)) * 0.75f, 0.0f, 1.0f);
        const glm::vec3 base(0.96f, 0.36f, 0.3f);
        glm::vec4 c(glm::mix(base * 0.62f, glm::vec3(1.0f, 0.66f, 0.55f), light), Cover(r - 0.97f, px));
        c = Over(c, glm::vec4(0.35f, 0.08f, 0.08f, 0.5f * Cover(std::abs(r - 0.93f) - 0.04f, px)));  // rim
        return Over(c, glm::vec4(1, 1, 1, 0.75f * Cover(glm::length(p - glm::vec2(-0.38f, 0.42f)) - 0.16f, px)));
    });
    return sprite;
}

engine::SpritePtr Spark() {
    static const engine::SpritePtr sprite = Paint("Spark", 48, 48, 48.0f, [](glm::vec2 p) {
        const glm::vec2 a = glm::abs(p);
        // The product is 0 on the axes, which leaves four arms: half-way out on an axis this gives
        // 0.55, at the same distance on a diagonal 0.
        const float star = std::max(0.0f, 1.0f - (a.x * a.y * 14.0f + glm::length(p) * 0.9f));
        const float core = std::max(0.0f, 1.0f - glm::length(p) * 2.2f);
        return glm::vec4(1, 1, 1, std::clamp(star + core, 0.0f, 1.0f));
    });
    return sprite;
}

engine::SpritePtr Glow() {
    static const engine::SpritePtr sprite = Paint("Glow", 64, 64, 64.0f, [](glm::vec2 p) {
        const float t = std::max(0.0f, 1.0f - glm::length(p));
        return glm::vec4(1, 1, 1, t * t);
    });
    return sprite;
}

engine::SpritePtr Strip() {
    static const engine::SpritePtr sprite = Paint("Strip", 32, 32, 32.0f, [](glm::vec2 p) {
        return glm::vec4(1, 1, 1, std::clamp((1.0f - std::abs(p.x)) * 3.0f, 0.0f, 1.0f));
    }, {0.5f, 0.0f});
    return sprite;
}

engine::SpritePtr Plane() {
    static const engine::SpritePtr sprite = Paint("Plane", 256, 128, 128.0f, [](glm::vec2 p) {
        const float px = 2.0f / 128.0f;
        const glm::vec2 q(p.x, p.y * 0.5f);  // body space: the picture is twice as wide as high
        // A ratio, not a distance: 0 on the ellipse. Multiplied by 0.17, its short half-axis, it
        // becomes a true distance straight above and below the centre.
        const float body = glm::length(glm::vec2((q.x + 0.05f) / 0.82f, q.y / 0.17f)) - 1.0f;
        const float wing = std::max(std::abs(q.x + 0.05f) - 0.18f, std::abs(q.y + 0.02f) - 0.38f);
        const float tail = std::max(std::abs(q.x + 0.78f) - 0.1f, std::abs(q.y - 0.18f) - 0.17f);
        const float window = glm::length(glm::vec2(q.x - 0.5f, q.y - 0.05f)) - 0.07f;
        glm::vec4 c(0.98f, 0.98f, 1.0f, Cover(std::min(body * 0.17f, std::min(wing, tail)), px));
        // max intersects two shapes and negating one turns it inside out, so red covers the wing
        // outside the body plus 0.02 of overlap.
        c = Over(c, glm::vec4(0.92f, 0.35f, 0.3f, Cover(std::max(wing, -body * 0.17f - 0.02f), px)));
        c = Over(c, glm::vec4(0.92f, 0.35f, 0.3f, Cover(tail, px)));
        return Over(c, glm::vec4(0.3f, 0.6f, 0.95f, Cover(window, px)));
    });
    return sprite;
}

engine::SpritePtr Pennant() {
    static const engine::SpritePtr sprite = Paint("Pennant", 512, 128, 128.0f, [](glm::vec2 p) {
        const float px = 2.0f / 128.0f;
        // A cloth with a swallow-tail at its left end.
        const float x = p.x * 4.0f;
        // The left edge lies at -3.25 at mid height and at about -3.62 at the cloth's top and
        // bottom (|y| = 0.82), which cuts the tail.
        const float notch = -3.7f + 0.45f * (1.0f - std::abs(p.y));
        const float inside = std::max(std::max(notch - x, x - 3.92f), std::abs(p.y) - 0.82f);
        return glm::vec4(1.0f, 0.97f, 0.9f, Cover(inside * 0.25f, px));
    });
    return sprite;
}

engine::MeshPtr Ring(float innerRadius) { return Fan("Ring", 48, innerRadius, 0.5f); }

engine::MeshPtr Disc() { return Fan("Disc", 48, 0.0f, 0.5f); }

engine::MeshPtr Wedge() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Wedge";
    mesh->vertices = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
    mesh->uv = {{0, 0}, {1, 0}, {0, 1}};
    mesh->triangles = {0, 1, 2};
    return mesh;
}

engine::MaterialPtr BackgroundMaterial() {
    static const engine::MaterialPtr material = engine::Material::Create("Background");
    return material;
}

engine::MaterialPtr WallsMaterial() {
    static const engine::MaterialPtr material = engine::Material::Create("Walls");
    return material;
}

engine::MaterialPtr ObstaclesMaterial() {
    static const engine::MaterialPtr material = engine::Material::Create("Obstacles");
    return material;
}

engine::MaterialPtr OutlineMaterial() {
    // The flag is set inside the initializer, so it is in place before a caller gets the material.
    static const engine::MaterialPtr material = [] {
        auto m = engine::Material::Create("Outline");
        m->additive = true;
        return m;
    }();
    return material;
}

}  // namespace quobble::PlayArt
