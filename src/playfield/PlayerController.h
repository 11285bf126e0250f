#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody2D;
class TrailRenderer;
class AudioSource;
class Animation;
}  // namespace engine

namespace quobble {

// The player's ball: stands at the round's start, takes the launch force, flies, bounces with a
// sound and reports when it enters a level object's trigger (above all the ending).
class PlayerController : public engine::Component {
public:
    bool hasHitEnd = false;

    void LaunchPlayer(glm::vec2 force);
    // Back to the start of the current round's level set, at rest and at full size.
    void Spawn();
    // Called by the ending when the ball enters it.
    void OnHitEnd();
    void OnPause(bool pause);

    engine::Rigidbody2D* body() const { return _rigidBody.Get(); }

    void Awake() override;
    void Start() override;
    // Subscribes to the flag channels after the play-scene set-up renewed them.
    int StartOrder() const override { return 10; }
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void ReportFailedThrow();

    engine::Ref<engine::TrailRenderer> _trail;
    engine::Ref<engine::AudioSource> _boingSound;
    engine::Ref<engine::Rigidbody2D> _rigidBody;
    engine::Ref<engine::Animation> _animation;
    glm::vec2 _pausedVel{0.0f};
    glm::vec3 _initialScale{1.0f};
};

}  // namespace quobble
