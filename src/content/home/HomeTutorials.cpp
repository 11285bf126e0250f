#include "content/home/HomeTutorials.h"

#include "content/ui/TutorialContent.h"
#include "content/ui/UiBuilder.h"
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
    // Play lies at the bottom of the screen: the hand points down at its top edge from above,
    // turned over, instead of hanging below it off the screen.
    if (auto* play = board.playButton.Get()) {
        engine::ui::RectTransform& tip =
            UiBuilder::Node("FingerPoint", play->transform(), UiBuilder::Top, {40, -10}, {0, 0});
        tip.transform().SetLocalScale({1.0f, -1.0f, 1.0f});
        playFinger.fingerRoot = &tip.gameObject();
    }
    playFinger.fingerTemplate = engine::Resources::Load(TutorialTemplates::Finger);
}

}  // namespace quobble
