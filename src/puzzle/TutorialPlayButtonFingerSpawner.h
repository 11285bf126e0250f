#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
struct Template;
}

namespace quobble {

class PieceGenerator;

// For players who have won at most one level: a finger points at Play once no earned piece is
// left unplaced.
class TutorialPlayButtonFingerSpawner : public engine::Component {
public:
    static constexpr int MIN_LEVEL_REQUIRED = 1;

    engine::Ref<engine::GameObject> fingerRoot;  // at the Play button
    const engine::Template* fingerTemplate = nullptr;
    engine::Ref<PieceGenerator> pieceGenerator;

    void Start() override;
    void UpdatedPlacedPieces();

    engine::GameObject* Finger() const { return finger.Get(); }

private:
    // One finger: later refreshes keep it instead of stacking copies on the button.
    engine::Ref<engine::GameObject> finger;
};

}  // namespace quobble
