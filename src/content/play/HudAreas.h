#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace quobble {

// Where the play scene's HUD lies over the field, in world units with the camera at rest (the
// 1080 x 1920 canvas maps 100 reference pixels to one unit, its bottom-left corner at -5.4, -8.6).
// Level sets keep their obstacles, ending and ball start out of every area, and the ball must never
// come to rest under a button: a press meant for it would press the button.
struct HudArea {
    const char* name;
    glm::vec2 min;
    glm::vec2 max;
    bool button;  // takes presses
};

const std::vector<HudArea>& HudAreas();

}  // namespace quobble
