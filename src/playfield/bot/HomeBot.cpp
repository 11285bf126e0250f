/*
 * Works through the home screen one action at a time, when no pause, load or animation holds it
 * back. Between Install and Uninstall the engine runs ProcessInput, which applies the general
 * waits; Act then takes the first thing to do in a fixed order: pop-ups, pieces, Play. Actions go
 * out as pointer input through BotInput, except that a rating pop-up without a close button is
 * closed directly. The last-board message stops the bot for the rest of its life, as nothing
 * clears gameCompleted_.
 */
#include "playfield/bot/HomeBot.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "playfield/bot/BotInput.h"
#include "puzzle/Board.h"
#include "puzzle/DraggablePiece.h"
#include "puzzle/PieceGenerator.h"
#include "services/ConsentPopup.h"
#include "ui/LoadingScreen.h"
#include "ui/Message_Screen.h"
#include "ui/RatePopup.h"

namespace quobble {

namespace {

constexpr int PauseFrames = 20;
// A press on Play starts a load; the scene goes within this many frames or the press was lost.
constexpr int PlayRetryFrames = 600;

// A pop-up is on screen exactly while it takes the touches.
template <class T>
T* OpenPopup() {
    for (T* popup : engine::FindObjectsOfType<T>())
        if (const auto* group = popup->template GetComponent<engine::ui::CanvasGroup>(); group && group->blocksRaycasts)
            return popup;
    return nullptr;
}

// False for an unset reference, and for a button that is inactive itself or through a parent.
bool Shown(const engine::Ref<engine::ui::Button>& button) { return button && button->gameObject().activeInHierarchy(); }

// The fly-in is over once the piece idles.
bool AtRest(const DraggablePiece& piece) {
    const engine::Animation* idle = piece.idleAnimation.Get();
    // A piece without an idle animation counts as at rest; otherwise the bot would wait for it
    // forever.
    return !idle || idle->isPlaying();
}

}  // namespace

// The engine was handed a plain pointer to this object, so it has to be taken back before the
// object goes.
HomeBot::~HomeBot() { Uninstall(); }

void HomeBot::Install() {
    if (installed_) return;
    installed_ = true;
    engine::Engine::Instance().AddSystem(this);
}

void HomeBot::Uninstall() {
    if (!installed_) return;
    installed_ = false;
    engine::Engine::Instance().RemoveSystem(this);
}

void HomeBot::ProcessInput() {
    if (engine::SceneManager::GetActiveScene().buildIndex() != HomeSceneIndex) {
        playPressedFrame_ = -1;  // the next visit of the home screen presses Play anew
        return;
    }
    if (gameCompleted_) return;
    if (const LoadingScreen* loading = LoadingScreen::instance.Get(); loading && !loading->canLoadLevel) return;
    if (pause_ > 0) {
        --pause_;
        return;
    }
    // Only an action starts the pause, which then uses up the next 20 calls; when there was
    // nothing to do, Act is tried again on the very next call.
    if (Act()) pause_ = PauseFrames;
}

bool HomeBot::Act() {
    if (ConsentPopup* consent = OpenPopup<ConsentPopup>()) {
        // Decline is tapped for as long as it shows, and confirm only when it does not. It is one
        // tap per step, so answering can take several.
        BotInput::Tap(Shown(consent->DeclineAllButton) ? consent->DeclineAllButton->gameObject()
                                                       : consent->ConfirmButton->gameObject());
        return true;
    }
    if (RatePopup* rate = OpenPopup<RatePopup>()) {
        if (engine::Transform* close = rate->transform().Find("Panel/CloseButton"))
            BotInput::Tap(close->gameObject());
        else
            rate->Close();
        return true;
    }
    if (OpenPopup<Message_Screen>()) {
        engine::LogInfo("Autoplay: the last board is complete, there is nothing left to play");
        gameCompleted_ = true;
        return true;
    }

    const Board* board = engine::FindObjectOfType<Board>();
    const PieceGenerator* generator = board ? board->pieceGenerator.Get() : nullptr;
    if (!generator) return false;
    // A running board change holds back both pieces and Play, but not the pop-ups handled above.
    if (const engine::Animation* change = board->changeBoardAnimation.Get(); change && change->isPlaying()) return false;
    bool waiting = false;
    // Drags the first resting piece and leaves the others to later steps. Pieces still flying in
    // set `waiting`, which keeps Play from being pressed before they are placed.
    for (const auto& piece : generator->UnplacedDraggablePieces()) {
        if (!piece || !piece->IsDraggable()) continue;
        if (!AtRest(*piece)) {
            waiting = true;
            continue;
        }
        DragToCell(*piece);
        return true;
    }
    if (waiting || !Shown(board->playButton)) return false;
    // After a press at frame 1000, Play is not tapped again before frame 1600. A value of -1 means
    // no press during this visit.
    if (playPressedFrame_ >= 0 && engine::Time::frameCount - playPressedFrame_ < PlayRetryFrames) return false;
    playPressedFrame_ = engine::Time::frameCount;
    BotInput::Tap(board->playButton->gameObject());
    return true;
}

void HomeBot::DragToCell(const DraggablePiece& piece) {
    const engine::Camera* camera = engine::Camera::main();
    const engine::Transform* parent = piece.transform().parent();
    // The target position is in the parent's space, so without a parent there is no cell to aim
    // at. Act still counts the step as taken, and the pause follows.
    if (!camera || !parent) return;
    // A held piece rides above the finger, so the finger lets go that far below the cell.
    const glm::vec3 cell = parent->TransformPoint({piece.TargetPosition(), 0.0f});
    const glm::vec3 release = cell - glm::vec3(DraggablePiece::draggingOffset, 0.0f);
    const glm::vec2 from(camera->WorldToScreenPoint(piece.transform().position()));
    const glm::vec2 to(camera->WorldToScreenPoint(release));
    BotInput::DragBy(from, to - from);
    // DragBy has dispatched the whole drag by now, so IsPlaced shows its outcome. A piece that did
    // not land is not counted, and a later step can drag it again.
    if (piece.IsPlaced()) ++piecesPlaced_;
}

}  // namespace quobble
