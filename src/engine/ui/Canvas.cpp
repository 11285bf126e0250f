/*
 * Fits a root canvas to the screen or to its camera's view, then brings the rectangles below it up
 * to date. UpdateLayout takes the camera from eventCamera and the pixels per canvas unit from
 * scaleFactor, and sets the root's transform and size from them before walking down the tree.
 * Nested canvases are left to the pass of their root. RootCanvases supplies the enabled roots in
 * drawing order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {
// A scale change tells every component below (colliders rebuild): only when it really changed.
void SetScaleIfChanged(Transform& t, glm::vec3 scale) {
    if (t.localScale() != scale) t.SetLocalScale(scale);
}
}  // namespace

void Canvas::Awake() {
    // Called for its side effect: it adds the RectTransform when the object has none.
    rectTransform();
    EventSystem::Install();
}

RectTransform& Canvas::rectTransform() {
    if (auto* rt = GetComponent<RectTransform>()) return *rt;
    return gameObject().AddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

// The walk does not stop at the first canvas found, so the topmost one wins; with none above, it
// is this canvas.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

// May return nullptr in the camera modes too, when no camera is assigned and there is no main one;
// callers must check.
Camera* Canvas::eventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = worldCamera.Get()) return c;
    return Camera::main();
}

float Canvas::scaleFactor() const {
    // These early returns keep zero or negative sizes out of the divisions and logarithms below.
    if (renderMode == RenderMode::WorldSpace || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    glm::vec2 pixels(Screen::width, Screen::height);
    if (renderMode == RenderMode::ScreenSpaceCamera)
        if (const Camera* c = eventCamera()) pixels = {c->pixelRect().z, c->pixelRect().w};
    if (pixels.x <= 0 || pixels.y <= 0) return 1;
    // Blended in log space, so that a window twice as wide and half as tall keeps the scale.
    const float logW = std::log2(pixels.x / referenceResolution.x);
    const float logH = std::log2(pixels.y / referenceResolution.y);
    // With reference 1080 x 1920, a 2160 x 1920 screen and a match of 0.5, logW is 1 and logH 0,
    // giving 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

void Canvas::UpdateLayout() {
    if (!isRootCanvas()) return;
    RectTransform& rt = rectTransform();
    if (renderMode != RenderMode::WorldSpace) {
        // Never zero, since scaleFactor falls back to 1, so the divisions by s below hold.
        const float s = scaleFactor();
        Camera* camera = eventCamera();
        Transform& t = transform();
        if (renderMode == RenderMode::ScreenSpaceCamera && camera) {
            const glm::vec4 r = camera->pixelRect();
            // World height of the view over its pixel height: an orthographicSize of 5 on 1000
            // pixels gives 0.01. The max avoids dividing by zero.
            const float unitsPerPixel = 2 * camera->orthographicSize / std::max(1.0f, r.w);
            const Transform& ct = camera->transform();
            t.SetPosition(ct.position() + ct.forward() * planeDistance);
            t.SetRotation(ct.rotation());
            SetScaleIfChanged(t, glm::vec3(s * unitsPerPixel));
            // Size times scale cancels s, so the canvas fills the view whatever the scale: 1080
            // pixels at s = 2 are 540 units.
            rt.SetSizeDelta({r.z / s, r.w / s});
        } else {
            // Overlay (or a camera canvas with no camera): world space is screen pixels.
            t.SetPosition({Screen::width * 0.5f, Screen::height * 0.5f, 0});
            // glm takes w first, so this is no rotation; it clears one left from another mode.
            t.SetRotation(glm::quat(1, 0, 0, 0));
            SetScaleIfChanged(t, glm::vec3(s, s, 1));
            rt.SetSizeDelta({Screen::width / s, Screen::height / s});
        }
        // The position set above is the centre of the screen or view, so the pivot must be the
        // middle of the rectangle.
        rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt.SetPivot({0.5f, 0.5f});
    }
    // Parents first, so every child's anchors see its parent's new rectangle.
    std::function<void(Transform&)> sync = [&](Transform& parent) {
        for (Transform* child : parent.children()) {
            // Children without a RectTransform are passed over but still descended into.
            if (auto* r = child->gameObject().GetComponent<RectTransform>()) r->SyncWithParent();
            sync(*child);
        }
    };
    sync(transform());
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas()) roots.push_back(c);
    // Stable, so canvases with equal sortingOrder keep the order in which they were found.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        const bool aOverlay = a->renderMode == RenderMode::ScreenSpaceOverlay;
        const bool bOverlay = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (aOverlay != bOverlay) return !aOverlay;
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

}  // namespace engine::ui
