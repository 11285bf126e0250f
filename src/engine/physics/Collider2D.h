#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/BodyLink.h"
#include "engine/physics/PhysicsMaterial2D.h"

class b2Fixture;

namespace engine {

class Rigidbody2D;

// A collider's outline in its body's frame, before Box2D sees it.
struct ColliderShapes {
    struct Circle {
        glm::vec2 center;
        float radius;
    };
    struct Chain {
        std::vector<glm::vec2> points;
        bool loop;
    };
    std::vector<Circle> circles;
    std::vector<std::vector<glm::vec2>> polygons;  // simple polygons, convex or not
    std::vector<Chain> chains;                     // two-sided segments
};

// Base of the 2D colliders. A collider belongs to the Rigidbody2D on its object or the nearest
// ancestor; without one it is static, on a body of its own that follows the object's transform.
// The shape follows the object's scale (and its position relative to the body): a change
// rebuilds the fixtures before the next step or query. A collider of an inactive object, or a
// disabled one, takes no part. Shapes too small to collide (a scale of zero) have no fixtures.
class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other);  // copies the settings, not the fixtures
    ~Collider2D() override;

    // A trigger (sensor) reports overlaps through OnTriggerEnter2D/Exit2D and never pushes.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    glm::vec2 offset() const { return offset_; }
    void SetOffset(glm::vec2 offset);
    const PhysicsMaterial2D& material() const { return material_; }
    void SetMaterial(const PhysicsMaterial2D& material);

    Rigidbody2D* attachedRigidbody() const { return attachedTo_.Get(); }
    // Whether the world point lies inside the collider as it is now (edges contain no point).
    bool OverlapPoint(glm::vec2 worldPoint) const;

    void Awake() override;
    void OnDestroy() override;
    void OnScaleChanged() override { needsRebuild_ = true; }
    void OnParentChanged() override { needsAttach_ = true; }

    // The outline with `toBody` applied (collider-local point, offset included -> body frame).
    virtual void AppendShapes(const glm::mat3& toBody, ColliderShapes& out) const = 0;

protected:
    // Subclasses call this when their geometry changes.
    void ShapeChanged() { needsRebuild_ = true; }

private:
    friend class PhysicsWorld;
    friend class PhysicsSnapshot;
    bool isTrigger_ = false;
    glm::vec2 offset_{0.0f};
    PhysicsMaterial2D material_;

    // Kept by PhysicsWorld.
    uint32_t physicsId_ = 0;
    b2Body* body_ = nullptr;      // the body the fixtures hang on
    detail::BodyLink ownBody_;    // set when the collider is static on a body of its own
    Ref<Rigidbody2D> attachedTo_;
    std::vector<b2Fixture*> fixtures_;
    glm::mat3 builtToBody_{0.0f};
    int builtLayer_ = 0;
    bool needsAttach_ = true;
    bool needsRebuild_ = true;
};

}  // namespace engine
