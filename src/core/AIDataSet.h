#pragma once
#include <glm/vec2.hpp>

namespace quobble {

// How the versus opponent throws on one level set: a base direction and force, randomised a
// little on every throw, after a randomly shortened wait.
struct AIDataSet {
    glm::vec2 LaunchDirection{0.0f};  // also the point whose distance from the ball's start scales the throw
    float RandPoint = 0.0f;           // half-width of the offset added to each direction component
    float RandForce = 0.0f;           // half-width of the offset added to the force
    float RandLaunchDelay = 0.0f;     // upper bound of the fraction taken off the wait
    float BaseForce = 0.0f;
    float MaxLaunchDelay = 0.0f;      // longest wait before a throw, seconds
    float MaxPointDist = 0.0f;        // carried, not read
    float MaxForce = 0.0f;            // carried, not read
};

}  // namespace quobble
