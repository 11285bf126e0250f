#pragma once
#include <array>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace quobble {

// Pans an orthographic camera by dragging and zooms it by pinching or with the scroll wheel,
// keeping the visible area inside the bounds.
class PanAndZoom : public engine::Component {
public:
    bool isTouch = false;  // touch input; otherwise the mouse
    float PanSpeed = 20.0f;
    float ZoomSpeedTouch = 0.1f;
    float ZoomSpeedMouse = 0.5f;
    glm::vec2 BoundsX{-10.0f, 5.0f};
    glm::vec2 BoundsZ{-18.0f, -4.0f};  // applied to the camera's y
    glm::vec2 ZoomBounds{10.0f, 85.0f};  // orthographic size
    engine::Ref<engine::Camera> cam;

    void Update() override;

private:
    void HandleTouch();
    void HandleMouse();
    void PanCamera(glm::vec3 newPanPosition);
    void ZoomCamera(float offset, float speed);
    void ClampPosition();

    glm::vec3 lastPanPosition{0.0f};
    int panFingerId = 0;
    bool wasZoomingLastFrame = false;
    std::array<glm::vec2, 2> lastZoomPositions{};
};

}  // namespace quobble
