#pragma once
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace quobble {

// The look of one board's location: the board picture, which is also the play field's
// background, and the colours and textures of the play field. Pictures and textures are named by
// their path under the assets folder ("boards/sunny_bay.png"); an empty texture name means a
// plain colour.
struct LocationArtData {
    std::string LocationName;
    std::string Texture;
    glm::vec2 BoardTextureOffset{0.0f};  // where the board's half-height window starts in the picture
    glm::vec4 SkyColor{1.0f};
    glm::vec4 WallsColor{1.0f};
    glm::vec4 ObstaclesColor{1.0f};
    std::string WallsTexture;
    std::string ObstaclesTexture;
    std::string Extras;                  // carried, not read
    std::string SunName;                 // the sprite "Suns/<SunName>", assets/suns/<SunName>.png
    glm::vec3 SunPos{0.0f};
    float SunScale = 1.0f;               // carried, not read
};

// One location per board, addressed by the board index.
struct ArtData {
    std::vector<LocationArtData> Locations;
    // The content folder's assets root, where the pictures named above are; empty: the game's
    // own assets folder.
    std::filesystem::path AssetsRoot;

    // A picture named by a location ("boards/sunny_bay.png") as the path to load; empty stays empty.
    std::string PicturePath(const std::string& picture) const {
        if (picture.empty() || AssetsRoot.empty()) return picture;
        return (AssetsRoot / picture).string();
    }
};

}  // namespace quobble
