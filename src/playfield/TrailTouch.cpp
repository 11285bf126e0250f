/*
 * Moves the object part of the way to a point beside the pointer each frame, a touch taking
 * precedence over the mouse; with neither, it stays put.
 */
#include "playfield/TrailTouch.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace quobble {

void TrailTouch::Update() {
    glm::vec2 screen;
    if (engine::Input::touchCount() > 0)
        screen = engine::Input::GetTouch(0).position;
    else if (engine::Input::GetMouseButton(0))
        screen = engine::Input::mousePosition();
    else
        return;
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const glm::vec3 w = cam->ScreenToWorldPoint(glm::vec3(screen, 0.0f));
    const glm::vec3 target(w.x + 0.2f, w.y - 2.0f, 0.0f);
    const glm::vec3 position = transform().position();
    // The clamp keeps a long frame from overshooting: at smooth 100, a frame of 0.005 s covers
    // half the gap and one of 0.02 s lands on the target.
    transform().SetPosition(position + (target - position) * std::clamp(engine::Time::deltaTime * smooth, 0.0f, 1.0f));
}

}  // namespace quobble
