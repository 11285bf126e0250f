/*
 * Turns touch or mouse input into moves and size changes of an orthographic camera. Both input
 * paths lead to PanCamera and ZoomCamera, which clamp the position after a change. Panning is
 * measured from lastPanPosition, so a press has to record it before a drag uses it.
 */
#include "puzzle/PanAndZoom.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace quobble {
namespace {

// A lower limit above the upper one wins, as the clamp tests the lower limit first.
float Clamp(float value, float low, float high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

// The "Mouse ScrollWheel" axis moves a tenth per notch of the wheel.
constexpr float ScrollAxisPerNotch = 0.1f;

}  // namespace

void PanAndZoom::Update() {
    if (!cam) return;
    if (isTouch) HandleTouch();
    else HandleMouse();
}

void PanAndZoom::HandleTouch() {
    using engine::Input;
    if (Input::touchCount() == 2) {
        const std::array<glm::vec2, 2> now = {Input::GetTouch(0).position, Input::GetTouch(1).position};
        if (wasZoomingLastFrame) {
            const float offset = glm::distance(now[0], now[1]) - glm::distance(lastZoomPositions[0], lastZoomPositions[1]);
            ZoomCamera(offset, ZoomSpeedTouch);
        } else {
            // The first two-finger frame only records the positions, having no earlier distance to
            // compare.
            wasZoomingLastFrame = true;
        }
        lastZoomPositions = now;
        return;
    }
    wasZoomingLastFrame = false;
    // Three or more fingers neither pan nor zoom.
    if (Input::touchCount() != 1) return;
    const engine::Touch touch = Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        lastPanPosition = glm::vec3(touch.position, 0.0f);
        panFingerId = touch.fingerId;
    } else if (touch.phase == engine::TouchPhase::Moved && touch.fingerId == panFingerId) {
        PanCamera(glm::vec3(touch.position, 0.0f));
    }
}

void PanAndZoom::HandleMouse() {
    using engine::Input;
    if (Input::GetMouseButtonDown(0)) lastPanPosition = glm::vec3(Input::mousePosition(), 0.0f);
    else if (Input::GetMouseButton(0)) PanCamera(glm::vec3(Input::mousePosition(), 0.0f));
    ZoomCamera(Input::mouseScrollDelta().y * ScrollAxisPerNotch, ZoomSpeedMouse);
}

void PanAndZoom::PanCamera(glm::vec3 newPanPosition) {
    engine::Camera& camera = *cam;
    // In fractions of the screen, so the drag feels the same on every screen size.
    const glm::vec3 d = camera.ScreenToViewportPoint(lastPanPosition) - camera.ScreenToViewportPoint(newPanPosition);
    // Panning slows as the view narrows: with PanSpeed 20 and size 50 the gain is 10, so dragging
    // a quarter of the screen to the right moves the camera 2.5 units left.
    const float gain = PanSpeed * camera.orthographicSize / 100.0f;
    camera.transform().Translate({d.x * gain, d.y * gain, 0.0f});
    ClampPosition();
    // The next call measures from here; keeping the old point would add the same stretch of drag
    // again.
    lastPanPosition = newPanPosition;
}

void PanAndZoom::ZoomCamera(float offset, float speed) {
    if (offset == 0.0f) return;
    engine::Camera& camera = *cam;
    // A positive offset shrinks the size, zooming in: 0.1 at speed 0.5 takes off 2.5.
    camera.orthographicSize = Clamp(camera.orthographicSize - 50.0f * offset * speed, ZoomBounds.x, ZoomBounds.y);
    // The position limits depend on the size, so they shift even when the camera stays put.
    ClampPosition();
}

void PanAndZoom::ClampPosition() {
    engine::Camera& camera = *cam;
    const float size = camera.orthographicSize;
    engine::Transform& t = camera.transform();
    const glm::vec3 p = t.position();
    t.SetPosition({Clamp(p.x, BoundsX.x + size, BoundsX.y - size), Clamp(p.y, BoundsZ.x + size, BoundsZ.y - size), p.z});
}

}  // namespace quobble
