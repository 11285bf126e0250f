/*
 * Draws the UI's sprites from formulas, so they need no image files. A shape is a signed distance,
 * negative inside; Coverage turns it into the opacity of a smooth edge, Draw evaluates the result
 * for each pixel, and MakeSprite wraps the image. Rounded, SoftShadow and IconSprite keep their
 * results in static caches, so equal arguments give the same shared sprite, and altering one would
 * alter it wherever it is used.
 */
#include "content/ui/UiArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include <glm/glm.hpp>

namespace quobble::UiArt {
namespace {

// Signed distances in pixels, negative inside.
float RoundedBox(glm::vec2 p, glm::vec2 halfSize, float radius) {
    // q is measured from the centre of the corner's circle. For a half size of 10 and a radius of
    // 4, the point (10, 0) has q = (4, -6), and 4 + 0 - 4 = 0 puts it on the edge. The second term
    // counts only inside, where both parts of q are negative.
    const glm::vec2 q = glm::abs(p) - halfSize + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    // The clamp keeps the nearest point between the two ends, so a stroke made by subtracting half
    // its width gets round caps. The ends must differ, or the division is by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

// Any simple polygon.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Keeps the smallest squared distance to an edge and takes one root at the end. The sign
    // starts as outside and flips at each edge crossed on one side of the point, so an odd number
    // of crossings means inside. At least one vertex is needed.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i and starts at the last vertex, so the first step handles the closing edge.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // One comparison includes equality and the other does not, so a vertex at the height of
        // the point is not counted twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// A ring of radius r and width w from angle a0 to a1 (degrees, counter-clockwise from +x), with
// round ends.
float Arc(glm::vec2 p, float r, float w, float a0, float a1) {
    // atan2 answers -180 to 180, and the loop lifts that to a0 or above. For the arc from 100 to
    // 400, 30 degrees becomes 390 and lies on the ring, while 60 becomes 420 and falls in the gap.
    // Angles are never lowered, so a0 must not be below -180.
    float angle = glm::degrees(std::atan2(p.y, p.x));
    while (angle < a0) angle += 360.0f;
    if (angle <= a1) return std::abs(glm::length(p) - r) - w * 0.5f;
    const auto end = [r](float degrees) {
        return glm::vec2(std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees))) * r;
    };
    // In the gap the nearer end counts, as a disc as wide as the ring.
    return std::min(glm::length(p - end(a0)), glm::length(p - end(a1))) - w * 0.5f;
}

// A triangle at angle `degrees` of a circle, pointing along the circle counter-clockwise.
float ArrowHead(glm::vec2 p, glm::vec2 centre, float r, float degrees) {
    const glm::vec2 normal(std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees)));
    const glm::vec2 tangent(-normal.y, normal.x);
    const glm::vec2 end = centre + normal * r;
    // The base lies across the ring, 0.54 wide, and the tip 0.34 ahead, in icon units.
    return Polygon(p, {end + normal * 0.27f, end - normal * 0.27f, end + tangent * 0.34f});
}

// Spreads an edge over one pixel: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

glm::vec4 White(float coverage) { return glm::vec4(1, 1, 1, coverage); }

engine::SpritePtr MakeSprite(engine::Image image, const std::string& name, float border = 0) {
    auto sprite = engine::Sprite::Create(engine::Texture::FromImage(std::move(image), name), 100.0f, {0.5f, 0.5f}, name);
    // The same border on all four sides for stretching in nine parts; 0 means the picture scales
    // as a whole.
    sprite->border = glm::vec4(border);
    return sprite;
}

template <class Key>
engine::SpritePtr Cached(std::map<Key, engine::SpritePtr>& cache, const Key& key,
                         const std::function<engine::SpritePtr()>& make) {
    auto it = cache.find(key);
    // The drawing function runs only when the key is new.
    if (it == cache.end()) it = cache.emplace(key, make()).first;
    return it->second;
}

constexpr int IconSize = 128;

