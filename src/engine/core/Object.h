#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

// Every game object and component is registered in a slot with a generation number. A `Ref<T>`
// remembers slot and generation, so it tests false once its target is destroyed, even when the
// slot has been reused since.
struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    Object(const Object&);             // a copy is a new object with an id of its own
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId Id() const { return id_; }
    // False from the moment the object is destroyed (DestroyImmediate, or end of frame after Destroy).
    bool IsAlive() const;

    static bool IsAlive(ObjectId id);

protected:
    // Called by the owner when the object leaves the world; the memory may live a little longer.
    void Unregister();

private:
    ObjectId id_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : ptr_(target), id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return ptr_ && Object::IsAlive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    void Reset() { *this = Ref(); }
    bool operator==(const Ref& other) const { return id_ == other.id_; }

private:
    T* ptr_ = nullptr;
    ObjectId id_;
};

}  // namespace engine
