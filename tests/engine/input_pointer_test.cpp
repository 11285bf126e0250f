/*
 * Checks how injected input and SDL events reach game objects as pointer callbacks, and how they
 * answer when Input is polled. The world cases build box pieces in front of a main camera, turn
 * world points into screen points, and send one event per frame through the PointerRouting::ui
 * hook and then on to the colliders. The polling cases queue events, run a frame and read Input
 * directly. Input and the hook are static state shared by the whole program, so they are reset or
 * put back around the cases.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventHandlers.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// Records callbacks in the order they arrive, so a test can compare the full sequence and also
// notice a callback that should not have come.
struct PieceLog : Component,
                  IPointerDownHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IPointerUpHandler,
                  IPointerClickHandler {
    std::vector<std::string> events;
    glm::vec2 dragged{0.0f};
    void OnPointerDown(PointerEventData&) override { events.push_back("Down"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("BeginDrag"); }
    void OnDrag(PointerEventData& d) override {
        events.push_back("Drag");
        // Summed over all drag callbacks: moves of (30, 0) and then (30, 10) must end at (60, 10).
        dragged += d.delta;
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("EndDrag"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("Up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("Click"); }
};

// A board with a main camera and pieces, and the UI hook put back afterwards.
class WorldPointers : public ::testing::Test {
protected:
    // Members are built before this body runs, so the harness already exists when the camera
    // object is created.
    WorldPointers() {
        Input::Reset();
        savedUi_ = PointerRouting::ui;
        PointerRouting::ui = nullptr;
        GameObject& eye = GameObject::Create("Main Camera");
        eye.tag = "MainCamera";
        // The camera stands on the negative z side, so of two overlapping pieces the one with the
        // smaller z is nearer.
        eye.transform().SetPosition({0, 0, -10});
        camera_ = &eye.AddComponent<Camera>();
    }
    ~WorldPointers() override {
        // The drag test leaves a lambda here that refers to its own locals. Putting the old hook
        // back keeps it from being called after those locals are gone.
        PointerRouting::ui = savedUi_;
        Input::Reset();
    }

    PieceLog& Piece(const std::string& name, glm::vec3 position) {
        GameObject& piece = GameObject::Create(name);
        piece.transform().SetPosition(position);
        piece.AddComponent<BoxCollider2D>();
        return piece.AddComponent<PieceLog>();
    }
    // Going through the camera keeps the tests free of assumptions about screen size and
    // projection.
    glm::vec2 ScreenOf(glm::vec2 world) const { return glm::vec2(camera_->WorldToScreenPoint({world, 0})); }
    void Pointer(PointerEvent::Phase phase, glm::vec2 screen, int id = 0) {
        Input::InjectPointer({id, phase, screen, {0, 0}});
        // One frame per event, so a press and its release are never handled together.
        h_.Frame();
    }

    Harness h_;
    Camera* camera_ = nullptr;
    std::function<bool(const PointerEvent&)> savedUi_;
};

}  // namespace

TEST_F(WorldPointers, DragReachesTheColliderOnlyWhenTheUiDeclines) {
    for (bool uiTakes : {false, true}) {
        // Both passes put their piece on the same spot, so the hook's answer is what differs
        // between them.
        PieceLog& piece = Piece(uiTakes ? "Covered" : "Free", {1, 1, 0});
        int offeredToUi = 0;
        PointerRouting::ui = [&](const PointerEvent&) {
            ++offeredToUi;
            return uiTakes;
        };
        const glm::vec2 at = ScreenOf({1, 1});
        Pointer(PointerEvent::Phase::Down, at);
        Pointer(PointerEvent::Phase::Move, at + glm::vec2(30, 0));
        Pointer(PointerEvent::Phase::Move, at + glm::vec2(60, 10));
        Pointer(PointerEvent::Phase::Up, at + glm::vec2(60, 10));
        // Down, two moves and Up make four: the hook is asked about each event, whether or not it
        // took the one before.
        EXPECT_EQ(offeredToUi, 4);
        if (uiTakes) {
            EXPECT_TRUE(piece.events.empty());
        } else {
            // The first move brings both BeginDrag and Drag, and its distance counts in the sum. A
            // press that turned into a drag ends without a Click.
            EXPECT_EQ(piece.events, (std::vector<std::string>{"Down", "BeginDrag", "Drag", "Drag", "EndDrag", "Up"}));
            EXPECT_NEAR(piece.dragged.x, 60.0f, 1e-3f);
            EXPECT_NEAR(piece.dragged.y, 10.0f, 1e-3f);
        }
        // Removed at once, or the next pass would have two pieces under the same point.
        DestroyImmediate(piece.gameObject());
    }
}

TEST_F(WorldPointers, TheNearestPieceTakesThePointerAndATapClicks) {
    PieceLog& back = Piece("Back", {0, 0, 0});
    // With boxes one unit wide, Back covers x -0.5 to 0.5 and Front covers -0.1 to 0.9. The press
    // at 0.2 lies in both, so depth has to decide.
    PieceLog& front = Piece("Front", {0.4f, 0, -1});
    Pointer(PointerEvent::Phase::Down, ScreenOf({0.2f, 0}));
    Pointer(PointerEvent::Phase::Up, ScreenOf({0.2f, 0}));
    EXPECT_TRUE(back.events.empty());
    EXPECT_EQ(front.events, (std::vector<std::string>{"Down", "Up", "Click"}));

    // A press that began on nothing drags nothing, even over a piece.
    Pointer(PointerEvent::Phase::Down, ScreenOf({-3, 0}));
    // At x -0.3 the pointer is over Back alone, so Front cannot be what keeps Back silent.
    Pointer(PointerEvent::Phase::Move, ScreenOf({-0.3f, 0}));
    Pointer(PointerEvent::Phase::Up, ScreenOf({-0.3f, 0}));
    EXPECT_TRUE(back.events.empty());
}

TEST(Input, ButtonsKeysAndScrollAnswerForTheFrameAfterTheEvent) {
    Harness h;
    Input::Reset();
    Input::InjectKey(KeyCode::Space, true);
    Input::InjectPointer({0, PointerEvent::Phase::Down, {10, 20}});
    Input::InjectScroll({0, 1});
    // Scrolls injected before the same frame add up: 1 + 0.5 gives the 1.5 expected below.
    Input::InjectScroll({0, 0.5f});
    h.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // Pointer id 0 also answers as mouse button 0.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 20));
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 1.5f));
    h.Frame();
    // The Down answers last a single frame, while GetKey and GetMouseButton stay true until the
    // release.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 0));
    Input::InjectKey(KeyCode::Space, false);
    Input::InjectPointer({0, PointerEvent::Phase::Up, {10, 20}});
    h.Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Input::Reset();
}

TEST(Input, SdlEventsBecomePointersInScreenPixels) {
    Harness h;
    Input::Reset();
    // SDL gives finger positions as fractions of the window with y growing downwards, unlike the
    // mouse, which comes in window coordinates.
    const auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 200;
    SDL_Event fromTouch = click;  // SDL's copy of a finger as a mouse: the finger already counts
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    fromTouch.button.x = 500;

    // Sent first and with a different x, so if it were let through it would show up as events[0]
    // and as a fourth event.
    Input::HandleSdlEvent(fromTouch);
    Input::HandleSdlEvent(click);
    Input::HandleSdlEvent(finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
    Input::HandleSdlEvent(finger(SDL_FINGERDOWN, 78, 0.5f, 0.5f));
    const std::vector<PointerEvent> events = Input::TakePointerEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_EQ(events[0].position, glm::vec2(100, Screen::height - 200));  // y up
    EXPECT_EQ(events[1].pointerId, 1);
    // y is flipped: 0.25 from the top becomes 0.75 of the height from the bottom.
    EXPECT_EQ(events[1].position, glm::vec2(0.25f * Screen::width, 0.75f * Screen::height));
    // The mouse holds id 0, so SDL's fingers 77 and 78 become pointers 1 and 2.
    EXPECT_EQ(events[2].pointerId, 2);
    h.Frame();
    // Taking the pointer events above must not lose the touches, which are counted here after the
    // frame.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    Input::HandleSdlEvent(finger(SDL_FINGERMOTION, 77, 0.3f, 0.25f));
    Input::HandleSdlEvent(finger(SDL_FINGERUP, 78, 0.5f, 0.5f));
    h.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 0.05f * Screen::width, 1e-3f);
    // A lifted finger stays listed for one frame as Ended and is gone in the next, where the count
    // drops to 1.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    h.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // A new finger takes the lowest free id, as the phone numbers them.
    Input::HandleSdlEvent(finger(SDL_FINGERDOWN, 79, 0.9f, 0.9f));
    h.Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // Finger 77 still holds id 1 and lifting 78 freed id 2, so the new finger gets 2 and not 3.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    Input::Reset();
}
