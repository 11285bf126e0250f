/*
 * Keeps a list of living cameras, picks the main one from it, and converts points between world,
 * viewport and screen space. Constructors add to the list and the destructor removes, so main()
 * can walk it without searching the scenes. Screen conversions go through viewport space, and they
 * share pixelRect() and aspect() with the projection, so picking and drawing agree when the window
 * size changes.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Every camera in memory: main() is asked many times a frame, and looking through these few is
// cheaper than through every object of the scenes.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// What FindObjectsOfType<Camera>() finds, and enabled.
bool Findable(const Camera& camera) {
    // attached() comes first because the lines below need the camera's object.
    if (!camera.attached() || !camera.IsAlive() || camera.destroyed() || !camera.enabled()) return false;
    const GameObject& object = camera.gameObject();
    if (object.isDestroyed() || !object.activeInHierarchy()) return false;
    for (const Scene* scene : Engine::Instance().LoadedScenes())
        if (object.scene() == scene) return true;
    return false;
}

// In the order of the scenes' objects.
Camera* MainInSceneOrder() {
    Camera* first = nullptr;
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        if (!camera->enabled()) continue;
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    return first;
}

}  // namespace

Camera::Camera() { Cameras().push_back(this); }

// Delegating to the default constructor puts the copy in the list too; the assignment then copies
// only the settings.
Camera::Camera(const Camera& other) : Camera() { *this = other; }

Camera::~Camera() { std::erase(Cameras(), this); }

// Counts the candidates in one pass. The list is in order of construction, not of scenes, so it
// can answer only when there is a single choice.
Camera* Camera::main() {
    Camera *tagged = nullptr, *any = nullptr;
    int taggedCount = 0, anyCount = 0;
    for (Camera* camera : Cameras()) {
        if (!Findable(*camera)) continue;
        ++anyCount;
        any = camera;
        if (camera->gameObject().CompareTag("MainCamera")) {
            ++taggedCount;
            tagged = camera;
        }
    }
    // Only when two could be the answer does the order of the scenes decide.
    if (taggedCount == 1) return tagged;
    // With at most one candidate, any is that camera, or null when there is none.
    if (taggedCount == 0 && anyCount <= 1) return any;
    return MainInSceneOrder();
}

glm::vec4 Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width);
    const float h = static_cast<float>(Screen::height);
    return {rect.x * w, rect.y * h, rect.z * w, rect.w * h};
}

float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    // A rect without height counts as square, which avoids dividing by zero.
    return r.w > 0 ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The object's scale is left out, so scaling a camera does not zoom its view.
    return glm::inverse(glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()));
}

glm::mat4 Camera::projectionMatrix() const {
    // Camera space looks along +z (left-handed); GL clip space wants depth -1 at near, 1 at far.
    const float halfH = orthographicSize;
    // At size 5 on a 1080x1920 screen with a full rect, aspect is 0.5625 and halfW 2.8125.
    const float halfW = orthographicSize * aspect();
    glm::mat4 m(1.0f);
    m[0][0] = 1.0f / halfW;
    m[1][1] = 1.0f / halfH;
    m[2][2] = 2.0f / (farClipPlane - nearClipPlane);
    m[3][2] = -(farClipPlane + nearClipPlane) / (farClipPlane - nearClipPlane);
    return m;
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 v) const {
    // Viewport 0..1 becomes -1..1 around the centre: x = 0.5 lies on the camera's axis, x = 1 at
    // the right edge.
    const glm::vec3 local((2 * v.x - 1) * orthographicSize * aspect(), (2 * v.y - 1) * orthographicSize, v.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec3 c = glm::inverse(transform().rotation()) * (world - transform().position());
    return {c.x / (orthographicSize * aspect()) * 0.5f + 0.5f, c.y / orthographicSize * 0.5f + 0.5f, c.z};
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 s) const {
    const glm::vec4 r = pixelRect();
    // With rect x 0.5 and width 0.5 on a 1080 pixel screen, x = 810 gives (810 - 540) / 540 = 0.5.
    // An empty rect gives 0.
    return {r.z > 0 ? (s.x - r.x) / r.z : 0, r.w > 0 ? (s.y - r.y) / r.w : 0, s.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 v) const {
    const glm::vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

}  // namespace engine
