#include "content/home/HomeTutorials.h"

#include "content/ui/TutorialContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "puzzle/Board.h"
#include "puzzle/PieceGenerator.h"
#include "puzzle/TutorialPlacePieces.h"
#include "puzzle/TutorialPlayButtonFingerSpawner.h"

namespace quobble {

void AddPuzzleTutorials(Board& board, engine::ui::RectTransform& screen) {
    PieceGenerator* generator = board.pieceGenerator.Get();
    if (!generator) return;
    engine::GameObject& tutorials = engine::GameObject::Create("PuzzleTutorials", &screen.transform());

    auto& placePieces = tutorials.AddComponent<TutorialPlacePieces>();
    placePieces.pieceGenerator = generator;
    if (auto* parent = generator->piecesParent.Get()) placePieces.piecesParent = &parent->gameObject();
    placePieces.fingerTemplate = engine::Resources::Load(TutorialTemplates::PieceFinger);

    auto& playFinger = tutorials.AddComponent<TutorialPlayButtonFingerSpawner>();
    playFinger.pieceGenerator = generator;
    if (auto* play = board.playButton.Get()) playFinger.fingerRoot = &play->gameObject();
    playFinger.fingerTemplate = engine::Resources::Load(TutorialTemplates::Finger);
}

}  // namespace quobble
