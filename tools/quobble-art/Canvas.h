#pragma once
#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/image/Image.h"

namespace quobble::art {

using Colour = glm::vec3;  // linear 0..1 RGB

// A picture being painted: layers are painted back to front, each blended over what is there.
// Coordinates are pixels, y down from the top row.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Vertical gradient over the whole picture through evenly spaced colours.
    void Sky(const std::vector<Colour>& stops);
    // Fills below a skyline: every pixel whose row is below surface(x), with an antialiased edge;
    // the colour runs from `top` at the skyline's highest point to `bottom` at the last row.
    void Ground(const std::function<float(float x)>& surface, Colour top, Colour bottom, float opacity = 1.0f);
    void Disc(float cx, float cy, float radius, Colour colour, float opacity = 1.0f);
    // A soft additive halo, strongest at the centre and gone at `radius`.
    void Glow(float cx, float cy, float radius, Colour colour, float strength);
    void Rect(float x0, float y0, float x1, float y1, Colour colour, float opacity = 1.0f);
    // A filled triangle, antialiased.
    void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Colour colour, float opacity = 1.0f);

    engine::Image ToImage() const;

private:
    void Blend(int x, int y, Colour colour, float alpha);

    int width_;
    int height_;
    std::vector<Colour> pixels_;
};

// A sprite with transparency, painted the same way, for suns and tileable textures.
struct Sprite {
    int size;
    std::vector<glm::vec4> pixels;  // straight RGBA, 0..1

    explicit Sprite(int size) : size(size), pixels(static_cast<std::size_t>(size) * size, glm::vec4(0.0f)) {}
    glm::vec4& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * size + x]; }
    engine::Image ToImage() const;
};

}  // namespace quobble::art
