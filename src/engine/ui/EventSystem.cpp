/*
 * Turns pointer events into handler calls on UI objects and passes keyboard text to the one
 * focused input field. A Down raycasts the canvases, picks the objects for press, click and drag,
 * and stores them per pointer id; later Moves and the closing Up or Cancel use that stored choice,
 * whatever lies under the pointer by then. An event whose pointer has no stored state is answered
 * with false. Focus is held both here and as a flag in the field, and SetFocus and EndEdit call
 * each other, so each updates its own side before making the call.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// The handler interface is cross-cast to Component to reach its owner, so whatever implements T
// must also be a Component.
template <class T>
GameObject* HandlerObject(GameObject* from) {
    if (!from) return nullptr;
    T* handler = FindEventHandler<T>(from);
    return handler ? &dynamic_cast<Component*>(handler)->gameObject() : nullptr;
}

// The target is resolved at the moment of sending, so a reference that has become empty since the
// press makes the call a no-op.
template <class T, class F>
void Send(const Ref<GameObject>& target, F call) {
    if (GameObject* o = target.Get())
        if (T* handler = FindEventHandler<T>(o)) call(*handler);
}

void CollectGraphics(GameObject& object, std::vector<Graphic*>& out) {
    // An inactive object drops its whole subtree, while a disabled graphic below drops only itself
    // and its children are still visited.
    if (!object.activeSelf()) return;
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    // A parent's graphics are added before its children's, which gives the draw order that
    // RaycastAll walks backwards.
    for (Transform* child : object.transform().children()) CollectGraphics(child->gameObject(), out);
}

}  // namespace

EventSystem& EventSystem::Instance() {
    static EventSystem system;
    return system;
}

void EventSystem::Install() {
    if (!PointerRouting::ui) PointerRouting::ui = [](const PointerEvent& e) { return Instance().Route(e); };
}

std::vector<Graphic*> EventSystem::RaycastAll(glm::vec2 screen) {
    std::vector<Graphic*> hits;
    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    // Front to back: the canvas drawn last first, and inside it the graphic drawn last first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        canvas.UpdateLayout();
        std::vector<Graphic*> graphics;
        CollectGraphics(canvas.gameObject(), graphics);
        const Camera* camera = canvas.eventCamera();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            if (!(*g)->raycastTarget || !CanvasGroup::BlocksRaycasts((*g)->gameObject())) continue;
            glm::vec2 local;
            // The order of the tests matters: local has a value only once ScreenPointToLocal has
            // returned true.
            if ((*g)->rectTransform().ScreenPointToLocal(screen, camera, local) && (*g)->HitTest(local)) hits.push_back(*g);
        }
    }
    return hits;
}

Graphic* EventSystem::Raycast(glm::vec2 screen) {
    std::vector<Graphic*> hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

EventSystem::PointerState* EventSystem::Find(int id) {
    for (PointerState& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

// Does nothing for an unknown id. Erasing invalidates pointers obtained from Find, so callers must
// copy what they still need first.
void EventSystem::Release(int id) {
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [&](const PointerState& p) { return p.id == id; }),
                    pointers_.end());
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const PointerState& p : pointers_)
        if (p.id == pointerId) return p.captured;
    return false;
}

bool EventSystem::Route(const PointerEvent& event) {
    // The clock went back: the world was reset (between tests) and every pointer with it.
    if (Time::frameCount < lastFrame_) Reset();
    lastFrame_ = Time::frameCount;
    if (event.phase == PointerEvent::Phase::Down) {
        // A repeated Down for the same id replaces the earlier state, so pointers_ holds at most
        // one entry per id.
        Release(event.pointerId);
        Graphic* hit = Raycast(event.position);
        GameObject* over = hit ? &hit->gameObject() : nullptr;
        // A press anywhere but on the field being edited ends the edit.
        if (InputField* field = focused_.Get(); field && (!over || HandlerObject<IPointerClickHandler>(over) != &field->gameObject()))
            SetFocus(nullptr);
        // By now the focus has been dropped, so a press on empty space ends the edit although the
        // UI declines the event.
        if (!hit) return false;

        PointerState state;
        state.id = event.pointerId;
        state.captured = true;
        state.pressPosition = event.position;
        GameObject* down = HandlerObject<IPointerDownHandler>(over);
        state.click = HandlerObject<IPointerClickHandler>(over);
        // Without a down handler the click object stands in as the press, so that a drag starting
        // on another object can still cancel the click.
        state.press = down ? down : state.click.Get();
        state.drag = HandlerObject<IDragHandler>(over);
        state.eligibleForClick = true;
        // Stored before OnPointerDown runs, so a handler asking IsPointerOverGameObject already
        // gets true for this pointer.
        pointers_.push_back(state);

        PointerEventData data{event.pointerId, event.position, event.delta, event.position, state.press, state.drag, false};
        Send<IPointerDownHandler>(state.press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        return true;
    }

    PointerState* state = Find(event.pointerId);
    if (!state || !state->captured) return false;
    PointerEventData data{event.pointerId, event.position, event.delta, state->pressPosition,
                          state->press, state->drag, state->dragging};

    if (event.phase == PointerEvent::Phase::Move) {
        // With nothing to drag the move is still taken, which keeps a pointer pressed on the UI
        // from acting on the world.
        if (!state->drag) return true;
        // Distance is measured from the press, so slow movement adds up. With a threshold of 10, a
        // press at (100, 100) starts dragging at (106, 108), exactly 10 away.
        if (!state->dragging && glm::distance(event.position, state->pressPosition) >= pixelDragThreshold) {
            state->dragging = data.dragging = true;
            Send<IBeginDragHandler>(state->drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            // Dragging something other than what was pressed (a list under a button) lets go of the press.
            if (state->press.Get() && state->press.Get() != state->drag.Get()) {
                Send<IPointerUpHandler>(state->press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                // Emptied so that the closing Up or Cancel does not send a second OnPointerUp to
                // the same object.
                state->press.Reset();
                state->eligibleForClick = false;
            }
        }
        // The move that begins the drag also delivers its first OnDrag, right after OnBeginDrag.
        if (state->dragging) Send<IDragHandler>(state->drag, [&](IDragHandler& h) { h.OnDrag(data); });
        return true;
    }

    // Up or Cancel: up to the press, a click when released over what was pressed, then the drag ends.
    const PointerState ended = *state;
    // Released before the handlers run, so they already see the pointer as gone. From here on
    // state dangles and only the copy may be used.
    Release(event.pointerId);
    Send<IPointerUpHandler>(ended.press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (event.phase == PointerEvent::Phase::Up && ended.eligibleForClick && ended.click.Get()) {
        // Click handler objects are compared rather than graphics, so pressing a button's icon and
        // releasing over its label still clicks when both lead to the same handler.
        Graphic* hit = Raycast(event.position);
        if (hit && HandlerObject<IPointerClickHandler>(&hit->gameObject()) == ended.click.Get())
            Send<IPointerClickHandler>(ended.click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (ended.dragging) Send<IEndDragHandler>(ended.drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    return true;
}

void EventSystem::SetFocus(InputField* field) {
    InputField* previous = focused_.Get();
    if (previous == field) return;
    // Assigned before EndEdit, which would otherwise find the old field still focused here and
    // call SetFocus(nullptr).
    focused_ = Ref<InputField>(field);
    if (previous) previous->EndEdit();
    if (field) field->focused_ = true;
}

void EventSystem::SubmitText(const std::string& utf8) {
    if (InputField* f = focused_.Get()) f->AppendText(utf8);
}

void EventSystem::SubmitBackspace() {
    if (InputField* f = focused_.Get()) f->Backspace();
}

void EventSystem::SubmitEnter() {
    if (InputField* f = focused_.Get()) f->EndEdit();
}

void EventSystem::Reset() {
    // Nothing is notified: no up, end of drag or end of edit is sent. A field that was focused
    // clears its own flag in its next LateUpdate.
    pointers_.clear();
    focused_.Reset();
}

}  // namespace engine::ui
