#pragma once
#include "engine/core/Engine.h"

namespace quobble {

class DraggablePiece;

// The home screen's half of the autoplay bot, through the input a player uses: it answers the
// consent pop-up as a cautious player would (decline all, then confirm), dismisses the rating
// request, drags every earned piece into its cell once it has come to rest, and presses Play when
// Play unlocks. With the play half (AutoplayBot) installed too, the whole loop runs by itself.
class HomeBot : public engine::EngineSystem {
public:
    ~HomeBot() override;

    void Install();
    void Uninstall();

    // True once Play was refused with the last-board message: there is nothing left to play.
    bool gameCompleted() const { return gameCompleted_; }
    int piecesPlaced() const { return piecesPlaced_; }

    void ProcessInput() override;

private:
    // One step a frame at most, each followed by a short pause as a player's would be.
    bool Act();
    void DragToCell(const DraggablePiece& piece);

    bool installed_ = false;
    bool gameCompleted_ = false;
    int piecesPlaced_ = 0;
    int pause_ = 0;
    int64_t playPressedFrame_ = -1;
};

}  // namespace quobble
