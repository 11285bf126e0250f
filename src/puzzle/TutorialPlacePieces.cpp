/*
 * Demonstrates the unplaced pieces one at a time on the trigger level. Start waits a frame, then
 * SetUp queues the loose pieces and subscribes NextPiece to the generator's refresh event.
 * NextPiece runs once directly and again after each refresh: it stops the previous finger loop,
 * flies in the front piece and starts a loop for it. Once nothing is left unplaced it unsubscribes
 * and destroys the finger.
 */
#include "puzzle/TutorialPlacePieces.h"

#include <algorithm>

#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "persistence/Storage.h"
#include "puzzle/DraggablePiece.h"
#include "puzzle/PieceGenerator.h"

namespace quobble {

void TutorialPlacePieces::Start() {
    const quobble::Storage& storage = Game::Storage();
    if (storage.ProgressStorage.CurrentLevel() != TRIGGER_LEVEL || storage.BoardsStorage.UnplacedPieces().empty()) return;
    StartRoutine(StartUp());
}

engine::Routine TutorialPlacePieces::StartUp() {
    // The board screen builds the jigsaw on its first frame.
    co_await engine::NextFrame();
    SetUp();
}

void TutorialPlacePieces::SetUp() {
    if (!pieceGenerator || !piecesParent) return;
    // Placed or already destroyed pieces stay out of the queue, which keeps the order of the
    // parent's children.
    for (engine::Transform* child : piecesParent->transform().children()) {
        auto* piece = child->gameObject().GetComponent<DraggablePiece>();
        if (!piece || piece->IsPlaced() || child->gameObject().isDestroyed()) continue;
        // Cancels its own fly-in: it waits far off until its turn.
        piece->StopAllRoutines();
        pieces.emplace_back(piece);
    }
    if (pieces.empty()) return;
    pieceGenerator->OnUpdatePlacedPieces.Add(this, &TutorialPlacePieces::NextPiece);
    if (fingerTemplate) {
        // Shares the pieces' parent, so FingerLoop can copy their local positions to the finger
        // unconverted.
        fingerInstance = &engine::Instantiate(*fingerTemplate, &piecesParent->transform());
        fingerInstance->SetActive(false);
    }
    NextPiece();
}

void TutorialPlacePieces::NextPiece() {
    // Only the finger's loop: a piece still in flight keeps flying.
    if (fingerLoop) StopRoutine(fingerLoop);
    fingerLoop = {};
    if (auto* finger = fingerInstance.Get()) finger->SetActive(false);
    if (!pieceGenerator || !pieceGenerator->HasUnplacedPiecesLeft()) {
        if (auto* generator = pieceGenerator.Get()) generator->OnUpdatePlacedPieces.Remove(this, &TutorialPlacePieces::NextPiece);
        if (auto* finger = fingerInstance.Get()) engine::Destroy(*finger);
        fingerInstance = {};
        return;
    }
    pieceGenerator->RequestHelp();
    // Pieces gone with a rebuilt board are passed over.
    while (!pieces.empty() && !pieces.front()) pieces.pop_front();
    if (pieces.empty()) return;
    DraggablePiece& piece = *pieces.front();
    // With firstPieceDelay 1 the first piece gets delay 1 and the finger waits 1 + 1 = 2; later
    // pieces get 0 and 1.
    const float delay = isFirstPiece ? static_cast<float>(firstPieceDelay) : 0.0f;
    StartRoutine(piece.InitialLerping({1000.0f, 1000.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, delay));
    fingerLoop = StartRoutine(FingerLoop(pieces.front(), delay + 1.0f));
    // Dropped once its demonstration starts; the finger loop holds its own reference.
    pieces.pop_front();
    isFirstPiece = false;
}

engine::Routine TutorialPlacePieces::FingerLoop(engine::Ref<DraggablePiece> piece, float firstWait) {
    co_await engine::Wait(firstWait);
    while (piece && fingerInstance) {
        engine::Transform& finger = fingerInstance->transform();
        const glm::vec3 end(piece->TargetPosition(), 0.0f);
        finger.SetLocalPosition(piece->transform().localPosition());
        fingerInstance->SetActive(true);
        co_await engine::Wait(0.5f);
        // Piece and finger are checked again after each suspension, as either may be gone by then.
        // The start point is read every frame, so the finger's path follows a piece that moves:
        // from x 0 to 8, time 0.25 puts it at 2.
        for (float time = 0.0f; time < 1.0f && piece && fingerInstance; time += engine::Time::deltaTime) {
            const glm::vec3 from = piece->transform().localPosition();
            fingerInstance->transform().SetLocalPosition(from + (end - from) * std::clamp(time, 0.0f, 1.0f));
            co_await engine::NextFrame();
        }
        co_await engine::Wait(0.5f);
    }
}

}  // namespace quobble
