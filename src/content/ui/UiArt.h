#pragma once
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace quobble::UiArt {

// Pictures drawn in code, white unless said otherwise so that an Image's colour tints them.
// The shapes and icons are made once and shared.

// A rounded rectangle, nine-sliced so that any size keeps corners of this radius.
engine::SpritePtr Rounded(int radius);
// A soft drop shadow for a rounded rectangle of this radius, nine-sliced; it spreads `blur`
// pixels beyond the rectangle's edge.
engine::SpritePtr SoftShadow(int radius, int blur);
// A filled disc.
engine::SpritePtr Disc();
// A vertical gradient between two colours, top to bottom; stretch it over any rectangle.
engine::SpritePtr VerticalGradient(engine::Color top, engine::Color bottom);

enum class Icon { Close, Home, Restart, Undo, Coin, Ball };
// A 128 x 128 icon; the coin and the ball carry their own colours.
engine::SpritePtr IconSprite(Icon icon);

}  // namespace quobble::UiArt
