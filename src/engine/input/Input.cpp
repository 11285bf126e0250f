/*
 * Turns SDL events and injected input into state that is polled once per frame, and into a queue
 * of pointer events. Both routes end in the same few helpers, which change the single State behind
 * S() and stamp each change with the number of the next frame. Queries compare those stamps with
 * Time::frameCount, so a press or release shows only after the clock has advanced. Pointer id 0 is
 * the left mouse button and other ids are touches. Entry points that read or change the state,
 * apart from Reset, call Refresh first, which expires old touches and notices a restarted clock.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <unordered_map>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

namespace engine {

// HandleSdlEvent casts SDL key codes straight to KeyCode without a table, so the numbers must
// agree. These checks sample the ends of several key ranges and stop the build if they differ.
static_assert(static_cast<int32_t>(KeyCode::A) == SDLK_a && static_cast<int32_t>(KeyCode::Z) == SDLK_z);
static_assert(static_cast<int32_t>(KeyCode::Alpha0) == SDLK_0 && static_cast<int32_t>(KeyCode::Alpha9) == SDLK_9);
static_assert(static_cast<int32_t>(KeyCode::Return) == SDLK_RETURN && static_cast<int32_t>(KeyCode::Escape) == SDLK_ESCAPE);
static_assert(static_cast<int32_t>(KeyCode::F1) == SDLK_F1 && static_cast<int32_t>(KeyCode::F12) == SDLK_F12);
static_assert(static_cast<int32_t>(KeyCode::RightArrow) == SDLK_RIGHT && static_cast<int32_t>(KeyCode::UpArrow) == SDLK_UP);
static_assert(static_cast<int32_t>(KeyCode::Home) == SDLK_HOME && static_cast<int32_t>(KeyCode::PageDown) == SDLK_PAGEDOWN);
static_assert(static_cast<int32_t>(KeyCode::LeftShift) == SDLK_LSHIFT && static_cast<int32_t>(KeyCode::RightAlt) == SDLK_RALT);

namespace {

// "Down" and "up" are stamped with the frame that will see them: events arrive between frames
// (or during one, from a bot) and are read in the next.
struct Button {
    // Changes at once, unlike the stamps. A press and release both handled during frame 10 leave
    // this false but set downFrame and upFrame to 11, so a quick click is still seen.
    bool held = false;
    int64_t downFrame = -1;
    int64_t upFrame = -1;
};

// A negative endedFrame marks a live touch. An ended one stays in the list through the frame that
// reports its end, then Refresh erases it.
struct TouchState {
    int fingerId;
    SDL_FingerID sdlFinger;  // -1 for injected touches
    glm::vec2 position;
    // The sum of the moves stamped movedFrame. It goes stale after that frame, so GetTouch answers
    // zero instead.
    glm::vec2 frameDelta{0.0f};
    int64_t beganFrame;
    int64_t movedFrame = -1;
    int64_t endedFrame = -1;
    bool canceled = false;
};

// A default State is the full reset. The screen mappings are kept outside it and therefore survive
// both Reset and a restarted clock.
struct State {
    // Indexed as MouseButtonIndex answers; the queries repeat the size 5 as their bound.
    std::array<Button, 5> mouse;
    glm::vec2 mousePosition{0.0f};
    std::unordered_map<int32_t, Button> keys;
    glm::vec2 scroll{0.0f};
    int64_t scrollFrame = -1;
    std::vector<TouchState> touches;
    std::vector<PointerEvent> queue;
    int64_t lastFrame = 0;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
State& S() {
    static State state;
    return state;
}

// An event handled in frame 10 is stamped 11: "down" queries are true throughout frame 11 and
// false in 12, with no flag to clear.
int64_t FrameOfNextRead() { return Time::frameCount + 1; }

// Forgets everything when the engine clock went back, and drops touches that ended earlier.
void Refresh() {
    State& s = S();
    // Without this, stamps left from the earlier run would match again once the new clock reached
    // their numbers, and held buttons would stay held.
    if (Time::frameCount < s.lastFrame) s = State{};
    s.lastFrame = Time::frameCount;
    // A touch ended with stamp 11 is kept during frame 11 and erased by the first call in frame
    // 12. Erasing moves elements, so pointers from FindTouch must not be kept across a Refresh.
    std::erase_if(s.touches, [](const TouchState& t) { return t.endedFrame >= 0 && t.endedFrame < Time::frameCount; });
}

void Queue(const PointerEvent& event) {
    InputSystem::Instance();  // make sure someone dispatches it
    auto& queue = S().queue;
    // Moves of one pointer within a frame travel as one event, with the movements summed.
    if (event.phase == PointerEvent::Phase::Move && !queue.empty() && queue.back().phase == PointerEvent::Phase::Move &&
        queue.back().pointerId == event.pointerId) {
        // Only the last queued event can absorb a move, which keeps the order against presses and
        // other pointers. Deltas of 3 and 4 become one of 7 at the latest position. Events carry
        // no stamp here, so a run of merged moves is ended by TakePointerEvents emptying the
        // queue.
        queue.back().position = event.position;
        queue.back().delta += event.delta;
        return;
    }
    queue.push_back(event);
}

// Callers check held first; otherwise a repeated press would renew the stamp and read as a second
// one.
void Press(Button& b) {
    b.held = true;
    b.downFrame = FrameOfNextRead();
}

void Release(Button& b) {
    b.held = false;
    b.upFrame = FrameOfNextRead();
}

// Skips ended touches, so an id can be used again while its former touch is still reporting its
// end. The pointer is good only until the list grows or is erased from.
TouchState* FindTouch(int fingerId) {
    for (auto& t : S().touches)
        if (t.fingerId == fingerId && t.endedFrame < 0) return &t;
    return nullptr;
}

// The lowest id that no live touch uses, as a phone numbers its fingers.
int FreeFingerId() {
    // Starts at 1 because 0 is the mouse. With 1 and 3 live, the answer is 2.
    for (int id = 1;; ++id)
        if (!FindTouch(id)) return id;
}

// A second Down for a pointer already down is dropped before it changes a position or queues an
// event. For id 0 the SDL finger is ignored.
void PointerDown(int id, glm::vec2 position, SDL_FingerID sdlFinger) {
    State& s = S();
    if (id == 0) {
        if (s.mouse[0].held) return;
        s.mousePosition = position;
        Press(s.mouse[0]);
    } else {
        if (FindTouch(id)) return;
        s.touches.push_back({id, sdlFinger, position, {0.0f, 0.0f}, FrameOfNextRead()});
    }
    Queue({id, PointerEvent::Phase::Down, position, {0.0f, 0.0f}});
}

void PointerMove(int id, glm::vec2 position) {
    State& s = S();
    glm::vec2 delta;
    if (id == 0) {
        delta = position - s.mousePosition;
        s.mousePosition = position;
        // Hovering updates the position but queues nothing; only a drag produces Move events.
        if (!s.mouse[0].held) return;
    } else {
        TouchState* t = FindTouch(id);
        if (!t) return;
        delta = position - t->position;
        t->position = position;
        // The first move for a new frame restarts the sum. Moves of (2, 0) and (3, 0) before the
        // same read give (5, 0).
        if (t->movedFrame != FrameOfNextRead()) t->frameDelta = glm::vec2(0.0f);
        t->frameDelta += delta;
        t->movedFrame = FrameOfNextRead();
    }
    Queue({id, PointerEvent::Phase::Move, position, delta});
}

void PointerUp(int id, glm::vec2 position, bool cancel) {
    State& s = S();
    glm::vec2 delta;
    if (id == 0) {
        if (!s.mouse[0].held) return;
        // The release carries any movement since the last known position, so the queued deltas add
        // up to the whole path.
        delta = position - s.mousePosition;
        s.mousePosition = position;
        // Button does not record a cancel: GetMouseButtonUp is true for it too, and only the
        // queued event's phase tells them apart.
        Release(s.mouse[0]);
    } else {
        TouchState* t = FindTouch(id);
        if (!t) return;
        delta = position - t->position;
        t->position = position;
        // From here on FindTouch no longer finds this touch, so further moves or releases for it
        // are ignored.
        t->endedFrame = FrameOfNextRead();
        t->canceled = cancel;
    }
    Queue({id, cancel ? PointerEvent::Phase::Cancel : PointerEvent::Phase::Up, position, delta});
}

// SDL repeats key-down events while a key is held. The held check drops them, so GetKeyDown
// answers true for one frame per press.
void Key(KeyCode key, bool down) {
    Button& b = S().keys[static_cast<int32_t>(key)];
    if (down && !b.held) Press(b);
    if (!down && b.held) Release(b);
}

std::function<glm::vec2(glm::vec2)>& WindowMapping() {
    static std::function<glm::vec2(glm::vec2)> mapping;
    return mapping;
}

std::function<glm::vec2(glm::vec2)>& TouchMapping() {
    static std::function<glm::vec2(glm::vec2)> mapping;
    return mapping;
}

// SDL's window coordinates (points, y down) -> screen pixels (y up).
glm::vec2 FromWindow(Uint32 windowId, float x, float y) {
    // A mapping replaces the whole conversion and receives the raw window coordinates, y still
    // down.
    if (WindowMapping()) return WindowMapping()({x, y});
    // The scale stays 1 when the window is unknown or has no size, which also avoids dividing by
    // zero.
    float sx = 1.0f, sy = 1.0f;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) {
            sx = static_cast<float>(Screen::width) / static_cast<float>(w);
            sy = static_cast<float>(Screen::height) / static_cast<float>(h);
        }
    }
    // With an 800 x 600 window and a 1600 x 1200 screen, (100, 50) becomes (200, 1100).
    return {x * sx, static_cast<float>(Screen::height) - y * sy};
}

glm::vec2 FromTouch(float x, float y) {
    if (TouchMapping()) return TouchMapping()({x, y});
    // SDL gives finger positions as fractions with y down: (0.25, 0.25) on a 1600 x 1200 screen is
    // (400, 900).
    return {x * static_cast<float>(Screen::width), (1.0f - y) * static_cast<float>(Screen::height)};
}

// SDL numbers middle before right, while the indices here put right first, so subtracting one
// would swap them.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

TouchState* FindSdlTouch(SDL_FingerID finger) {
    for (auto& t : S().touches)
        if (t.sdlFinger == finger && t.endedFrame < 0) return &t;
    return nullptr;
}

// Losing the window's focus lets go of everything, so nothing stays held.
void ReleaseAll() {
    State& s = S();
    for (auto& [key, b] : s.keys)
        if (b.held) Release(b);
    // Does nothing unless the left button is held. Cancelling at the stored position makes the
    // delta zero.
    PointerUp(0, s.mousePosition, true);
    for (size_t i = 1; i < s.mouse.size(); ++i)
        if (s.mouse[i].held) Release(s.mouse[i]);
    std::vector<int> live;
    for (const auto& t : s.touches)
        if (t.endedFrame < 0) live.push_back(t.fingerId);
    for (int id : live) PointerUp(id, FindTouch(id)->position, true);
}

bool Within(int64_t frame) { return frame == Time::frameCount; }

}  // namespace

// Passing an empty function brings back the built-in conversion for that kind of input.
void Input::SetScreenMapping(std::function<glm::vec2(glm::vec2)> windowToScreen,
                             std::function<glm::vec2(glm::vec2)> normalizedToScreen) {
    WindowMapping() = std::move(windowToScreen);
    TouchMapping() = std::move(normalizedToScreen);
}

void Input::HandleSdlEvent(const SDL_Event& e) {
    Refresh();
    State& s = S();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // the finger events carry it already
            const int index = MouseButtonIndex(e.button.button);
            if (index < 0) return;
            const glm::vec2 position = FromWindow(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Only the left button acts as a pointer and queues events; the others change just
            // their Button and the mouse position.
            if (index == 0) {
                if (down) {
                    PointerDown(0, position, -1);
                } else {
                    PointerUp(0, position, false);
                }
            } else {
                s.mousePosition = position;
                if (down && !s.mouse[static_cast<size_t>(index)].held) Press(s.mouse[static_cast<size_t>(index)]);
                if (!down && s.mouse[static_cast<size_t>(index)].held) Release(s.mouse[static_cast<size_t>(index)]);
            }
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            PointerMove(0, FromWindow(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // SDL reports flipped wheels with opposite signs, so this brings both kinds to one
            // direction.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            InjectScroll(glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);
            return;
        }
        case SDL_FINGERDOWN:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse events carry it already
            PointerDown(FreeFingerId(), FromTouch(e.tfinger.x, e.tfinger.y), e.tfinger.fingerId);
            return;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // A finger with no live touch, such as one cancelled when focus was lost, is ignored
            // until it goes down again.
            if (TouchState* t = FindSdlTouch(e.tfinger.fingerId)) {
                const glm::vec2 position = FromTouch(e.tfinger.x, e.tfinger.y);
                if (e.type == SDL_FINGERUP)
                    PointerUp(t->fingerId, position, false);
                else
                    PointerMove(t->fingerId, position);
            }
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(static_cast<KeyCode>(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            return;
        default: return;
    }
}

// The event's own delta is not used; the helpers work it out from the pointer's stored position.
void Input::InjectPointer(const PointerEvent& event) {
    Refresh();
    switch (event.phase) {
        case PointerEvent::Phase::Down: PointerDown(event.pointerId, event.position, -1); break;
        case PointerEvent::Phase::Move: PointerMove(event.pointerId, event.position); break;
        case PointerEvent::Phase::Up: PointerUp(event.pointerId, event.position, false); break;
        case PointerEvent::Phase::Cancel: PointerUp(event.pointerId, event.position, true); break;
    }
}

void Input::InjectKey(KeyCode key, bool down) {
    Refresh();
    Key(key, down);
}

void Input::InjectScroll(glm::vec2 delta) {
    Refresh();
    State& s = S();
    // Scrolls before the same read add up, and the first one for a later frame starts from zero.
    if (s.scrollFrame != FrameOfNextRead()) s.scroll = glm::vec2(0.0f);
    s.scroll += delta;
    s.scrollFrame = FrameOfNextRead();
}

bool Input::GetMouseButton(int button) {
    Refresh();
    return button >= 0 && button < 5 && S().mouse[static_cast<size_t>(button)].held;
}

bool Input::GetMouseButtonDown(int button) {
    Refresh();
    return button >= 0 && button < 5 && Within(S().mouse[static_cast<size_t>(button)].downFrame);
}

bool Input::GetMouseButtonUp(int button) {
    Refresh();
    return button >= 0 && button < 5 && Within(S().mouse[static_cast<size_t>(button)].upFrame);
}

glm::vec2 Input::mousePosition() {
    Refresh();
    return S().mousePosition;
}

glm::vec2 Input::mouseScrollDelta() {
    Refresh();
    return Within(S().scrollFrame) ? S().scroll : glm::vec2(0.0f);
}

// Includes touches ending this frame. The filter must match the one in GetTouch, so that each
// index below this count finds a touch.
int Input::touchCount() {
    Refresh();
    return static_cast<int>(std::count_if(S().touches.begin(), S().touches.end(),
                                          [](const TouchState& t) { return t.beganFrame <= Time::frameCount; }));
}

Touch Input::GetTouch(int index) {
    Refresh();
    int seen = 0;
    for (const TouchState& t : S().touches) {
        if (t.beganFrame > Time::frameCount) continue;  // arrives with the next frame
        if (seen++ != index) continue;
        Touch touch{t.fingerId, t.position, Within(t.movedFrame) ? t.frameDelta : glm::vec2(0.0f), TouchPhase::Stationary};
        // The end is tested first: a touch that began and ended before the same read has equal
        // stamps and reports Ended or Canceled, not Began.
        if (Within(t.endedFrame))
            touch.phase = t.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        else if (Within(t.beganFrame))
            touch.phase = TouchPhase::Began;
        else if (Within(t.movedFrame))
            touch.phase = TouchPhase::Moved;
        return touch;
    }
    // An index outside the current touches gets a default Touch.
    return Touch{};
}

bool Input::GetKey(KeyCode key) {
    Refresh();
    // Uses find because indexing the map would add an entry for each key asked about.
    auto it = S().keys.find(static_cast<int32_t>(key));
    return it != S().keys.end() && it->second.held;
}

bool Input::GetKeyDown(KeyCode key) {
    Refresh();
    auto it = S().keys.find(static_cast<int32_t>(key));
    return it != S().keys.end() && Within(it->second.downFrame);
}

bool Input::GetKeyUp(KeyCode key) {
    Refresh();
    auto it = S().keys.find(static_cast<int32_t>(key));
    return it != S().keys.end() && Within(it->second.upFrame);
}

// Looks at keys only; held mouse buttons and touches do not count.
bool Input::anyKey() {
    Refresh();
    for (const auto& [key, b] : S().keys)
        if (b.held) return true;
    return false;
}

// Hands over the events in arrival order and leaves the queue empty, so each event goes to one
// caller only.
std::vector<PointerEvent> Input::TakePointerEvents() {
    Refresh();
    std::vector<PointerEvent> events;
    events.swap(S().queue);
    return events;
}

void Input::Reset() { S() = State{}; }

}  // namespace engine
