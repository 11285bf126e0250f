#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"

namespace engine {
class Animation;
class AudioSource;
}
namespace engine::ui {
class Button;
class RawImage;
class Text;
}  // namespace engine::ui

namespace quobble {

class PieceGenerator;

// The board screen: the current board's name and picture, its jigsaw, Play (locked while an
// earned piece is unplaced) and Help (a hint piece for a rewarded video while pieces are
// unplaced). A full board is first shown whole with its celebration, then plays "BoardOut",
// rebuilds for the next board, plays "BoardIn" and asks for a rating.
class Board : public engine::Component {
public:
    static constexpr const char* BoardOutClip = "BoardOut";
    static constexpr const char* BoardInClip = "BoardIn";

    engine::Ref<engine::ui::Text> header;
    engine::Ref<engine::ui::RawImage> backgroundImage;
    std::vector<engine::MaterialPtr> piecesMaterialSet;  // every material that shows the picture
    engine::Ref<engine::ui::Button> helpButton;
    engine::Ref<engine::ui::Button> playButton;        // with a text child
    engine::Ref<engine::ui::Button> playButtonLocked;  // with a text child
    engine::Ref<engine::AudioSource> unlockSound;      // played when Play unlocks
    engine::Ref<PieceGenerator> pieceGenerator;
    engine::Ref<engine::Animation> changeBoardAnimation;
    // The full board's moment: the sound, the effect (made over the jigsaw, it removes itself) and
    // how long the whole board stays before it goes.
    engine::Ref<engine::AudioSource> celebrationSound;
    const engine::Template* celebrationVfx = nullptr;
    float celebrationTime = 0.0f;
    // Help needs rewarded videos; a board without them keeps the button hidden.
    bool helpOffered = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Listens to the generator's refreshes: Play, Help and, once the saved board moved on, the change.
    void UpdateState();
    void OnClickHelpButton();
    void OnRewardedFinished();
    void ChangePlayButtonState(bool clickable);
    void UpdateBoardImage();
    engine::Routine ChangingBoard();

private:
    void SetupGenerator();
    void Celebrate();

    int boardIndex = 0;
    // Opening the screen is silent: the unlock sound is for the moment the last piece goes in.
    bool isInitialCall = true;
};

}  // namespace quobble
