#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "ui/TypeName.h"
#include "ui/UiLayer.h"

namespace quobble {

// A scene's list of UI components of one kind, in the order the scene lists them; that order decides
// which element a lookup returns.
template <class T>
class UiElementsManager {
public:
    virtual ~UiElementsManager() = default;

    engine::Ref<UiLayer> uiLayer;  // the layer the elements live under
    std::vector<engine::Ref<T>> elements;

    // The first live element that is a K (or derives from it). A missing element is logged and
    // answers nullptr, so callers must check.
    template <class K>
    K* Get() const {
        static_assert(std::is_base_of_v<T, K>, "Get<K>: K must be the managed type or derive from it");
        for (const auto& element : elements)
            if (T* live = element.Get())
                if (K* match = dynamic_cast<K*>(live)) return match;
        engine::LogError("Could not get " + TypeName<K>() + " because its null. Make sure to add it to " +
                         TypeName(typeid(*this)));
        return nullptr;
    }
};

}  // namespace quobble
