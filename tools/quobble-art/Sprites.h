#pragma once
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace quobble::art {

struct NamedImage {
    std::string name;  // file name without .png
    engine::Image image;
};

// Sun sprites with transparent surroundings, loaded by the play field as "Suns/<name>".
std::vector<NamedImage> Suns();
// Light grey tileable textures for the walls' and obstacles' materials, which tint them.
std::vector<NamedImage> Textures();

}  // namespace quobble::art
