#pragma once
#include <glm/glm.hpp>

namespace engine {
class Rigidbody2D;
}

namespace quobble {

// A ball held still while the game is paused: stopped and made kinematic; answers the velocity it
// had, which ThawBody gives back when play goes on.
glm::vec2 FreezeBody(engine::Rigidbody2D& body);
void ThawBody(engine::Rigidbody2D& body, glm::vec2 velocity);

}  // namespace quobble
