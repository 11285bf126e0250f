#pragma once
#include "engine/render/Sprite.h"

namespace quobble::UiArt {

// Pictures drawn in code, white unless said otherwise so that an Image's colour tints them.
// Each is made once and shared.

// A rounded rectangle, nine-sliced so that any size keeps corners of this radius.
engine::SpritePtr Rounded(int radius);
// A soft drop shadow for a rounded rectangle of this radius, nine-sliced; it spreads `blur`
// pixels beyond the rectangle's edge.
engine::SpritePtr SoftShadow(int radius, int blur);
// A filled disc.
engine::SpritePtr Disc();
// A vertical gradient from white (top) to transparent white (bottom), for sheen on buttons.
engine::SpritePtr Sheen();

enum class Icon { Close, Home, Restart, Undo, Coin, Ball };
// A 128 x 128 icon; the coin and the ball carry their own colours.
engine::SpritePtr IconSprite(Icon icon);

}  // namespace quobble::UiArt
