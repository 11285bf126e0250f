#pragma once

namespace engine {

// Surface of a collider. Where two colliders touch, Box2D mixes their values: friction as the
// geometric mean, bounciness as the larger of the two.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
};

}  // namespace engine
