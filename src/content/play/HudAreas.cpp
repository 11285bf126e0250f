#include "content/play/HudAreas.h"

namespace quobble {

// Measured from the widgets the play UI, the mode HUDs and the combo and skill templates build
// (a scenario test keeps each widget inside its area).
const std::vector<HudArea>& HudAreas() {
    static const std::vector<HudArea> areas = {
        // The round counter or round title, and below it the lives, the clock, the stars or the
        // Versus countdown.
        {"top panel", {-2.5f, 6.8f}, {2.5f, 10.15f}, false},
        {"home button", {-4.95f, 8.65f}, {-3.45f, 10.15f}, true},
        {"restart button", {3.45f, 8.65f}, {4.95f, 10.15f}, true},
        {"combo panel", {-5.0f, 5.45f}, {-1.8f, 7.35f}, false},
        {"skill button", {-5.0f, -8.0f}, {-3.2f, -6.2f}, true},
        {"reset button", {3.2f, -8.0f}, {5.0f, -6.2f}, true},
    };
    return areas;
}

}  // namespace quobble
