/*
 * Holds a collider's settings and ties its lifetime to PhysicsWorld, which registers it in Awake.
 * Most setters only mark the fixtures for rebuilding; the material is written straight to the live
 * ones.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// The physics id stays 0 and the fixture list empty, so the copy is unregistered until its own
// Awake.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other), isTrigger_(other.isTrigger_), offset_(other.offset_), material_(other.material_) {}

Collider2D::~Collider2D() {
    // Id 0 means not registered, so such a collider leaves the world alone.
    if (physicsId_ != 0) PhysicsWorld::Instance().Unregister(*this);
}

void Collider2D::Awake() { PhysicsWorld::Instance().Register(*this); }
void Collider2D::OnDestroy() { PhysicsWorld::Instance().Unregister(*this); }

void Collider2D::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    needsRebuild_ = true;
}

void Collider2D::SetOffset(glm::vec2 offset) {
    offset_ = offset;
    needsRebuild_ = true;
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
    material_ = material;
    // Contacts already touching keep the mix they started with, as in Box2D.
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(material.friction);
        f->SetRestitution(material.bounciness);
    }
}

bool Collider2D::OverlapPoint(glm::vec2 worldPoint) const {
    if (physicsId_ == 0) return false;
    // Brings moved transforms and pending rebuilds up to date first, since the loop below tests
    // the actual fixtures.
    PhysicsWorld::Instance().SyncTransforms();
    if (!isActiveAndEnabled()) return false;
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
    return false;
}

GameObject& Collision2D::gameObject() const { return collider->gameObject(); }
Rigidbody2D* Collision2D::rigidbody() const { return collider->attachedRigidbody(); }

}  // namespace engine
