#pragma once
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace quobble::art {

// Board pictures: portrait, the size of the phone screen they fill as the play field's
// background; the board shows their middle half.
inline constexpr int kPictureWidth = 1080;
inline constexpr int kPictureHeight = 1920;

struct Landscape {
    std::string name;  // file name without .png
    engine::Image (*paint)();
};

const std::vector<Landscape>& Landscapes();

}  // namespace quobble::art