glm::vec4 DrawIcon(Icon icon, glm::vec2 pixel) {
    // Icon space: -1..1 across the picture; distances scaled back to pixels for the coverage.
    const float scale = IconSize * 0.5f;
    // Pixel 0 becomes -1, 64 becomes 0 and 128 becomes 1. The factor of 64 in cover undoes this,
    // so edges stay one pixel soft.
    const glm::vec2 p = pixel / scale - 1.0f;
    const auto cover = [scale](float d) { return Coverage(d * scale); };
    switch (icon) {
        case Icon::Close: {
            const float d = std::min(Segment(p, {-0.5f, -0.5f}, {0.5f, 0.5f}), Segment(p, {-0.5f, 0.5f}, {0.5f, -0.5f}));
            return White(cover(d - 0.13f));
        }
        case Icon::Home: {
            const float roof = Polygon(p, {{-0.78f, 0.02f}, {0.0f, 0.74f}, {0.78f, 0.02f}});
            const float body = RoundedBox(p - glm::vec2(0, -0.32f), {0.52f, 0.42f}, 0.06f);
            const float door = RoundedBox(p - glm::vec2(0, -0.46f), {0.15f, 0.28f}, 0.05f);
            // The smaller distance joins roof and body; the larger one with the negated door cuts
            // the door out.
            return White(cover(std::max(std::min(roof, body), -door)));
        }
        case Icon::Restart: {
            const float ring = Arc(p, 0.5f, 0.2f, 100.0f, 400.0f);
            // The arrow sits at 40 degrees, which is where the arc ends: 400 - 360.
            return White(cover(std::min(ring, ArrowHead(p, {0, 0}, 0.5f, 40.0f))));
        }
        case Icon::Undo: {
            const glm::vec2 centre(0.1f, -0.08f);
            const float hook = Arc(p - centre, 0.45f, 0.2f, -70.0f, 150.0f);
            return White(cover(std::min(hook, ArrowHead(p, centre, 0.45f, 150.0f))));
        }
        case Icon::Coin: {
            const float r = glm::length(p);
            glm::vec4 c(0.0f);
            // Painted from back to front, so each smaller disc leaves a rim of the one below.
            c = Over(c, glm::vec4(0.83f, 0.55f, 0.08f, cover(r - 0.92f)));   // rim
            c = Over(c, glm::vec4(1.0f, 0.79f, 0.24f, cover(r - 0.76f)));    // face
            c = Over(c, glm::vec4(0.93f, 0.64f, 0.1f, cover(std::abs(r - 0.5f) - 0.06f)));  // inner ring
            const float shine = Arc(p, 0.64f, 0.08f, 110.0f, 160.0f);
            return Over(c, glm::vec4(1, 1, 1, 0.8f * cover(shine)));
        }
        case Icon::Ball: {
            const float r = glm::length(p);
            // Brightest at the upper left and fading with distance: the centre of the ball is
            // about 0.46 away and gets 0.68.
            const float light = std::clamp(1.0f - glm::length(p - glm::vec2(-0.3f, 0.35f)) * 0.7f, 0.0f, 1.0f);
            const glm::vec3 base(0.94f, 0.33f, 0.27f);
            glm::vec4 c(glm::mix(base * 0.75f, glm::vec3(1.0f, 0.62f, 0.5f), light), cover(r - 0.9f));
            return Over(c, glm::vec4(1, 1, 1, 0.7f * cover(glm::length(p - glm::vec2(-0.35f, 0.4f)) - 0.14f)));
        }
        case Icon::Finger: {
            // A hand pointing up: the index finger over a fist, the thumb at its side; white with
            // a dark rim, so it shows on any picture.
            const float index = Segment(p, {0.0f, 0.05f}, {0.0f, 0.62f}) - 0.17f;
            const float fist = RoundedBox(p - glm::vec2(0.12f, -0.42f), {0.42f, 0.36f}, 0.2f);
            const float thumb = Segment(p, {-0.3f, -0.3f}, {-0.42f, -0.02f}) - 0.13f;
            const float hand = std::min(index, std::min(fist, thumb));
            const float knuckles = std::min(Segment(p, {0.2f, -0.08f}, {0.2f, -0.3f}), Segment(p, {0.4f, -0.1f}, {0.4f, -0.3f}));
            const glm::vec3 rim(0.14f, 0.18f, 0.36f);
            // The whole hand is filled dark, then covered in white shrunk by 0.08, which leaves a
            // rim of about 5 pixels. The knuckle lines are multiplied by the white area's coverage
            // to keep them off the rim.
            glm::vec4 c(rim, cover(hand));
            c = Over(c, glm::vec4(1.0f, 1.0f, 1.0f, cover(hand + 0.08f)));
            return Over(c, glm::vec4(rim, cover(knuckles - 0.025f) * cover(hand + 0.08f)));
        }
    }
    return glm::vec4(0.0f);
}

}  // namespace

