#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsSnapshot.h"

class b2World;
class b2Body;

namespace engine {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};
    float distance = 0.0f;
    float fraction = 0.0f;  // of the ray's length
    explicit operator bool() const { return collider != nullptr; }
};

// The 2D physics of every loaded scene: a Box2D world in world units, stepped at
// Time::fixedDeltaTime. Before a step the bodies take the transforms the game moved; after it
// they write their poses back, and then the contacts that began or ended during the step are
// delivered as OnTriggerEnter2D/Exit2D (a trigger is involved) or OnCollisionEnter2D/Exit2D to
// every component of both objects (and of the body's object, for a collider on a child).
// Box2D's callbacks only record: no game code runs inside a step.
//
// The world registers itself with the engine on first use. Bodies move at most 2 units a step
// (100 units/s): a faster body is slowed to that.
class PhysicsWorld : public EngineSystem {
public:
    static PhysicsWorld& Instance();
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    static constexpr int kLayerCount = 32;

    glm::vec2 gravity() const { return gravity_; }
    void SetGravity(glm::vec2 gravity);

    // Colliders on objects of the two layers (GameObject::layer, 0..31) pass through each other.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Queries see the objects where they are now. Triggers are included.
    std::vector<Collider2D*> OverlapPointAll(glm::vec2 point);
    Collider2D* OverlapPoint(glm::vec2 point);  // the first found, or nullptr
    // The nearest collider hit by the ray (a zero direction hits nothing).
    RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction,
                         float distance = std::numeric_limits<float>::infinity());

    // Brings bodies and fixtures up to date with the transforms (done before every step and query).
    void SyncTransforms();
    // The bodies and fixtures as they stand now, brought up to date first (see PhysicsSnapshot).
    PhysicsSnapshot Snapshot();

    void FixedStep(float dt) override;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    class Listener;
    // Two colliders in touch, by their ids (lower first). A pair counts its touching fixtures so
    // that rebuilding a fixture between steps does not read as leaving and entering again.
    struct Pair {
        int touching = 0;
        bool wasTouching = false;        // when contacts were last delivered
        bool touchedDuringStep = false;  // began in the last step (it may have ended in it too)
        bool sensor = false;
        // As the lower collider sees it: its velocity relative to the other, and normals
        // pointing from the higher towards the lower collider.
        glm::vec2 relativeVelocity{0.0f};
        std::vector<ContactPoint2D> contacts;
    };

    PhysicsWorld();
    b2World& World();
    void DestroyWorldIfEmpty();
    Collider2D* ColliderById(uint32_t id) const;

    // Called by the components.
    void Register(Rigidbody2D& rigidbody);
    void Unregister(Rigidbody2D& rigidbody);
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    b2Body* EnsureBody(Rigidbody2D& rigidbody);
    void ApplyMass(Rigidbody2D& rigidbody);
    void ApplyFlags(Rigidbody2D& rigidbody);
    void RefilterAll();

    void RefreshCollider(Collider2D& collider);
    void Attach(Collider2D& collider);
    void Rebuild(Collider2D& collider, const glm::mat3& toBody);
    void DestroyFixtures(Collider2D& collider);
    void StartMoves(float dt);
    void WriteBack();
    void DeliverContacts();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    glm::vec2 gravity_{0.0f, -9.81f};
    std::array<uint32_t, kLayerCount> layerMasks_;
    std::vector<Ref<Rigidbody2D>> bodies_;
    std::vector<Ref<Collider2D>> colliders_;
    std::unordered_map<uint32_t, Ref<Collider2D>> colliderById_;
    uint32_t nextColliderId_ = 1;
    std::map<uint64_t, Pair> pairs_;  // by the two collider ids, lower first
};

}  // namespace engine
