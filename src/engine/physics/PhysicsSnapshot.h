#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <utility>
#include <vector>

class b2Body;
class b2World;

namespace engine {

class Collider2D;

// The physics world's bodies and fixtures as they stand at one moment, copied out of the scene
// (PhysicsWorld::Snapshot). A snapshot is a value that nothing changes: it can be played many
// times over, each time from the same start, on any thread, while the scene and the engine's own
// world are left alone. Planners try thousands of moves this way in the physics the game steps,
// without the objects, routines and draw lists around it.
//
// Contacts are not part of a snapshot: a body resting on another touches it again in the first
// step, without the impulses the world had warmed up with.
class PhysicsSnapshot {
public:
    struct BodyInfo {
        float mass = 0.0f;
        float inertia = 0.0f;       // about the centre of mass
        float gravityScale = 1.0f;
        bool dynamic = false;
        bool turning = false;       // a kinematic body with an angular velocity
        glm::vec2 position{0.0f};
        float reach = 0.0f;         // how far its fixtures reach from the body's origin
    };

    PhysicsSnapshot();

    int bodyCount() const;
    const BodyInfo& body(int index) const;
    glm::vec2 gravity() const;
    // The body that carries the collider's fixtures, or -1.
    int BodyOf(const Collider2D& collider) const;
    // The id by which PhysicsRun names the collider's contacts (0: the collider has no fixture).
    static uint32_t IdOf(const Collider2D& collider);
    // The box around the collider's fixtures, in world units, as (lower, upper).
    std::pair<glm::vec2, glm::vec2> Bounds(uint32_t colliderId) const;

private:
    friend class PhysicsWorld;
    friend class PhysicsRun;
    struct Data;
    std::shared_ptr<const Data> data_;
};

// One play of a snapshot: a Box2D world of its own, built from the snapshot in the same order
// every time and stepped as the engine steps its world, so the same moves give the same motion.
class PhysicsRun {
public:
    explicit PhysicsRun(const PhysicsSnapshot& snapshot);
    ~PhysicsRun();
    PhysicsRun(const PhysicsRun&) = delete;
    PhysicsRun& operator=(const PhysicsRun&) = delete;

    // One fixed step (Time::fixedDeltaTime).
    void Step();
    // As Rigidbody2D::AddForce: acts during the next step only.
    void AddForce(int body, glm::vec2 force);

    glm::vec2 position(int body) const;
    glm::vec2 velocity(int body) const;
    float angularVelocity(int body) const;  // radians per second
    // Whether the two colliders came into touch during the last step.
    bool Began(uint32_t colliderA, uint32_t colliderB) const;

private:
    class Listener;
    std::shared_ptr<const PhysicsSnapshot::Data> data_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<b2World> world_;
    std::vector<b2Body*> bodies_;
};

}  // namespace engine
