#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "persistence/PuzzlePieceIndex.h"
#include "ui/BasePopup.h"

namespace engine::ui {
class Button;
}

namespace quobble {

class JigsawPieceImage;
class SoundsController;

// The end-of-level pop-up: "YOU WIN" or "YOU LOSE", then the coins earned in the level counted up
// in half a second. A won level shows the jigsaw pieces it paid beside the coins; a lost one also
// offers to play the same level again.
class ResultScreen : public BasePopup {
public:
    engine::Ref<SoundsController> soundsController;  // unset: the scene's; none: the count-up runs silent
    engine::Ref<engine::ui::Button> RetryButton;     // shown on a lost level; may be absent
    // Slots for the pieces just earned, in the order they were given; unused slots are hidden,
    // and `piecesRow` with them when there are none.
    std::vector<engine::Ref<JigsawPieceImage>> pieceImages;
    engine::Ref<engine::GameObject> piecesRow;
    // A won level gives its goal's burst and sound this long before the pop-up opens, and waits
    // for a challenge star still flying into its slot.
    float winOpenDelay = 0.0f;

    void ShowResult(bool win);
    void Setup();
    void SetReward();
    void OnClick() override;
    // Plays the level again through the loading screen; a lost level pays nothing.
    void OnClickRetry();

    // Subscribes to the level result, which the play scene's set-up renews on its first frame.
    void Start() override;
    int StartOrder() const override { return 10; }

    int startingCoins() const { return _startingCoins; }
    int finalReward() const { return _finalReward; }
    bool result() const { return _result; }
    // The pieces the level paid: those unplaced now that were not when the level began.
    const std::vector<PuzzlePieceIndex>& earnedPieces() const { return _earnedPieces; }

private:
    engine::Routine OpenAfterTheGoal();
    void Reveal();
    engine::Routine Process();
    void PlayCoinSound(bool play);
    void ShowPieces();

    int _startingCoins = 0;
    int _finalReward = 0;
    bool _result = false;
    std::size_t _unplacedAtStart = 0;
    std::vector<PuzzlePieceIndex> _earnedPieces;
};

}  // namespace quobble
