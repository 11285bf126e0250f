#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

constexpr float kPi = 3.14159265358979f;

// Maps a point of the rectangle to the sprite's texture coordinates.
struct UvMap {
    Rect r;
    glm::vec4 uv;  // x0, y0, x1, y1
    glm::vec2 operator()(glm::vec2 p) const {
        const glm::vec2 t = (p - r.min()) / glm::max(r.size(), glm::vec2(1e-6f));
        return {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y};
    }
};

// Where a ray from the centre at a clockwise angle from straight up leaves the rectangle.
glm::vec2 EdgePoint(const Rect& r, float angle) {
    const glm::vec2 c = r.center(), half = r.size() * 0.5f;
    const glm::vec2 d(std::sin(angle), std::cos(angle));
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

// A clockwise sweep from straight up over `amount` of the full turn, as a fan from the centre.
void RadialFill(DrawList& list, const Rect& r, const UvMap& map, Color color, float amount, bool clockwise) {
    const glm::vec2 c = r.center();
    const auto mirror = [&](glm::vec2 p) { return clockwise ? p : glm::vec2(2 * c.x - p.x, p.y); };
    const float end = amount * 2 * kPi;
    // The start, every corner the sweep passes, and the end.
    std::vector<float> angles{0};
    const glm::vec2 half = r.size() * 0.5f;
    const float cornerAngles[4] = {std::atan2(half.x, half.y), kPi - std::atan2(half.x, half.y),
                                   kPi + std::atan2(half.x, half.y), 2 * kPi - std::atan2(half.x, half.y)};
    for (float a : cornerAngles)
        if (a < end) angles.push_back(a);
    angles.push_back(end);
    const uint32_t centre = list.AddVertex({c, 0}, color, map(c));
    uint32_t previous = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        const glm::vec2 p = mirror(EdgePoint(r, angles[i]));
        const uint32_t v = list.AddVertex({p, 0}, color, map(p));
        if (i > 0) list.AddTriangle(centre, previous, v);
        previous = v;
    }
}

}  // namespace

void Image::Populate(DrawList& list) {
    const Color c = PopulateColor();
    if (c.a <= 0) return;
    Rect r = rectTransform().rect();
    glm::vec4 uv{0, 0, 1, 1};
    if (sprite) {
        const glm::vec4 s = sprite->uvRect();
        uv = {s.x, s.y, s.x + s.z, s.y + s.w};
    }
    if (preserveAspect && sprite && type != Type::Sliced) {
        const glm::vec2 size = sprite->sizeInPixels();
        if (size.x > 0 && size.y > 0 && r.width > 0 && r.height > 0) {
            const float scale = std::min(r.width / size.x, r.height / size.y);
            const glm::vec2 fitted = size * scale;
            r = {r.center().x - fitted.x * 0.5f, r.center().y - fitted.y * 0.5f, fitted.x, fitted.y};
        }
    }
    list.SetMaterial(drawMaterial(), sprite && sprite->texture ? sprite->texture.get() : nullptr);

    if (type == Type::Sliced && sprite && sprite->texture && sprite->border != glm::vec4(0)) {
        // Nine pieces: the corners keep their size (one texel per canvas unit at 100 pixels per
        // unit), the edges and the middle stretch; borders shrink together when the rectangle is
        // smaller than they are.
        const glm::vec2 texels(sprite->texture->width(), sprite->texture->height());
        const glm::vec4 b = sprite->border * (100.0f / sprite->pixelsPerUnit);
        float shrink = 1;
        if (b.x + b.z > r.width && b.x + b.z > 0) shrink = std::min(shrink, r.width / (b.x + b.z));
        if (b.y + b.w > r.height && b.y + b.w > 0) shrink = std::min(shrink, r.height / (b.y + b.w));
        const float xs[4] = {r.x, r.x + b.x * shrink, r.x + r.width - b.z * shrink, r.x + r.width};
        const float ys[4] = {r.y, r.y + b.y * shrink, r.y + r.height - b.w * shrink, r.y + r.height};
        const glm::vec4 tb = sprite->border / glm::vec4(texels, texels);
        const float us[4] = {uv.x, uv.x + tb.x, uv.z - tb.z, uv.z};
        const float vs[4] = {uv.y, uv.y + tb.y, uv.w - tb.w, uv.w};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                if (xs[col + 1] > xs[col] && ys[row + 1] > ys[row])
                    list.AddQuad({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, c, {us[col], vs[row], us[col + 1], vs[row + 1]});
        return;
    }
    if (type == Type::Filled) {
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0) return;
        const UvMap map{r, uv};
        if (fillMethod == FillMethod::Radial360 && amount < 1) {
            RadialFill(list, r, map, c, amount, fillClockwise);
            return;
        }
        if (fillMethod == FillMethod::Horizontal) r.width *= amount;
        if (fillMethod == FillMethod::Vertical) r.height *= amount;
        const glm::vec2 uvMax = map(r.max());
        list.AddQuad(r.min(), r.max(), c, {uv.x, uv.y, uvMax.x, uvMax.y});
        return;
    }
    list.AddQuad(r.min(), r.max(), c, uv);
}

}  // namespace engine::ui
