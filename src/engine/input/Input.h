#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Pointer.h"

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels (Screen.h)
    glm::vec2 deltaPosition{0.0f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// What the player is doing with mouse, touch and keyboard, as the game reads it during a frame.
// The window's event pump feeds SDL events in before each Engine::Step; tests and bots inject.
// "Down" and "Up" answers hold for the one frame that follows the event.
//
// Pointers: the mouse's left button is pointer 0, every finger gets an id of its own from 1 up.
// Pointer events are queued here and dispatched by InputSystem during the frame (UI first, then
// the colliders of the world). Positions are screen pixels, origin bottom-left, y up.
class Input {
public:
    static void HandleSdlEvent(const SDL_Event& event);
    // How window points (y down) and normalised touch positions map to screen pixels (y up). The
    // window installs these so the letterbox bars around the 9:16 area are taken into account;
    // without them the whole window is the screen.
    static void SetScreenMapping(std::function<glm::vec2(glm::vec2)> windowToScreen,
                                 std::function<glm::vec2(glm::vec2)> normalizedToScreen);

    // For tests and bots. The event's delta is worked out from the pointer's previous position.
    // Ids other than 0 are touches.
    static void InjectPointer(const PointerEvent& event);
    static void InjectKey(KeyCode key, bool down);
    static void InjectScroll(glm::vec2 delta);

    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();
    // Wheel movement this frame: y > 0 away from the player.
    static glm::vec2 mouseScrollDelta();

    static int touchCount();
    // The touches of this frame; one that ended stays for the frame of its end.
    static Touch GetTouch(int index);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();

    // The pointer events that arrived since the last call, in order (InputSystem takes them).
    static std::vector<PointerEvent> TakePointerEvents();
    // Forgets every button, key, touch and queued event. The engine clock going back (Engine::Reset)
    // does the same on the next call.
    static void Reset();
};

}  // namespace engine
