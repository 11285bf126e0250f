#pragma once
#include <glm/glm.hpp>

class b2Body;

namespace engine::detail {

// A Box2D body and the pose last exchanged with its object's transform: a transform that no
// longer matches was moved by the game, and the body follows it before the next step.
struct BodyLink {
    b2Body* body = nullptr;
    glm::vec2 syncedPosition{0.0f};
    float syncedAngle = 0.0f;  // radians
};

}  // namespace engine::detail
