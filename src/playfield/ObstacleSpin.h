#pragma once
#include "engine/core/Component.h"

namespace quobble {

// Turns a spinning obstacle (a kinematic body) at a steady rate while its round is played. It
// stands still while the set grows in and out, so each round starts from the angle its level set
// gives, and the same launch at the same moment after the set is complete flies the same way.
class ObstacleSpin : public engine::Component {
public:
    float degreesPerSecond = 90.0f;  // positive turns anticlockwise as the camera sees it

    void StartSpinning();
    void StopSpinning();
    // Stands still while the game is paused and turns on from the same angle.
    void OnPause(bool pause);

    void Awake() override;
    void Start() override;
    // Listens to the pause after the play-scene set-up renewed its channel.
    int StartOrder() const override { return 10; }

private:
    float _pausedSpin = 0.0f;
};

}  // namespace quobble
