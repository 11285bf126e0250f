/*
 * Makes two app icons from one painted landscape. AppIcons paints the picture once, then for each
 * size shrinks its middle square to RGBA and draws a ball over it. The ball's measures are
 * fractions of the icon's width, so both sizes show the same design.
 */
#include "Icons.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Landscapes.h"

namespace quobble::art {
namespace {

// The square of `source` around its middle, box-filtered down to size x size.
engine::Image MiddleSquare(const engine::Image& source, int size) {
    const int side = std::min(source.width, source.height);
    const int x0 = (source.width - side) / 2, y0 = (source.height - side) / 2;
    engine::Image icon{size, size, std::vector<uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Integer bounds let neighbouring boxes meet without gap or overlap: 1080 source
            // pixels into 192 give 0 to 5, then 5 to 11. The max keeps one source pixel in the box
            // when the icon is larger than the source square, so the average never divides by
            // zero.
            const int sx0 = x0 + x * side / size, sx1 = std::max(sx0 + 1, x0 + (x + 1) * side / size);
            const int sy0 = y0 + y * side / size, sy1 = std::max(sy0 + 1, y0 + (y + 1) * side / size);
            icon.At(x, y)[3] = 255;  // an opaque source has no alpha to average
            for (int c = 0; c < source.channels; ++c) {
                unsigned sum = 0;
                for (int sy = sy0; sy < sy1; ++sy)
                    for (int sx = sx0; sx < sx1; ++sx) sum += source.At(sx, sy)[c];
                icon.At(x, y)[c] = static_cast<uint8_t>(sum / static_cast<unsigned>((sx1 - sx0) * (sy1 - sy0)));
            }
        }
    return icon;
}

// The ball: a light disc with a darker rim and a soft shadow below, antialiased.
void DrawBall(engine::Image& icon) {
    const float s = static_cast<float>(icon.width);
    const float cx = s * 0.5f, cy = s * 0.5f, r = s * 0.2f;
    const auto blend = [](uint8_t* p, const float colour[3], float a) {
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::lround(p[c] * (1 - a) + colour[c] * a));
    };
    const float shadow[3] = {20, 24, 40}, rim[3] = {40, 52, 96}, ball[3] = {255, 214, 74}, shine[3] = {255, 250, 230};
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            uint8_t* p = icon.At(x, y);
            const float px = x + 0.5f, py = y + 0.5f;
            const float ds = std::hypot(px - cx, py - (cy + r * 0.25f)) - r * 1.08f;
            // The shadow fades inward from its own edge and reaches its full 0.45 at 0.3 r inside
            // it. It is blended first, so the ball hides all but the part that sticks out.
            blend(p, shadow, std::clamp(-ds / (r * 0.3f), 0.0f, 1.0f) * 0.45f);
            const float d = std::hypot(px - cx, py - cy);
            blend(p, rim, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
            // Covers the rim's disc out to 0.9 r, which leaves a ring 0.1 r wide, about 4 pixels
            // at size 192.
            blend(p, ball, std::clamp(r * 0.9f - d + 0.5f, 0.0f, 1.0f));
            const float dh = std::hypot(px - (cx - r * 0.35f), py - (cy - r * 0.35f));
            blend(p, shine, std::clamp(r * 0.22f - dh + 0.5f, 0.0f, 1.0f) * 0.8f);
        }
}

}  // namespace

std::vector<NamedImage> AppIcons() {
    const auto& landscapes = Landscapes();
    const auto it = std::find_if(landscapes.begin(), landscapes.end(), [](const Landscape& l) { return l.name == "sunny_bay"; });
    // Falls back to the first landscape when the name is not found, so the list must not be empty.
    const engine::Image picture = (it != landscapes.end() ? *it : landscapes.front()).paint();
    std::vector<NamedImage> icons;
    for (const int size : {192, 512}) {
        engine::Image icon = MiddleSquare(picture, size);
        DrawBall(icon);
        icons.push_back({"icon-" + std::to_string(size), std::move(icon)});
    }
    return icons;
}

}  // namespace quobble::art
