#pragma once
#include <glm/glm.hpp>

#include "common/EventChannel.h"
#include "core/AIDataSet.h"
#include "engine/core/Component.h"

namespace quobble {

// The Versus opponent: throws its ball at the ending by the set's tuning, with a little random
// error in aim, force and timing, then waits for the flight, resets its ball and throws again,
// until the round or the level ends.
class ControlsAI : public engine::Component {
public:
    using OnLaunchEvent = EventChannel<glm::vec2>;

    // Renewed at every set-up: the AI's ball subscribes when a set has been shown.
    static inline OnLaunchEvent OnLaunch;
    static inline EventChannel<> OnReset;

    // How long a throw may fly before the ball is reset, per unit of force.
    static constexpr float FlightSecondsPerForce = 0.0007f;

    AIDataSet _currStageData;
    glm::vec2 direction{0.0f};

    void Initialize();
    // Prepares one throw and schedules it.
    void LaunchSetup();
    void Launch();
    void PreReset();
    void Reset();
    // Cancels the pending throw or reset.
    void Stop();

    void Awake() override;
    void OnDestroy() override;

private:
    // The tuning of the set on show.
    void ReadTuning();

    bool _tuned = false;
};

}  // namespace quobble
