/*
 * Runs PanAndZoom through a table of gestures and checks the camera's size and position after the
 * last frame. Each case builds its own camera, steps one frame without input, then injects the
 * events of each listed frame just before stepping it. Pointer and scroll input live in static
 * state of Input, so it is reset before each case and once more at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "puzzle/PanAndZoom.h"
#include "support/Harness.h"

namespace {

using engine::Input;
using Phase = engine::PointerEvent::Phase;

struct Pointer {
    int id;  // 0 the mouse, others fingers
    Phase phase;
    glm::vec2 at;
};
// What arrives before one frame.
struct Frame {
    // Injected in this order before the frame is stepped. A frame left empty still runs, which
    // shows whether a finished click moves the view late.
    std::vector<Pointer> pointers;
    float scroll = 0;
};

struct Case {
    const char* name;
    bool touch;
    glm::vec2 boundsX, boundsY, zoomBounds;
    float size;  // at the start, with the camera at the origin
    std::vector<Frame> frames;
    float expectedSize;
    glm::vec2 expectedPosition;
};

// Too wide to clamp anything here: at size 600 the limits, moved inwards by the size, are still
// -400 and 400, and the camera sits at 0.
const glm::vec2 kWide{-1000, 1000};

TEST(PanAndZoom, MovesAndZoomsTheCameraWithinItsBounds) {
    const Case cases[] = {
        {"a pinch only records on its first frame", true, kWide, kWide, kWide, 600,
         {{{{1, Phase::Down, {100, 500}}, {2, Phase::Down, {200, 500}}}}}, 600, {0, 0}},
        // Spreading the fingers by 100 pixels: 50 x 100 x 0.1 smaller.
        {"spreading the fingers zooms in", true, kWide, kWide, kWide, 600,
         {{{{1, Phase::Down, {100, 500}}, {2, Phase::Down, {200, 500}}}}, {{{2, Phase::Move, {300, 500}}}}}, 100, {0, 0}},
        {"the zoom stays inside its bounds", true, kWide, kWide, {10, 85}, 50,
         {{{{1, Phase::Down, {100, 500}}, {2, Phase::Down, {200, 500}}}}, {{{2, Phase::Move, {900, 500}}}}}, 10, {0, 0}},
        // A tenth of the screen's width to the left moves the view right by a tenth x 20 x 50 / 100.
        {"a finger drag pans", true, kWide, kWide, kWide, 50,
         {{{{1, Phase::Down, {540, 960}}}}, {{{1, Phase::Move, {432, 960}}}}}, 50, {1, 0}},
        {"a mouse drag pans", false, kWide, kWide, kWide, 50,
         {{{{0, Phase::Down, {540, 960}}}}, {{{0, Phase::Move, {540, 768}}}}}, 50, {0, 1}},
        {"a click in one frame does not pan", false, kWide, kWide, kWide, 50,
         {{{{0, Phase::Down, {540, 960}}, {0, Phase::Move, {100, 100}}, {0, Phase::Up, {100, 100}}}}, {}}, 50, {0, 0}},
        // With the shipped placeholder bounds the limits cross; the lower limit wins.
        {"scrolling zooms and clamps the view", false, {-10, 5}, {-18, -4}, {10, 85}, 50, {{{}, 1}}, 47.5f, {37.5f, 29.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        testing_support::Harness h;
        engine::GameObject& eye = engine::GameObject::Create("Main Camera");
        eye.tag = "MainCamera";
        eye.transform().SetPosition({0, 0, -10});
        auto& camera = eye.AddComponent<engine::Camera>();
        camera.orthographicSize = c.size;
        auto& pan = eye.AddComponent<quobble::PanAndZoom>();
        pan.cam = &camera;
        pan.isTouch = c.touch;
        pan.BoundsX = c.boundsX;
        // The vertical limits go into BoundsZ, although the camera moves along y. In the scrolling
        // case the lower limits give -18 + 47.5 = 29.5 for y and -10 + 47.5 = 37.5 for x, the
        // position expected there.
        pan.BoundsZ = c.boundsY;
        pan.ZoomBounds = c.zoomBounds;
        h.Frame();
        for (const Frame& frame : c.frames) {
            for (const Pointer& p : frame.pointers) Input::InjectPointer({p.id, p.phase, p.at, {0, 0}});
            if (frame.scroll != 0) Input::InjectScroll({0, frame.scroll});
            h.Frame();
        }
        EXPECT_FLOAT_EQ(camera.orthographicSize, c.expectedSize);
        EXPECT_NEAR(eye.transform().position().x, c.expectedPosition.x, 1e-4f);
        EXPECT_NEAR(eye.transform().position().y, c.expectedPosition.y, 1e-4f);
        // Compared exactly: neither panning nor zooming may touch the depth set above.
        EXPECT_EQ(eye.transform().position().z, -10.0f);
    }
    Input::Reset();
}

}  // namespace
