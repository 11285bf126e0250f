#pragma once

namespace engine::ui {
class RectTransform;
}

namespace quobble {

class Board;

// The jigsaw's tutorials on the board screen: the first earned pieces one at a time with a
// guiding finger, and a finger on Play once nothing is left to place.
void AddPuzzleTutorials(Board& board, engine::ui::RectTransform& screen);

}  // namespace quobble
