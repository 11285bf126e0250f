#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// A multicast list of listeners, owned as a static member by one class. Listeners run
// synchronously in the order in which they were added; a raise works on the list as it was when
// the raise began (listeners added or removed meanwhile take effect from the next raise); a
// listener that belongs to a destroyed component is skipped. A listener is removed by naming the
// same owner and member function that added it, as a delegate is removed.
template <class... Args>
class EventChannel {
public:
    using Function = std::function<void(Args...)>;

    // A member function of a component: skipped once the component is destroyed.
    // A member function of a plain object: the object stays until removed or the channel emptied.
    template <class T>
    void Add(T* owner, void (T::*member)(Args...)) {
        Listener l;
        l.owner = owner;
        l.key = KeyOf(member);
        l.call = [owner, member](Args... args) { (owner->*member)(args...); };
        if constexpr (std::is_base_of_v<engine::Component, T>) l.liveness = engine::Ref<engine::Component>(owner);
        Append(std::move(l));
    }

    // A lambda that belongs to an owner (skipped once a component owner is destroyed), removed with
    // RemoveOwner. With a null owner it stays until the channel is emptied.
    template <class T>
    void Add(T* owner, Function call) {
        Listener l;
        l.owner = owner;
        l.call = std::move(call);
        if constexpr (std::is_base_of_v<engine::Component, T>) l.liveness = engine::Ref<engine::Component>(owner);
        Append(std::move(l));
    }
    void Add(Function call) { Add<void>(nullptr, std::move(call)); }

    // Removes the last listener added with this owner and member, as a delegate removal does.
    template <class T>
    void Remove(T* owner, void (T::*member)(Args...)) {
        const auto key = KeyOf(member);
        auto next = std::make_shared<List>(*listeners_);
        for (auto it = next->rbegin(); it != next->rend(); ++it)
            if (it->owner == owner && it->key == key) {
                next->erase(std::next(it).base());
                listeners_ = std::move(next);
                return;
            }
    }

    // Removes every listener of the owner.
    void RemoveOwner(const void* owner) {
        auto next = std::make_shared<List>();
        for (const auto& l : *listeners_)
            if (l.owner != owner) next->push_back(l);
        listeners_ = std::move(next);
    }

    void RemoveAll() { listeners_ = std::make_shared<List>(); }
    // The channel "created anew": a fresh, empty list.
    void Renew() { RemoveAll(); }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = listeners_;
        for (const auto& l : *snapshot) {
            if (l.liveness.Id().generation != 0 && !l.liveness) continue;
            l.call(args...);
        }
    }

    int Count() const { return static_cast<int>(listeners_->size()); }
    bool IsEmpty() const { return listeners_->empty(); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Listener {
        const void* owner = nullptr;
        Key key{};
        Function call;
        engine::Ref<engine::Component> liveness;  // empty for plain owners
    };
    using List = std::vector<Listener>;

    template <class M>
    static Key KeyOf(M member) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &member, sizeof(M));
        return key;
    }

    void Append(Listener l) {
        auto next = std::make_shared<List>(*listeners_);
        next->push_back(std::move(l));
        listeners_ = std::move(next);
    }

    std::shared_ptr<const List> listeners_ = std::make_shared<List>();
};
