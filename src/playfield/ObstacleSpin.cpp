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
