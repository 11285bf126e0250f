#include "ui/RetryTextUI.h"

#include <glm/geometric.hpp>

#include "core/GameSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "modes/GameModeBase.h"
#include "modes/MultiplayerPlayer.h"
#include "playfield/Controls.h"
#include "playfield/PlayerController.h"

namespace quobble {

void RetryTextUI::Awake() {
    GameModeBase::OnPlayerReset.Add(this, &RetryTextUI::DisableText);
    GameModeBase::OnNextRound.Add(this, &RetryTextUI::DisableText);
    GameModeBase::OnLevelCompleted.Add(this, &RetryTextUI::DisableText);
    GameModeBase::OnPlayerHitEnd.Add(this, &RetryTextUI::DisableText);
    Controls::OnReset.Add(this, &RetryTextUI::DisableText);
}

void RetryTextUI::Start() {
    // The controls renew OnLaunch at their creation; by the first frame every object of the scene
    // has been created, whatever the order of creation.
    Controls::OnLaunch.Add(this, &RetryTextUI::LaunchedBall);
    if (!gameSystem) gameSystem = engine::FindObjectOfType<GameSystem>();
}

void RetryTextUI::Update() {
    // A ball held by a pause is not stuck.
    if (isEnabled || !isBallThrown || GameModeBase::IsGamePaused()) return;
    GameSystem* system = gameSystem.Get();
    engine::Rigidbody2D* ball = system ? system->PlayerInstance.Get() : nullptr;
    if (!ball) {
        engine::LogError("Player is null");
        return;
    }
    // A ball being pulled into the ending is not stuck, however slowly it goes.
    if (glm::length(ball->velocity()) > 1.0f || InEnding(*ball)) {
        framesInLowSpeed = 0;
        return;
    }
    if (++framesInLowSpeed >= FramesToShow) EnableText();
}

bool RetryTextUI::InEnding(const engine::Rigidbody2D& ball) {
    if (const auto* player = ball.GetComponent<PlayerController>()) return player->hasHitEnd;
    if (const auto* versus = ball.GetComponent<MultiplayerPlayer>()) return versus->hasHitEnd;
    return false;
}

void RetryTextUI::LaunchedBall(glm::vec2 /*force*/) { isBallThrown = true; }

void RetryTextUI::EnableText() {
    if (auto* text = retryText.Get()) text->SetActive(true);
    isEnabled = true;
}

void RetryTextUI::DisableText() {
    framesInLowSpeed = 0;
    isEnabled = false;
    isBallThrown = false;
    if (auto* text = retryText.Get()) text->SetActive(false);
}

}  // namespace quobble
