#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "engine/image/Image.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace quobble::UiArt {

// Pictures drawn in code, white unless said otherwise so that an Image's colour tints them.
// The shapes and icons are made once and shared.

// A picture of `shape`, which answers straight RGBA (clamped to 0..1) for each pixel's centre in
// pixels, y up from the bottom-left corner.
using Shape = std::function<glm::vec4(glm::vec2)>;
engine::Image Draw(int width, int height, const Shape& shape);
// Straight-alpha colour `above` laid over `below`.
glm::vec4 Over(glm::vec4 below, glm::vec4 above);

// A rounded rectangle, nine-sliced so that any size keeps corners of this radius.
engine::SpritePtr Rounded(int radius);
// A soft drop shadow for a rounded rectangle of this radius, nine-sliced; it spreads `blur`
// pixels beyond the rectangle's edge.
engine::SpritePtr SoftShadow(int radius, int blur);
// A filled disc.
engine::SpritePtr Disc();
// A vertical gradient between two colours, top to bottom; stretch it over any rectangle.
engine::SpritePtr VerticalGradient(engine::Color top, engine::Color bottom);

enum class Icon { Close, Home, Restart, Undo, Coin, Ball, Finger };
// A 128 x 128 icon; the coin, the ball and the finger carry their own colours. The finger points
// up, its tip at FingerTip (a fraction of the icon from its centre).
engine::SpritePtr IconSprite(Icon icon);
inline constexpr glm::vec2 FingerTip{0.0f, 0.4f};

}  // namespace quobble::UiArt
