/*
 * Holds a physics body still and releases it; the caller keeps the velocity in between, as nothing
 * is stored here.
 */
#include "playfield/BodyPause.h"

#include "engine/physics/Rigidbody2D.h"

namespace quobble {

glm::vec2 FreezeBody(engine::Rigidbody2D& body) {
    const glm::vec2 velocity = body.velocity();
    body.SetVelocity(glm::vec2(0.0f));
    body.SetIsKinematic(true);
    return velocity;
}

void ThawBody(engine::Rigidbody2D& body, glm::vec2 velocity) {
    body.SetIsKinematic(false);
    body.SetVelocity(velocity);
}

}  // namespace quobble
