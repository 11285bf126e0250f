/*
 * Listens to the generator's refreshes while the level is low enough, and creates a single finger
 * at the first refresh that finds no unplaced piece.
 */
#include "puzzle/TutorialPlayButtonFingerSpawner.h"

#include "core/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "persistence/Storage.h"
#include "puzzle/PieceGenerator.h"

namespace quobble {

void TutorialPlayButtonFingerSpawner::Start() {
    if (Game::Storage().ProgressStorage.CurrentLevel() > MIN_LEVEL_REQUIRED || !pieceGenerator) return;
    pieceGenerator->OnUpdatePlacedPieces.Add(this, &TutorialPlayButtonFingerSpawner::UpdatedPlacedPieces);
}

void TutorialPlayButtonFingerSpawner::UpdatedPlacedPieces() {
    if (finger || !fingerTemplate || !pieceGenerator || pieceGenerator->HasUnplacedPiecesLeft()) return;
    // Without a fingerRoot the finger is created with no parent.
    finger = &engine::Instantiate(*fingerTemplate, fingerRoot ? &fingerRoot->transform() : nullptr);
}

}  // namespace quobble
