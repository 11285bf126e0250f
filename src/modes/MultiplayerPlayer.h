#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"

namespace engine {
class Rigidbody2D;
class TrailRenderer;
class AudioSource;
}  // namespace engine

namespace quobble {

// A ball of the Versus mode, the player's own or the opponent's. Both stand at the round's start,
// half a unit apart in depth; the player's takes the launch controls, the AI's takes ControlsAI,
// and each reports its own arrival in the ending.
class MultiplayerPlayer : public engine::Cloneable<MultiplayerPlayer> {
public:
    static constexpr float DistanceBetweenPlayers = 0.5f;
    static inline const engine::Color MineColor{1.0f, 0.0f, 0.0f, 1.0f};
    static inline const engine::Color OtherColor{0.0f, 1.0f, 1.0f, 1.0f};

    bool hasHitEnd = false;
    bool mine = false;
    bool online = false;
    bool launched = false;
    bool initialized = false;
    bool ready = false;  // at its start, waiting for a throw

    // Configures the ball as the player's own (isMine), the AI's (neither) or a remote one (online).
    // A second call replaces the first configuration.
    void Initialize(bool online, bool isMine);

    void LaunchPlayer(glm::vec2 force);
    void Launch(glm::vec2 force);
    // Back to the start of the current round's set, unless it already waits there.
    void Spawn();
    void RemoveControls();
    void SetBotEvents();
    // For a remote opponent, which this game does not have yet: its start and its arrival.
    void SpawnOthers(glm::vec2 spawnPos);
    void SyncEndHit();
    // Called by the ending when the ball enters it.
    void OnHitEnd();
    // Both balls stand still while the game is paused and fly on as they were.
    void OnPause(bool pause);
    void InvokeEvent();

    engine::Rigidbody2D* body() const { return _rigidBody.Get(); }

    void Awake() override;
    void Start() override;
    // Listens to the pause after the play-scene set-up renewed its channel.
    int StartOrder() const override { return 10; }
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    bool IsBot() const { return !online && !mine; }
    // The depth of this ball beside the start point.
    float DepthOffset() const { return (mine ? -0.5f : 0.5f) * DistanceBetweenPlayers; }
    void StopAtStart(glm::vec3 position);
    void StopInEnding();

    engine::Ref<engine::TrailRenderer> _trail;
    engine::Ref<engine::AudioSource> _boingSound;
    engine::Ref<engine::Rigidbody2D> _rigidBody;
    glm::vec3 _initialScale{1.0f};
    glm::vec2 _pausedVel{0.0f};
};

}  // namespace quobble
