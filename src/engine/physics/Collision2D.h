#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    glm::vec2 point{0.0f};
    // Points away from the other collider, towards the receiving one (a ball landing on the
    // ground gets (0, 1)).
    glm::vec2 normal{0.0f};
    float separation = 0.0f;
};

// A collision as one of the two objects sees it. The pointers are valid during the callback only.
struct Collision2D {
    Collider2D* collider = nullptr;     // the other object's collider
    Collider2D* ownCollider = nullptr;  // the receiving object's collider
    // Velocity of the receiver relative to the other body at the first contact, before the impact.
    glm::vec2 relativeVelocity{0.0f};
    std::vector<ContactPoint2D> contacts;

    GameObject& gameObject() const;   // the other object
    Rigidbody2D* rigidbody() const;   // the other collider's body, if it has one
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
