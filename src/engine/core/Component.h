#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

// Behaviour attached to a game object. The engine calls, in this order: Awake() when the object is
// created (for an object built by a scene or template builder, once the builder has finished and its
// fields are set; for an inactive object, when it first becomes active), Start() once before the
// first Update(), Update() and LateUpdate() every frame while the object is active and the component
// enabled, and OnDestroy() when it goes.
class Component : public Object {
public:
    Component() = default;
    Component(const Component&) = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and the object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    // Physics notifications, delivered after the fixed step that produced them.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    // The object's local scale, or its parent, changed (colliders rebuild their fixtures).
    virtual void OnScaleChanged() {}
    virtual void OnParentChanged() {}

    // Components with a lower order run their Start() first among those pending in the same frame.
    virtual int StartOrder() const { return 0; }

    // Copies the component for Instantiate(live object). Components that can be copied derive from
    // Cloneable<T> below; the others answer nullptr and are left out of the copy with an error.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // Frame routines (see Routine.h). They stop with the component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Timed calls, addressed by name. A repeating call started again under the same name replaces
    // the scheduled one. Calls are skipped while the owner is gone.
    void Invoke(const std::string& name, float delay, std::function<void()> call);
    void InvokeRepeating(const std::string& name, float delay, float period, std::function<void()> call);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    // Holds the component's routines and timed calls where they stand: while held none is resumed
    // or called, and when released their waits in game seconds go on from where they were.
    void PauseTimers(bool paused);
    bool timersPaused() const { return timersPaused_; }

    // Engine bookkeeping.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool destroyed() const { return destroyed_; }
    bool attached() const { return gameObject_ != nullptr; }

    // The frame hooks a type has its own version of; the engine calls only those.
    enum Hook : uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4, kAllHooks = 7 };
    template <class T>
    static constexpr uint8_t HooksOf();
    // A renderer's note of what this component is to it (a component does not change type).
    mutable uint8_t renderKind = 0;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool timersPaused_ = false;
    uint8_t hooks_ = kAllHooks;  // set by AddComponent<T>(); a copy keeps them
};

// A hook is T's own when T, or a class between it and Component, declares it: &T::Update then
// names that class's function. One that cannot be named from here counts as T's own.
template <class T>
constexpr uint8_t Component::HooksOf() {
    uint8_t hooks = 0;
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kUpdate;
    } else {
        hooks |= kUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kLateUpdate;
    } else {
        hooks |= kLateUpdate;
    }
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= kFixedUpdate;
    } else {
        hooks |= kFixedUpdate;
    }
    return hooks;
}

template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine

// GetComponent<T>() is defined with GameObject; pull it in for every user of Component.
#include "engine/core/GameObject.h"
