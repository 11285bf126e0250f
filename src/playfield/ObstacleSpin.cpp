/*
 * Drives a body's angular velocity from game events: a loaded level set starts the spin, and the
 * next round or a completed level stops it. A pause sets the speed aside and resuming puts it
 * back.
 */
#include "playfield/ObstacleSpin.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "modes/GameModeBase.h"
#include "playfield/LevelManager.h"

namespace quobble {

void ObstacleSpin::Awake() {
    LevelManager::OnLevelFinishedLoading.Add(this, &ObstacleSpin::StartSpinning);
    GameModeBase::OnNextRound.Add(this, &ObstacleSpin::StopSpinning);
    GameModeBase::OnLevelCompleted.Add(this, &ObstacleSpin::StopSpinning);
}

void ObstacleSpin::Start() { GameModeBase::ListenToPause(this, &ObstacleSpin::OnPause); }

void ObstacleSpin::OnPause(bool pause) {
    auto* body = GetComponent<engine::Rigidbody2D>();
    if (!body) return;
    // Saves the actual speed instead of degreesPerSecond, so an obstacle already stopped between
    // rounds stays stopped after the pause: 90 comes back as 90, 0 as 0.
    if (pause) _pausedSpin = body->angularVelocity();
    body->SetAngularVelocity(pause ? 0.0f : _pausedSpin);
}

void ObstacleSpin::StartSpinning() {
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetAngularVelocity(degreesPerSecond);
    else
        engine::LogError("ObstacleSpin: a spinning obstacle needs a kinematic Rigidbody2D");
}

void ObstacleSpin::StopSpinning() {
    if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetAngularVelocity(0.0f);
}

}  // namespace quobble
