/*
 * Carries the ball through a shot: Spawn puts it at rest at the start, LaunchPlayer pushes it off,
 * and its trigger handler passes it to the level object it enters. The ending answers with
 * OnHitEnd, which stops the ball and raises OnPlayerHitEnd for the other listeners. From then
 * until the next Spawn, hasHitEnd blocks further triggers.
 */
#include "playfield/PlayerController.h"

#include "core/Game.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"
#include "modes/GameModeBase.h"
#include "playfield/BodyPause.h"
#include "playfield/Controls.h"
#include "playfield/CurrentRound.h"
#include "playfield/LevelObject.h"
#include "services/AnalyticsManager.h"

namespace quobble {

void PlayerController::Awake() {
    GameModeBase::OnPlayerReset.Add(this, &PlayerController::Spawn);
    _trail = gameObject().GetComponentInChildren<engine::TrailRenderer>(true);
    _boingSound = GetComponent<engine::AudioSource>();
    _rigidBody = GetComponent<engine::Rigidbody2D>();
    _animation = GetComponent<engine::Animation>();
    if (_trail) _trail->emitting = false;
    // Read before any ending can shrink the ball; Spawn needs it to restore the full size.
    _initialScale = transform().localScale();
    if (!_rigidBody) engine::LogError("PlayerController: the ball has no Rigidbody2D");
}

void PlayerController::Start() {
    Controls::OnLaunch.Add(this, &PlayerController::LaunchPlayer);
    Controls::OnReset.Add(this, &PlayerController::Spawn);
    // Only Controls' reset reports a failed throw. GameModeBase's player reset also runs Spawn but
    // sends no report.
    Controls::OnReset.Add(this, &PlayerController::ReportFailedThrow);
    GameModeBase::ListenToPause(this, &PlayerController::OnPause);
    GameModeBase::PauseClipsWithGame(&gameObject());
}

void PlayerController::ReportFailedThrow() { Game::Analytics().SendBallThrowSuccesfull(false); }

void PlayerController::LaunchPlayer(glm::vec2 force) {
    if (_trail) _trail->emitting = true;
    // A force for one physics step, not an impulse: the speed gained is force * step / mass.
    if (_rigidBody) _rigidBody->AddForce(force, engine::ForceMode2D::Force);
}

// A missing Ball entry leaves the ball where it is, but speed, scale, trail and flags are still
// reset.
void PlayerController::Spawn() {
    const LevelSetObject* start = CurrentRoundEntry(LevelSetObjectType::Ball, "Spawn");
    // Forgets the speed saved by a pause, so resuming after a respawn does not bring back the old
    // flight.
    _pausedVel = glm::vec2(0.0f);
    if (start) transform().SetPosition(start->Position);
    transform().SetLocalScale(_initialScale);
    if (_rigidBody) {
        _rigidBody->SetVelocity(glm::vec2(0.0f));
        _rigidBody->SetAngularVelocity(0.0f);
        _rigidBody->SetIsKinematic(false);
    }
    if (_animation) _animation->Play();
    if (_trail) {
        // Cleared after the move, so no streak is left from the old place to the start.
        _trail->Clear();
        _trail->emitting = false;
    }
    hasHitEnd = false;
}

void PlayerController::OnHitEnd() {
    if (_rigidBody) _rigidBody->SetVelocity(glm::vec2(0.0f));
    if (_trail) _trail->emitting = false;
    hasHitEnd = true;
    Game::Analytics().SendBallThrowSuccesfull(true);
    // Raised last, so listeners find the ball already stopped and hasHitEnd set.
    GameModeBase::OnPlayerHitEnd.Raise();
}

void PlayerController::OnPause(bool pause) {
    if (!_rigidBody) return;
    if (pause)
        _pausedVel = FreezeBody(*_rigidBody);
    else
        ThawBody(*_rigidBody, _pausedVel);
}

void PlayerController::OnTriggerEnter2D(engine::Collider2D& other) {
    // Without the flag, a ball being pulled into the ending could set off another trigger and
    // finish twice.
    if (hasHitEnd || !other.gameObject().CompareTag("LevelTrigger")) return;
    // The collider may sit on a child of the level object, hence the search through the parents.
    if (LevelObject* levelObject = other.gameObject().GetComponentInParent<LevelObject>())
        levelObject->TriggerEnter(*this);
    else
        engine::LogError("PlayerController: a \"LevelTrigger\" collider without a level object: " +
                         other.gameObject().name);
}

void PlayerController::OnCollisionEnter2D(const engine::Collision2D& /*collision*/) {
    if (!_boingSound || !_rigidBody) return;
    _boingSound->pitch = engine::Random::Range(0.9f, 1.6f);
    // Louder with speed: 10 units a second gives 0.2, 50 gives 1.
    _boingSound->volume = glm::length(_rigidBody->velocity()) * 0.02f;
    _boingSound->Play();
}

}  // namespace quobble
