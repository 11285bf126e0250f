/*
 * Turns wanted launches, taps and drags into pointer events in screen pixels. Each gesture injects
 * its press, any moves and its release through Send, then calls Dispatch once, so callers can look
 * at the outcome as soon as the call returns. LaunchDrag works backwards from a force to the drag
 * that yields it, and DragForLaunch passes that result to DragBy.
 */
#include "playfield/bot/BotInput.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "playfield/Controls.h"

namespace quobble::BotInput {
namespace {

constexpr int MoveCount = 8;

// The one pointer id ties the press, the moves and the release together as a single gesture.
void Send(engine::PointerEvent::Phase phase, glm::vec2 position) {
    engine::PointerEvent event;
    event.pointerId = 0;
    event.phase = phase;
    event.position = position;
    engine::Input::InjectPointer(event);
}

void Dispatch() { engine::InputSystem::Instance().ProcessInput(); }

}  // namespace

bool LaunchDrag(glm::vec2 force, glm::vec2& from, glm::vec2& offset) {
    const Controls* controls = engine::FindObjectOfType<Controls>();
    const engine::Camera* cam = engine::Camera::main();
    // A zero factor would divide by zero below, so it fails like missing controls. On false,
    // `from` and `offset` are not written.
    if (!controls || !cam || controls->force == 0.0f) return false;
    // The controls add up the drag's world movement times 8 x force; screen to world is affine,
    // so the screen drag follows from the camera's mapping of two unit steps.
    const glm::vec2 worldDrag = force / (8.0f * controls->force);
    const glm::vec2 centre(engine::Screen::width * 0.5f, engine::Screen::height * 0.5f);
    const auto world = [cam](glm::vec2 screen) { return glm::vec2(cam->ScreenToWorldPoint(glm::vec3(screen, 0.0f))); };
    const glm::vec2 origin = world(centre);
    // The columns are the world movement for one pixel in x and one in y, with the origin taken
    // out; the inverse turns world movement into pixels. At 0.01 units per pixel, a drag of 2
    // units becomes 200 pixels.
    const glm::mat2 toWorld(world(centre + glm::vec2(1, 0)) - origin, world(centre + glm::vec2(0, 1)) - origin);
    const glm::vec2 screenDrag = glm::inverse(toWorld) * worldDrag;
    const glm::vec2 size(static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height));
    // Centres the drag, then limits its start so that, for a drag that fits the screen, both ends
    // keep a pixel from the edges. On a width of 1000, a drag of -300 starts at 650 and ends at
    // 350; its start may lie between 301 and 999.
    from = glm::clamp(centre - screenDrag * 0.5f, glm::vec2(1.0f) - glm::min(screenDrag, glm::vec2(0.0f)),
                      size - 1.0f - glm::max(screenDrag, glm::vec2(0.0f)));
    offset = screenDrag;
    return true;
}

bool DragForLaunch(glm::vec2 force) {
    glm::vec2 from, offset;
    if (!LaunchDrag(force, from, offset)) return false;
    DragBy(from, offset);
    return true;
}

void DragBy(glm::vec2 from, glm::vec2 offset) {
    Send(engine::PointerEvent::Phase::Down, from);
    // The moves go in eighths and the last one reaches the end point, so the release adds no
    // movement: 80 pixels become eight steps of 10.
    for (int i = 1; i <= MoveCount; ++i)
        Send(engine::PointerEvent::Phase::Move, from + offset * (static_cast<float>(i) / MoveCount));
    Send(engine::PointerEvent::Phase::Up, from + offset);
    Dispatch();
}

glm::vec2 ScreenPoint(const engine::GameObject& element) {
    const glm::vec3 world = element.transform().position();
    // Overlay canvases lay their elements out in screen pixels; the others are seen by a camera.
    const engine::ui::Canvas* canvas = element.GetComponentInParent<engine::ui::Canvas>();
    const engine::Camera* cam = canvas ? canvas->eventCamera() : engine::Camera::main();
    if (canvas && canvas->renderMode == engine::ui::Canvas::RenderMode::ScreenSpaceOverlay) cam = nullptr;
    // With no camera, for an overlay or because none was found, the position is returned
    // unprojected.
    return cam ? glm::vec2(cam->WorldToScreenPoint(world)) : glm::vec2(world);
}

void Tap(const engine::GameObject& element) {
    const glm::vec2 at = ScreenPoint(element);
    Send(engine::PointerEvent::Phase::Down, at);
    Send(engine::PointerEvent::Phase::Up, at);
    Dispatch();
}

// Both ends are worked out before the press, so an element that moves while held does not bend the
// path. Without a main camera nothing is sent.
void DragTo(const engine::GameObject& element, glm::vec3 worldTarget) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const glm::vec2 from = ScreenPoint(element);
    const glm::vec2 to(cam->WorldToScreenPoint(worldTarget));
    Send(engine::PointerEvent::Phase::Down, from);
    for (int i = 1; i <= MoveCount; ++i)
        Send(engine::PointerEvent::Phase::Move, from + (to - from) * (static_cast<float>(i) / MoveCount));
    Send(engine::PointerEvent::Phase::Up, to);
    Dispatch();
}

}  // namespace quobble::BotInput
