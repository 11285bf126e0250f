#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Pointer.h"

namespace engine {

class GameObject;

// Dispatches the frame's pointer events in ProcessInput: each goes to PointerRouting::ui first
// and, when the UI does not take it, to PointerRouting::world. The world side is installed here:
// a pointer that goes down over a collider (the main camera's screen-to-world point; the nearest
// to the camera when several overlap, that is the lowest z) sends OnPointerDown to the handler on
// the collider's object or its nearest ancestor (engine/ui/EventHandlers.h); every move while it
// is held sends OnBeginDrag once and then OnDrag with the movement; the release sends OnEndDrag
// (after a drag), OnPointerUp and, when the pointer is still over the object, OnPointerClick.
// The system registers itself with the engine on first use.
class InputSystem : public EngineSystem {
public:
    static InputSystem& Instance();

    void ProcessInput() override;

    // The world side of pointer routing.
    void RouteToWorld(const PointerEvent& event);
    // The object whose collider is topmost under a screen point, or nullptr.
    GameObject* PickWorldObject(glm::vec2 screen) const;

private:
    InputSystem();
    struct WorldPointer {
        int id = 0;
        Ref<GameObject> press;
        glm::vec2 pressPosition{0.0f};
        bool dragging = false;
    };
    std::vector<WorldPointer> pointers_;
};

}  // namespace engine
