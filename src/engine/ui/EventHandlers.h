#pragma once
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

// What a pointer handler is told. Positions are screen pixels (origin bottom-left, y up).
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0};
    glm::vec2 delta{0};          // movement since this pointer's previous event
    glm::vec2 pressPosition{0};
    Ref<GameObject> pointerPress;  // the object that took the press
    Ref<GameObject> pointerDrag;   // the object being dragged
    bool dragging = false;
};

// Components implement these to receive pointer events; widgets through the UI, world objects
// with colliders through the input system. An event goes to the first component on the hit
// object, or on its nearest ancestor, that implements the interface.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
// Up over the object that took the down.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Once the pointer has moved beyond the drag threshold since its down.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
// Every move while dragging (the first one right after the begin-drag).
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// The first enabled component implementing T on the object or its nearest ancestor.
template <class T>
T* FindEventHandler(GameObject* object) {
    for (GameObject* o = object; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        for (const auto& c : o->components())
            if (c->IsAlive() && c->enabled())
                if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

}  // namespace engine
