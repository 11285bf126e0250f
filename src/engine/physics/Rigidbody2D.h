#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/physics/BodyLink.h"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// Axes a body may not move or turn along; combine with |.
struct RigidbodyConstraints2D {
    static constexpr unsigned None = 0;
    static constexpr unsigned FreezePositionX = 1;
    static constexpr unsigned FreezePositionY = 2;
    static constexpr unsigned FreezePosition = 3;
    static constexpr unsigned FreezeRotation = 4;
    static constexpr unsigned FreezeAll = 7;
};

// A Box2D body for the object and the colliders on it and its children. The body takes the
// object's transform when the game moves it, and writes its pose back after every fixed step
// (x, y and the rotation about z; depth is left alone). Settings may be made before the body
// exists (in a builder); they apply when it is created. Angles are degrees.
class Rigidbody2D : public Cloneable<Rigidbody2D> {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);  // copies the settings, not the body
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    // Kinematic when true, dynamic when false.
    void SetIsKinematic(bool kinematic);
    // A body that is not simulated neither moves nor touches anything.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    glm::vec2 velocity() const;
    void SetVelocity(glm::vec2 velocity);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    float mass() const { return mass_; }
    void SetMass(float mass);  // > 0; inertia follows the colliders' shapes
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    unsigned constraints() const { return constraints_; }
    void SetConstraints(unsigned constraints);
    bool freezeRotation() const { return (constraints_ & RigidbodyConstraints2D::FreezeRotation) != 0; }
    void SetFreezeRotation(bool freeze);
    // Continuous collision against other moving bodies too (static ones always are).
    bool continuousCollision() const { return continuous_; }
    void SetContinuousCollision(bool continuous);

    glm::vec2 position() const;  // world, as the body has it
    float rotation() const;      // degrees
    // Moves the body there during the next step, pushing what is in the way (for kinematic bodies).
    void MovePosition(glm::vec2 position);
    void MoveRotation(float degrees);

    // A force acts during the next fixed step only: Δv = F·dt/m. An impulse changes the velocity
    // at once by J/m.
    void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(glm::vec2 force, glm::vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    bool sleepingAllowed() const { return sleepingAllowed_; }
    void SetSleepingAllowed(bool allowed);

    void Awake() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    glm::vec2 velocity_{0.0f};
    float angularVelocity_ = 0.0f;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    unsigned constraints_ = RigidbodyConstraints2D::None;
    bool continuous_ = false;
    bool sleepingAllowed_ = true;

    // Kept by PhysicsWorld.
    detail::BodyLink link_;
    std::optional<glm::vec2> moveTarget_;
    std::optional<float> rotationTarget_;  // radians
    glm::vec2 velocityBeforeMove_{0.0f};
    float angularVelocityBeforeMove_ = 0.0f;
};

}  // namespace engine
