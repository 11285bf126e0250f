#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class RectTransform;

// The root of a UI tree. Its rectangle is the screen in canvas units: the reference resolution
// (1080 x 1920, portrait) scaled to the screen, blending the width and height ratios by
// matchWidthOrHeight. UI sizes (text sizes included) are canvas units.
//
// ScreenSpaceOverlay: drawn over everything; world space is screen pixels, so a widget's
// position is its pixel position. ScreenSpaceCamera: placed planeDistance in front of the camera,
// filling its view, and drawn with the world (a jigsaw piece mesh in it is drawn with the camera
// and its colliders sit where they show). WorldSpace: the object's own RectTransform and
// Transform place it in the world.
class Canvas : public Cloneable<Canvas> {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    glm::vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0: follow the width, 1: the height
    Ref<Camera> worldCamera;          // ScreenSpaceCamera (nullptr: the main camera) and WorldSpace
    float planeDistance = 10;
    int sortingLayer = 0;
    int sortingOrder = 0;             // overlay canvases draw from low to high

    // Screen pixels per canvas unit (WorldSpace: 1).
    float scaleFactor() const;
    // The camera that sees this canvas (nullptr for overlays).
    Camera* eventCamera() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    RectTransform& rectTransform();

    // Places the root for its mode and sizes it to the screen, then re-lays its tree out.
    void UpdateLayout();

    void Awake() override;

    // Active root canvases in draw order: camera and world canvases first (the renderer sorts
    // them with the world), then overlays by sortingOrder and creation.
    static std::vector<Canvas*> RootCanvases();
};

}  // namespace engine::ui
