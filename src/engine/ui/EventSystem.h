#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Pointer.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Graphic;
class InputField;

// The UI side of pointer routing. Installed into PointerRouting::ui with the first canvas: a down
// over a graphic that takes the pointer (front to back, canvas groups that block respected) keeps
// that pointer for the UI until it goes up; every other pointer is left to the world. Handlers
// are found on the hit object or its ancestors (EventHandlers.h); drags begin once the pointer
// has moved pixelDragThreshold pixels and go to the object that began them.
class EventSystem {
public:
    static EventSystem& Instance();
    // Puts Route into PointerRouting::ui unless something else is there already.
    static void Install();

    float pixelDragThreshold = 10;

    // Answers true when the UI takes the event.
    bool Route(const PointerEvent& event);
    // The topmost graphic taking the pointer at a screen point, or nullptr.
    Graphic* Raycast(glm::vec2 screen);
    // Every graphic taking the pointer at a screen point, front to back.
    std::vector<Graphic*> RaycastAll(glm::vec2 screen);
    bool IsPointerOverGameObject(int pointerId = 0) const;

    // Keyboard text for the focused input field (SDL_TEXTINPUT, Backspace, Enter).
    void SubmitText(const std::string& utf8);
    void SubmitBackspace();
    void SubmitEnter();
    void SetFocus(InputField* field);
    InputField* focused() const { return focused_.Get(); }

    // Forgets every pointer (between tests, or when the app loses focus).
    void Reset();

private:
    struct PointerState {
        int id = 0;
        bool captured = false;
        glm::vec2 pressPosition{0};
        Ref<GameObject> press;
        Ref<GameObject> drag;
        Ref<GameObject> click;
        bool dragging = false;
        bool eligibleForClick = false;
    };
    PointerState* Find(int id);
    void Release(int id);
    Ref<InputField> focused_;
    std::vector<PointerState> pointers_;
    int64_t lastFrame_ = 0;
};

}  // namespace engine::ui
