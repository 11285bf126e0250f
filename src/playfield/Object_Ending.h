#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "playfield/LevelObject.h"

namespace engine {
class Animation;
class GameObject;
class Transform;
}  // namespace engine

namespace quobble {

// The goal of every round: moves to the set's End entry when the set is built, and absorbs the ball
// that enters it (pulls it in while shrinking it), which finishes the round.
class Object_Ending : public LevelObject {
public:
    // The ending the player's ball entered last.
    static inline engine::Ref<Object_Ending> LastHitObjectEnding;

    engine::Ref<engine::GameObject> Particles;
    engine::Ref<engine::Animation> anim;
    engine::Ref<engine::Animation> sideAnim;

    void LevelStart();
    void LevelDone();
    void CollisionEnter(PlayerController& _player) override;
    void TriggerEnter(PlayerController& _player) override;
    // A versus ball: absorbed with the hit animation, without becoming the last hit ending.
    void TriggerEnter(MultiplayerPlayer& _player) override;

    void OnHitAnim();
    void PlayDefault();
    engine::Routine AbsorbPlayer(engine::Ref<engine::GameObject> player);

    void Awake() override;
    void Start() override;
    int StartOrder() const override { return 10; }

private:
    void RestartParticles();
    void StopAbsorb() { StopAllRoutines(); }
};

}  // namespace quobble
