/*
 * Keeps the settings of a rigid body and passes them on to its Box2D body while there is one. Most
 * setters store the value first and then forward it if link_.body is set, so the stored copy
 * serves until PhysicsWorld makes the body. Getters of motion and pose read the live body and fall
 * back to the stored value or the transform. Degrees become radians at the Box2D boundary and turn
 * back on the way out.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

bool IsFinite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Dynamic leaves the switch and shares the final return, so a value outside the enum also gives a
// dynamic body.
b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

}  // namespace

// Velocities, move targets and link_ are left to their default initializers, so a copy starts at
// rest and never shares the body of the original.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Cloneable(other),
      type_(other.type_),
      simulated_(other.simulated_),
      mass_(other.mass_),
      gravityScale_(other.gravityScale_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      constraints_(other.constraints_),
      continuous_(other.continuous_),
      sleepingAllowed_(other.sleepingAllowed_) {}

Rigidbody2D::~Rigidbody2D() {
    // Without a body the world is not touched, which matters because Instance() sets it up on
    // first use.
    if (link_.body) PhysicsWorld::Instance().Unregister(*this);
}

void Rigidbody2D::Awake() { PhysicsWorld::Instance().Register(*this); }
void Rigidbody2D::OnDestroy() { PhysicsWorld::Instance().Unregister(*this); }

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type_ == type) return;
    type_ = type;
    if (!link_.body) return;
    // Box2D recomputes the mass from the fixtures when the type changes, so mass_ has to be
    // applied again afterwards.
    link_.body->SetType(ToB2(type));
    PhysicsWorld::Instance().ApplyMass(*this);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    // Both conditions must hold: switching simulation on for an inactive object leaves its body
    // disabled.
    if (link_.body) link_.body->SetEnabled(simulated && gameObject().activeInHierarchy());
}

glm::vec2 Rigidbody2D::velocity() const {
    // velocity_ is only the last value set; once a body exists, its own velocity is the current
    // one.
    if (!link_.body) return velocity_;
    const b2Vec2 v = link_.body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(glm::vec2 velocity) {
    // A NaN or infinity given to Box2D would spread into the body's pose, so it is turned away
    // before anything is stored.
    if (!IsFinite(velocity)) {
        LogWarning("Rigidbody2D on '" + gameObject().name + "': the velocity must be finite; it stays as it was");
        return;
    }
    velocity_ = velocity;
    if (link_.body) link_.body->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angularVelocity() const {
    return link_.body ? glm::degrees(link_.body->GetAngularVelocity()) : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        LogWarning("Rigidbody2D on '" + gameObject().name + "': the angular velocity must be finite; it stays as it was");
        return;
    }
    angularVelocity_ = degreesPerSecond;
    // For example 180 degrees per second reaches Box2D as about 3.14 radians per second.
    if (link_.body) link_.body->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void Rigidbody2D::SetMass(float mass) {
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected along
    // with zero and negatives.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        LogWarning("Rigidbody2D on '" + gameObject().name + "': the mass must be above 0; it stays " +
                   std::to_string(mass_));
        return;
    }
    mass_ = mass;
    PhysicsWorld::Instance().ApplyMass(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) return;
    gravityScale_ = scale;
    if (link_.body) link_.body->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
    // The negated test drops NaN as well as negative values, without a warning.
    if (!(drag >= 0.0f)) return;
    drag_ = drag;
    if (link_.body) link_.body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!(drag >= 0.0f)) return;
    angularDrag_ = drag;
    if (link_.body) link_.body->SetAngularDamping(drag);
}

void Rigidbody2D::SetConstraints(unsigned constraints) {
    // Bits outside the three flags are cut off: 12 is stored as 4, FreezeRotation alone.
    constraints_ = constraints & RigidbodyConstraints2D::FreezeAll;
    PhysicsWorld::Instance().ApplyFlags(*this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    // Only the rotation bit changes: with both position axes frozen, 3 becomes 7 when freezing and
    // 7 goes back to 3.
    SetConstraints(freeze ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                          : constraints_ & ~RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::SetContinuousCollision(bool continuous) {
    continuous_ = continuous;
    if (link_.body) link_.body->SetBullet(continuous);
}

glm::vec2 Rigidbody2D::position() const {
    if (!link_.body) return glm::vec2(transform().position());
    const b2Vec2 p = link_.body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return link_.body ? glm::degrees(link_.body->GetAngle()) : transform().eulerAngles().z;
}

void Rigidbody2D::MovePosition(glm::vec2 position) {
    // Only recorded here, so a second call before the target is used replaces the first. A target
    // that is not finite is ignored and an earlier one stays.
    if (IsFinite(position)) moveTarget_ = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (std::isfinite(degrees)) rotationTarget_ = glm::radians(degrees);
}

void Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
    if (!IsFinite(force)) {
        LogWarning("Rigidbody2D on '" + gameObject().name + "': the force must be finite; nothing is applied");
        return;
    }
    // Unlike a velocity, a force is not remembered: without a body it is lost.
    if (!link_.body) return;
    // The last argument wakes a sleeping body, which would otherwise ignore the push.
    if (mode == ForceMode2D::Force)
        link_.body->ApplyForceToCenter({force.x, force.y}, true);
    else
        link_.body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddForceAtPosition(glm::vec2 force, glm::vec2 worldPoint, ForceMode2D mode) {
    if (!IsFinite(force) || !IsFinite(worldPoint)) {
        LogWarning("Rigidbody2D on '" + gameObject().name + "': the force must be finite; nothing is applied");
        return;
    }
    if (!link_.body) return;
    // A line of action that misses the centre of mass also turns the body.
    if (mode == ForceMode2D::Force)
        link_.body->ApplyForce({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
    else
        link_.body->ApplyLinearImpulse({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!std::isfinite(torque) || !link_.body) return;
    if (mode == ForceMode2D::Force)
        link_.body->ApplyTorque(torque, true);
    else
        link_.body->ApplyAngularImpulse(torque, true);
}

bool Rigidbody2D::IsSleeping() const { return link_.body && !link_.body->IsAwake(); }
void Rigidbody2D::Sleep() {
    // Box2D clears a moving body's velocity and pending forces here, so waking it later does not
    // resume the motion.
    if (link_.body) link_.body->SetAwake(false);
}
void Rigidbody2D::WakeUp() {
    if (link_.body) link_.body->SetAwake(true);
}

void Rigidbody2D::SetSleepingAllowed(bool allowed) {
    sleepingAllowed_ = allowed;
    // Box2D wakes the body at once when sleeping is disallowed.
    if (link_.body) link_.body->SetSleepingAllowed(allowed);
}

}  // namespace engine
