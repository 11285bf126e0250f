#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace quobble {

// Where the earned pieces rest in the tray under the board: in a grid of equal slots that fills
// the tray, one piece per slot, each shown small enough that its whole outline, tabs and idle sway
// included, stays inside its slot; never larger than on the board.
struct TrayLayout {
    float scale = 1.0f;             // of the piece's size on the board
    std::vector<glm::vec2> points;  // slot centres, from the tray's centre, in creation order

    // `count` pieces in a tray of this half size; `pieceSpan` is the width a piece takes at board
    // size, outline and sway included (the same units as the tray).
    static TrayLayout Of(int count, glm::vec2 halfSize, float pieceSpan);
};

}  // namespace quobble
