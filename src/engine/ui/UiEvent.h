#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {

// A widget's listener list (a button's click, a slider's value change). Listeners run in the order
// added, on the list as it was when the invoke began; one added with a component owner is skipped
// once that component is destroyed.
template <class... Args>
class UiEvent {
public:
    using Function = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Function call, Component* owner = nullptr) {
        auto next = std::make_shared<List>(*listeners_);
        next->push_back({nextId_, std::move(call), Ref<Component>(owner), owner != nullptr});
        listeners_ = std::move(next);
        return nextId_++;
    }
    void RemoveListener(int id) {
        auto next = std::make_shared<List>();
        for (const auto& l : *listeners_)
            if (l.id != id) next->push_back(l);
        listeners_ = std::move(next);
    }
    void RemoveAllListeners() { listeners_ = std::make_shared<List>(); }
    int listenerCount() const { return static_cast<int>(listeners_->size()); }

    void Invoke(Args... args) const {
        const std::shared_ptr<const List> snapshot = listeners_;
        for (const auto& l : *snapshot) {
            if (l.hasOwner && !l.owner) continue;
            l.call(args...);
        }
    }

private:
    struct Listener {
        int id;
        Function call;
        Ref<Component> owner;
        bool hasOwner;
    };
    using List = std::vector<Listener>;
    std::shared_ptr<const List> listeners_ = std::make_shared<List>();
    int nextId_ = 1;
};

}  // namespace engine::ui
