#pragma once
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
struct Template;
}

namespace quobble {

class DraggablePiece;
class PieceGenerator;

// After the very first win: the earned pieces come in one at a time, each with a hint in its cell
// and a finger that drags from the piece to the cell again and again until the piece is placed.
class TutorialPlacePieces : public engine::Component {
public:
    static constexpr int TRIGGER_LEVEL = 1;

    engine::Ref<PieceGenerator> pieceGenerator;
    engine::Ref<engine::GameObject> piecesParent;  // the parent the generator fills
    const engine::Template* fingerTemplate = nullptr;
    int firstPieceDelay = 1;

    void Start() override;
    // Demonstrates the next piece; the generator calls it after every refresh.
    void NextPiece();

    bool IsRunning() const { return static_cast<bool>(fingerInstance); }
    engine::GameObject* Finger() const { return fingerInstance.Get(); }

private:
    engine::Routine StartUp();
    void SetUp();
    engine::Routine FingerLoop(engine::Ref<DraggablePiece> piece, float firstWait);

    std::deque<engine::Ref<DraggablePiece>> pieces;
    engine::Ref<engine::GameObject> fingerInstance;
    engine::RoutineHandle fingerLoop{};
    bool isFirstPiece = true;
};

}  // namespace quobble
