/*
 * Runs the goal through a round: it is placed and animated in when a level set has loaded, and
 * animated out on the next round. A ball's trigger starts AbsorbPlayer, a routine that moves and
 * shrinks the ball over several frames, and then tells the ball through OnHitEnd. A player reset
 * stops that routine. The player's ball also sets LastHitObjectEnding, while a versus ball plays
 * the hit animation straight away.
 */
#include "playfield/Object_Ending.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "modes/GameModeBase.h"
#include "modes/MultiplayerPlayer.h"
#include "playfield/CurrentRound.h"
#include "playfield/LevelManager.h"
#include "playfield/ParticleBurst.h"
#include "playfield/PlayerController.h"

namespace quobble {

namespace {
constexpr float AbsorbSpeed = 1.5f;   // the ball vanishes in two thirds of a second
constexpr float AbsorbDepth = 0.5f;   // it is pulled this far below the ending's origin
constexpr float SpinDelay = 0.8f;
}  // namespace

void Object_Ending::Awake() {
    // A routine left running after a reset would go on dragging and shrinking the ball that was
    // just put back at its start.
    GameModeBase::OnPlayerReset.Add(this, &Object_Ending::StopAbsorb);
    GameModeBase::OnNextRound.Add(this, &Object_Ending::LevelDone);
    LevelManager::OnLevelFinishedLoading.Add(this, &Object_Ending::LevelStart);
    anim = GetComponent<engine::Animation>();
}

void Object_Ending::Start() {
    // The ball being pulled in stands still while the game is paused.
    GameModeBase::PauseTimersWithGame(*this);
    GameModeBase::PauseClipsWithGame(&gameObject());
    if (auto* star = sideAnim.Get()) GameModeBase::PauseTimersWithGame(*star);
}

void Object_Ending::LevelStart() {
    // Without an End entry the ending keeps its old place, but the entry clip still plays.
    if (const LevelSetObject* end = CurrentRoundEntry(LevelSetObjectType::End, "LevelStart")) {
        transform().SetPosition(end->Position);
        transform().SetEulerAngles(end->Rotation);
    }
    if (anim) anim->Play("EndIn");
}

void Object_Ending::LevelDone() {
    if (anim) anim->Play("EndOut");
}

void Object_Ending::CollisionEnter(PlayerController& /*_player*/) { NotImplemented("Object_Ending.CollisionEnter"); }

void Object_Ending::TriggerEnter(PlayerController& _player) {
    LastHitObjectEnding = this;
    RestartParticles();
    StartRoutine(AbsorbPlayer(&_player.gameObject()));
    _player.OnHitEnd();
}

void Object_Ending::TriggerEnter(MultiplayerPlayer& _player) {
    StartRoutine(AbsorbPlayer(&_player.gameObject()));
    OnHitAnim();
    _player.OnHitEnd();
}

// Switching the object off and on restarts whatever reacts to activation; a null Particles skips
// the whole step.
void Object_Ending::RestartParticles() {
    if (!Particles) return;
    Particles->SetActive(false);
    Particles->SetActive(true);
    // Components here have no hook for a re-activation: the burst is thrown again by hand.
    if (auto* burst = Particles->GetComponent<ParticleBurst>()) burst->Restart();
}

void Object_Ending::OnHitAnim() {
    RestartParticles();
    // Drops a PlayDefault still pending from an earlier hit. With hits at 0 s and 0.5 s, the spin
    // returns at 1.3 s, not at 0.8 s in the middle of the second hit clip.
    CancelInvoke();
    if (sideAnim) sideAnim->Play("EndingHit");
    Invoke("PlayDefault", SpinDelay, [this] { PlayDefault(); });
}

void Object_Ending::PlayDefault() {
    if (sideAnim) sideAnim->Play("EndingSpin");
}

// Interpolates from the scale and position read once at the start, so rounding does not add up
// over the frames. At 60 frames a second t grows by 0.025 a frame and reaches 1 after 40 frames.
engine::Routine Object_Ending::AbsorbPlayer(engine::Ref<engine::GameObject> player) {
    if (!player) co_return;
    const glm::vec3 startScale = player->transform().localScale();
    const glm::vec3 startPos = player->transform().position();
    const glm::vec3 endPos = transform().position() - glm::vec3(0.0f, AbsorbDepth, 0.0f);
    float t = 0.0f;
    do {
        t += engine::Time::deltaTime * AbsorbSpeed;
        // The clamp makes the last step land exactly on scale 0 and endPos even when a long frame
        // carries t past 1.
        const float c = std::clamp(t, 0.0f, 1.0f);
        player->transform().SetLocalScale(startScale * (1.0f - c));
        player->transform().SetPosition(startPos + (endPos - startPos) * c);
        co_await engine::NextFrame();
    } while (t < 1.0f && player);
}

}  // namespace quobble
