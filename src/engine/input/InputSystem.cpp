/*
 * Hands the frame's queued pointer events to the UI and then to the world, where they become
 * press, drag, release and click calls on game objects. ProcessInput drains the queue;
 * RouteToWorld keeps one record per held pointer in pointers_, written at Down and erased at Up or
 * Cancel. Moves and releases therefore go to the object that was pressed, whatever lies under the
 * pointer by then. PickWorldObject chooses that object at Down and is asked again at Up to decide
 * on a click.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

InputSystem& InputSystem::Instance() {
    // Never destroyed, like the engine's other systems.
    static InputSystem* instance = new InputSystem();
    return *instance;
}

InputSystem::InputSystem() {
    // A world route that was installed earlier is kept. Capturing `this` is fine because the
    // instance is never destroyed.
    if (!PointerRouting::world) PointerRouting::world = [this](const PointerEvent& e) { RouteToWorld(e); };
    Engine::Instance().AddSystem(this);
}

void InputSystem::ProcessInput() {
    for (const PointerEvent& event : Input::TakePointerEvents()) {
        // An unset UI route counts as "not taken", so the event goes on to the world.
        if (PointerRouting::ui && PointerRouting::ui(event)) continue;
        if (PointerRouting::world) PointerRouting::world(event);
    }
}

GameObject* InputSystem::PickWorldObject(glm::vec2 screen) const {
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const glm::vec3 world = camera->ScreenToWorldPoint(glm::vec3(screen, 0.0f));
    Collider2D* top = nullptr;
    // Nearest to the camera wins; among equals the one made last, which is drawn last.
    for (Collider2D* c : PhysicsWorld::Instance().OverlapPointAll(glm::vec2(world)))
        if (!top || c->transform().position().z <= top->transform().position().z) top = c;
    return top ? &top->gameObject() : nullptr;
}

void InputSystem::RouteToWorld(const PointerEvent& event) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const WorldPointer& p) { return p.id == event.pointerId; });
    if (event.phase == PointerEvent::Phase::Down) {
        if (it == pointers_.end()) it = pointers_.insert(pointers_.end(), WorldPointer{event.pointerId});
        *it = WorldPointer{event.pointerId, Ref<GameObject>(PickWorldObject(event.position)), event.position, false};
    }
    // Ends the path of a Move or release without a recorded Down, such as a hovering mouse or a
    // press the UI took.
    if (it == pointers_.end()) return;
    // A copy, because the erase below removes the entry that the release branch still needs.
    const WorldPointer pointer = *it;
    const bool released = event.phase == PointerEvent::Phase::Up || event.phase == PointerEvent::Phase::Cancel;
    if (released) pointers_.erase(it);
    GameObject* press = pointer.press.Get();
    // A press over empty space is recorded with no object, so dragging it onto a collider later
    // sends nothing.
    if (!press) return;

    PointerEventData data;
    data.pointerId = event.pointerId;
    data.position = event.position;
    data.delta = event.delta;
    data.pressPosition = pointer.pressPosition;
    data.pointerPress = pointer.press;
    data.dragging = pointer.dragging;
    if (pointer.dragging) data.pointerDrag = pointer.press;

    // Each handler may destroy the object: look it up again before every call.
    switch (event.phase) {
        case PointerEvent::Phase::Down:
            if (auto* h = FindEventHandler<IPointerDownHandler>(press)) h->OnPointerDown(data);
            return;
        case PointerEvent::Phase::Move:
            if (!pointer.dragging) {
                // The first Move starts the drag, with no minimum distance. Down, Move, Move, Up
                // gives OnPointerDown, OnBeginDrag, OnDrag, OnDrag, OnEndDrag, OnPointerUp and no
                // click. The flag is stored before any handler runs, so `it` is not touched
                // afterwards.
                it->dragging = data.dragging = true;
                data.pointerDrag = pointer.press;
                if (auto* h = FindEventHandler<IBeginDragHandler>(press)) h->OnBeginDrag(data);
            }
            if (auto* h = FindEventHandler<IDragHandler>(pointer.press.Get())) h->OnDrag(data);
            return;
        case PointerEvent::Phase::Up:
        case PointerEvent::Phase::Cancel:
            if (pointer.dragging)
                if (auto* h = FindEventHandler<IEndDragHandler>(press)) h->OnEndDrag(data);
            if (auto* h = FindEventHandler<IPointerUpHandler>(pointer.press.Get())) h->OnPointerUp(data);
            if (event.phase == PointerEvent::Phase::Up && !pointer.dragging && pointer.press &&
                PickWorldObject(event.position) == pointer.press.Get())
                if (auto* h = FindEventHandler<IPointerClickHandler>(pointer.press.Get())) h->OnPointerClick(data);
            return;
    }
}

}  // namespace engine
