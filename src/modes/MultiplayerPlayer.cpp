/*
 * Runs one ball through waiting at the start, flying and resting in the ending. Initialize fixes
 * the role and with it the event sources: throws and resets come from Controls for the player's
 * ball and from ControlsAI for the bot's. Both lead to LaunchPlayer and Spawn, whose ready flag
 * keeps a waiting ball from being reset again. An arrival goes from the trigger through the level
 * object to OnHitEnd, and hasHitEnd blocks further triggers until the next spawn.
 */
#include "modes/MultiplayerPlayer.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "modes/ControlsAI.h"
#include "modes/GameModeBase.h"
#include "modes/VersusMode.h"
#include "playfield/BodyPause.h"
#include "playfield/Controls.h"
#include "playfield/CurrentRound.h"
#include "playfield/LevelManager.h"
#include "playfield/LevelObject.h"

namespace quobble {

void MultiplayerPlayer::Awake() {
    // A ball that nobody configures is somebody else's.
    if (!initialized) Initialize(true, false);
}

void MultiplayerPlayer::Initialize(bool isOnline, bool isMine) {
    // Listeners of an earlier configuration (the default one of Awake) must not stay behind.
    GameModeBase::OnPlayerReset.RemoveOwner(this);
    GameModeBase::OnLevelCompleted.RemoveOwner(this);
    LevelManager::OnLevelFinishedLoading.RemoveOwner(this);

    online = isOnline;
    mine = isMine;
    initialized = true;
    ready = false;
    // Spawn puts this scale back on each reset, so Initialize has to run while the ball still has
    // its normal size.
    _initialScale = transform().localScale();

    // Each ball has its own material: a copied ball shares its original's until it asks.
    if (transform().childCount() > 0)
        if (auto* renderer = transform().GetChild(0)->gameObject().GetComponent<engine::Renderer>())
            renderer->material()->color = mine ? MineColor : OtherColor;
    // The player's ball gets a depth of -0.25 and the other one 0.25, half of
    // DistanceBetweenPlayers each way.
    transform().SetLocalPosition({0.0f, 0.0f, DepthOffset()});

    // A remote opponent's ball is left out: it takes neither resets nor throws from the local
    // channels.
    if (mine || !online) {
        GameModeBase::OnPlayerReset.Add(this, &MultiplayerPlayer::Spawn);
        if (IsBot()) LevelManager::OnLevelFinishedLoading.Add(this, &MultiplayerPlayer::SetBotEvents);
    }
    GameModeBase::OnLevelCompleted.Add(this, &MultiplayerPlayer::RemoveControls);

    // A copy still points at its original's parts until it takes its own.
    _trail = gameObject().GetComponentInChildren<engine::TrailRenderer>(true);
    _boingSound = GetComponent<engine::AudioSource>();
    _rigidBody = GetComponent<engine::Rigidbody2D>();
    if (!_rigidBody) engine::LogError("MultiplayerPlayer: the ball has no Rigidbody2D");
}

void MultiplayerPlayer::Start() {
    GameModeBase::ListenToPause(this, &MultiplayerPlayer::OnPause);
    GameModeBase::PauseClipsWithGame(&gameObject());
    if (!mine) return;
    Controls::OnLaunch.Add(this, &MultiplayerPlayer::LaunchPlayer);
    Controls::OnReset.Add(this, &MultiplayerPlayer::Spawn);
}

// Runs for each loaded set because InvokeEvent drops both subscriptions when the bot's ball
// arrives.
void MultiplayerPlayer::SetBotEvents() {
    // Once per set shown; a set shown again while still subscribed must not double the throw.
    ControlsAI::OnLaunch.Remove(this, &MultiplayerPlayer::LaunchPlayer);
    ControlsAI::OnReset.Remove(this, &MultiplayerPlayer::Spawn);
    ControlsAI::OnLaunch.Add(this, &MultiplayerPlayer::LaunchPlayer);
    ControlsAI::OnReset.Add(this, &MultiplayerPlayer::Spawn);
}

void MultiplayerPlayer::LaunchPlayer(glm::vec2 force) {
    // Cleared so that the next Spawn acts; otherwise the thrown ball would still count as waiting
    // at its start.
    ready = false;
    Launch(force);
}

void MultiplayerPlayer::Launch(glm::vec2 force) {
    launched = true;
    if (_trail) _trail->emitting = true;
    // A force for one physics step, as the one-ball modes' ball takes it.
    if (_rigidBody) _rigidBody->AddForce(force, engine::ForceMode2D::Force);
}

void MultiplayerPlayer::Spawn() {
    if (ready) return;
    const LevelSetObject* start = CurrentRoundEntry(LevelSetObjectType::Ball, "MultiplayerPlayer.Spawn");
    // Without a Ball entry in the round's set, the ball's own position serves as the base.
    const glm::vec3 position = start ? start->Position : transform().position();
    StopAtStart(position + glm::vec3(0.0f, 0.0f, DepthOffset()));
    transform().SetLocalScale(_initialScale);
    ready = true;
}

void MultiplayerPlayer::SpawnOthers(glm::vec2 spawnPos) { StopAtStart({spawnPos, 0.0f}); }

// Leaves the ball at rest, moved by physics again and open to triggers once more. The trail is
// cleared after the move, so no streak is drawn from the old place to the start.
void MultiplayerPlayer::StopAtStart(glm::vec3 position) {
    transform().SetPosition(position);
    if (_rigidBody) {
        _rigidBody->SetVelocity(glm::vec2(0.0f));
        _rigidBody->SetAngularVelocity(0.0f);
        _rigidBody->SetIsKinematic(false);
    }
    if (auto* animation = GetComponent<engine::Animation>()) animation->Play();
    if (_trail) {
        _trail->Clear();
        _trail->emitting = false;
    }
    hasHitEnd = false;
}

// Once the level is over, a newly loaded set no longer ties the bot's ball to the AI's throws.
void MultiplayerPlayer::RemoveControls() {
    if (IsBot()) LevelManager::OnLevelFinishedLoading.Remove(this, &MultiplayerPlayer::SetBotEvents);
}

void MultiplayerPlayer::StopInEnding() {
    if (_rigidBody) _rigidBody->SetVelocity(glm::vec2(0.0f));
    if (_trail) _trail->emitting = false;
    launched = false;
    hasHitEnd = true;
}

void MultiplayerPlayer::OnHitEnd() {
    StopInEnding();
    InvokeEvent();
}

// The velocity FreezeBody returns is kept until ThawBody gets it back, so each resume relies on
// the pause before it.
void MultiplayerPlayer::OnPause(bool pause) {
    if (!_rigidBody) return;
    if (pause)
        _pausedVel = FreezeBody(*_rigidBody);
    else
        ThawBody(*_rigidBody, _pausedVel);
}

// A remote opponent's ball matches neither branch, as its arrival is announced by SyncEndHit.
void MultiplayerPlayer::InvokeEvent() {
    if (mine) {
        GameModeBase::OnPlayerHitEnd.Raise();
    } else if (!online) {
        VersusMode::OnOpponentHitEnd.Raise();
        // The AI keeps throwing until the round ends; its ball stays in the ending.
        ControlsAI::OnLaunch.Remove(this, &MultiplayerPlayer::LaunchPlayer);
        // With this gone, the next AI reset cannot spawn the ball out of the ending; SetBotEvents
        // restores both for the next set.
        ControlsAI::OnReset.Remove(this, &MultiplayerPlayer::Spawn);
    }
}

void MultiplayerPlayer::SyncEndHit() {
    StopInEnding();
    VersusMode::OnOpponentHitEnd.Raise();
}

void MultiplayerPlayer::OnTriggerEnter2D(engine::Collider2D& other) {
    // The tag is checked on the collider itself, while the level object is looked up through its
    // parents. The hasHitEnd test keeps one arrival from being reported twice.
    if (hasHitEnd || !other.gameObject().CompareTag("LevelTrigger")) return;
    if (LevelObject* levelObject = other.gameObject().GetComponentInParent<LevelObject>())
        levelObject->TriggerEnter(*this);
    else
        engine::LogError("MultiplayerPlayer: a \"LevelTrigger\" collider without a level object: " +
                         other.gameObject().name);
}

void MultiplayerPlayer::OnCollisionEnter2D(const engine::Collision2D& /*collision*/) {
    if (!_boingSound || !_rigidBody) return;
    _boingSound->pitch = engine::Random::Range(0.9f, 1.6f);
    // Louder with speed: 10 gives a volume of 0.2, and 50 gives 1.
    _boingSound->volume = glm::length(_rigidBody->velocity()) * 0.02f;
    _boingSound->Play();
}

}  // namespace quobble
