/*
 * Keeps the picture as float colours and turns them into bytes only in ToImage, so values pushed
 * past 1 along the way are clipped once, at the end. The shape painters work out how much of each
 * pixel they cover, scale that by their opacity and pass it to Blend, which drops whatever falls
 * outside the picture. Sky and Glow write to pixels_ directly and so keep their own loops inside
 * it. Calls take effect in order, and Sky overwrites every pixel, so it has to come first.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace quobble::art {
namespace {
// Rounds rather than truncates: 0.5 becomes 127.5, then 128. The clamp has to come before the
// cast, since a glow can leave a channel at 1.2, which would scale to 306 and not fit a byte.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Signed distance-ish edge function of a triangle side, for coverage.
float Edge(float ax, float ay, float bx, float by, float px, float py) {
    const float dx = bx - ax, dy = by - ay;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Dividing by the length gives a distance in pixels, which Triangle needs for its half-pixel
    // edge ramp. A side of no length yields 0 instead of dividing by zero.
    return ((px - ax) * dy - (py - ay) * dx) / (length > 0 ? length : 1.0f);
}
}  // namespace

Canvas::Canvas(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

void Canvas::Blend(int x, int y, Colour colour, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0.0f) return;
    Colour& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    p += (colour - p) * std::min(alpha, 1.0f);
}

void Canvas::Sky(const std::vector<Colour>& stops) {
    for (int y = 0; y < height_; ++y) {
        const float t = static_cast<float>(y) / (height_ - 1) * (stops.size() - 1);
        // On the last row t reaches the last stop; the cap then holds i one lower, so that i + 1
        // stays valid and the fraction is 1. This takes at least two stops.
        const std::size_t i = std::min(static_cast<std::size_t>(t), stops.size() - 2);
        const Colour c = stops[i] + (stops[i + 1] - stops[i]) * (t - i);
        for (int x = 0; x < width_; ++x) pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
    }
}

void Canvas::Ground(const std::function<float(float)>& surface, Colour top, Colour bottom, float opacity) {
    std::vector<float> line(width_);
    float highest = static_cast<float>(height_);
    for (int x = 0; x < width_; ++x) highest = std::min(highest, line[x] = surface(x + 0.5f));
    const float span = std::max(1.0f, height_ - highest);
    for (int x = 0; x < width_; ++x) {
        // Starts a row above the line. With the line at 10.3, row 9 gets no coverage, row 10 gets
        // 0.7 and row 11 is full.
        for (int y = std::max(0, static_cast<int>(line[x]) - 1); y < height_; ++y) {
            const float coverage = std::clamp(y + 1.0f - line[x], 0.0f, 1.0f);
            Blend(x, y, top + (bottom - top) * ((y - highest) / span), coverage * opacity);
        }
    }
}

void Canvas::Disc(float cx, float cy, float radius, Colour colour, float opacity) {
    for (int y = static_cast<int>(cy - radius - 1); y <= cy + radius + 1; ++y)
        for (int x = static_cast<int>(cx - radius - 1); x <= cx + radius + 1; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // A ramp one pixel wide, centred on the rim: at radius 10, a pixel centre 9.5 away is
            // full, 10 away is half and 10.5 away is empty.
            Blend(x, y, colour, std::clamp(radius - d + 0.5f, 0.0f, 1.0f) * opacity);
        }
}

void Canvas::Glow(float cx, float cy, float radius, Colour colour, float strength) {
    for (int y = std::max(0, static_cast<int>(cy - radius)); y < std::min<float>(height_, cy + radius); ++y)
        for (int x = std::max(0, static_cast<int>(cx - radius)); x < std::min<float>(width_, cx + radius); ++x) {
            const float t = 1.0f - std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            // Squaring t makes the halo fall off fast: halfway out, a quarter of the strength is
            // added.
            if (t > 0) pixels_[static_cast<std::size_t>(y) * width_ + x] += colour * (strength * t * t);
        }
}

void Canvas::Rect(float x0, float y0, float x1, float y1, Colour colour, float opacity) {
    for (int y = static_cast<int>(y0); y < y1; ++y)
        for (int x = static_cast<int>(x0); x < x1; ++x) {
            // The overlap in x times the overlap in y: from x0 = 2.25 to x1 = 4.5, columns 2, 3
            // and 4 get 0.75, 1 and 0.5.
            const float cover = std::clamp(std::min(x + 1.0f, x1) - std::max<float>(x, x0), 0.0f, 1.0f) *
                                std::clamp(std::min(y + 1.0f, y1) - std::max<float>(y, y0), 0.0f, 1.0f);
            Blend(x, y, colour, cover * opacity);
        }
}

void Canvas::Triangle(float ax, float ay, float bx, float by, float cx, float cy, Colour colour, float opacity) {
    // Wind the corners one way so that the inside is where every edge function is positive.
    if ((bx - ax) * (cy - ay) - (by - ay) * (cx - ax) > 0) std::swap(bx, cx), std::swap(by, cy);
    const int x0 = static_cast<int>(std::min({ax, bx, cx})) - 1, x1 = static_cast<int>(std::max({ax, bx, cx})) + 1;
    const int y0 = static_cast<int>(std::min({ay, by, cy})) - 1, y1 = static_cast<int>(std::max({ay, by, cy})) + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float inside = std::min({Edge(ax, ay, bx, by, px, py), Edge(bx, by, cx, cy, px, py),
                                           Edge(cx, cy, ax, ay, px, py)});
            Blend(x, y, colour, std::clamp(inside + 0.5f, 0.0f, 1.0f) * opacity);
        }
}

// Opaque: RGB, which the game keeps at three bytes a pixel.
engine::Image Canvas::ToImage() const {
    engine::Image image{width_, height_, std::vector<uint8_t>(pixels_.size() * 3), 3};
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        image.pixels[i * 3 + 0] = ToByte(pixels_[i].r);
        image.pixels[i * 3 + 1] = ToByte(pixels_[i].g);
        image.pixels[i * 3 + 2] = ToByte(pixels_[i].b);
    }
    return image;
}

engine::Image Sprite::ToImage() const {
    engine::Image image{size, size, std::vector<uint8_t>(pixels.size() * 4)};
    for (std::size_t i = 0; i < pixels.size(); ++i)
        for (int c = 0; c < 4; ++c) image.pixels[i * 4 + c] = ToByte(pixels[i][c]);
    return image;
}

}  // namespace quobble::art