// Colours are not premultiplied, hence the division by the joint alpha, and the early return where
// that is zero. Half-opaque white over opaque black gives an opaque 0.5 grey.
glm::vec4 Over(glm::vec4 below, glm::vec4 above) {
    const float a = above.a + below.a * (1.0f - above.a);
    if (a <= 0.0f) return glm::vec4(0.0f);
    const glm::vec3 rgb = (glm::vec3(above) * above.a + glm::vec3(below) * below.a * (1.0f - above.a)) / a;
    return glm::vec4(rgb, a);
}

// Samples the shape at pixel centres: in a picture 128 high, row 0 asks for y = 127.5. Values are
// clamped, so a shape may overshoot 0 to 1.
engine::Image Draw(int width, int height, const Shape& shape) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Image rows run top to bottom; shapes are drawn y up.
            const glm::vec4 c = glm::clamp(shape(glm::vec2(x + 0.5f, height - y - 0.5f)), 0.0f, 1.0f);
            uint8_t* px = image.At(x, y);
            for (int i = 0; i < 4; ++i) px[i] = static_cast<uint8_t>(std::lround(c[i] * 255.0f));
        }
    return image;
}

engine::SpritePtr Rounded(int radius) {
    static std::map<int, engine::SpritePtr> cache;
    return Cached<int>(cache, radius, [radius] {
        // Radius 28 gives a 60 pixel square with a border of 30, so the corners keep their shape
        // when stretched; the outermost pixel is left for the soft edge.
        const int size = 2 * radius + 4;
        const float half = size * 0.5f;
        engine::Image image = Draw(size, size, [&](glm::vec2 p) {
            return White(Coverage(RoundedBox(p - half, glm::vec2(half - 1.0f), static_cast<float>(radius))));
        });
        return MakeSprite(std::move(image), "Rounded" + std::to_string(radius), static_cast<float>(radius + 2));
    });
}

engine::SpritePtr SoftShadow(int radius, int blur) {
    static std::map<std::pair<int, int>, engine::SpritePtr> cache;
    return Cached<std::pair<int, int>>(cache, {radius, blur}, [radius, blur] {
        const int size = 2 * (radius + blur) + 4;
        const float half = size * 0.5f;
        engine::Image image = Draw(size, size, [&](glm::vec2 p) {
            const float d = RoundedBox(p - half, glm::vec2(half - 2.0f - blur), static_cast<float>(radius));
            // Fades over twice the blur, centred on the box's edge: 1 at a blur's distance inside,
            // 0.5 on the edge, 0 at a blur's distance outside. The next line eases both ends.
            const float t = std::clamp(0.5f - d / (2.0f * blur), 0.0f, 1.0f);
            return White(t * t * (3.0f - 2.0f * t));
        });
        return MakeSprite(std::move(image), "Shadow" + std::to_string(radius), static_cast<float>(radius + blur + 2));
    });
}

engine::SpritePtr Disc() {
    static engine::SpritePtr disc = MakeSprite(Draw(IconSize, IconSize, [](glm::vec2 p) {
        // One pixel short of the picture's edge, so the soft rim is not cut off.
        return White(Coverage(glm::length(p - IconSize * 0.5f) - (IconSize * 0.5f - 1.0f)));
    }), "Disc");
    return disc;
}

engine::SpritePtr VerticalGradient(engine::Color top, engine::Color bottom) {
    constexpr int height = 256;
    // Not cached: each call makes a new texture. Four columns suffice, as a row has a single
    // colour.
    return MakeSprite(Draw(4, height, [&](glm::vec2 p) { return glm::mix(bottom, top, p.y / height); }), "Gradient");
}

engine::SpritePtr IconSprite(Icon icon) {
    static std::map<Icon, engine::SpritePtr> cache;
    return Cached<Icon>(cache, icon, [icon] {
        return MakeSprite(Draw(IconSize, IconSize, [icon](glm::vec2 p) { return DrawIcon(icon, p); }),
                          "Icon" + std::to_string(static_cast<int>(icon)));
    });
}

}  // namespace quobble::UiArt
