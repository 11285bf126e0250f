#pragma once
#include <vector>

#include "Sprites.h"

namespace quobble::art {

// The web app's home-screen icons (icon-192, icon-512): the middle of a board picture with the
// ball in front, full bleed so that the launcher may cut any shape from it.
std::vector<NamedImage> AppIcons();

}  // namespace quobble::art
