#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

// An orthographic camera looking along its object's forward axis (+z), showing
// orthographicSize world units above and below its centre. Screen coordinates are pixels with
// the origin at the bottom-left (Screen.h); viewport coordinates are 0..1 over the camera's rect;
// a point's z in screen and viewport coordinates is its distance in front of the camera.
class Camera : public Cloneable<Camera> {
public:
    Camera();
    Camera(const Camera& other);
    Camera& operator=(const Camera& other) = default;
    ~Camera() override;

    enum class ClearFlags { SolidColor, Nothing };

    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;                       // cameras draw from low to high depth
    uint32_t cullingMask = 0xffffffffu;    // bit n: objects on layer n are drawn
    glm::vec4 rect{0, 0, 1, 1};            // normalised viewport: x, y, width, height

    // The first enabled camera on an active object tagged "MainCamera", else the first enabled
    // camera; nullptr when there is none.
    static Camera* main();

    float aspect() const;           // pixel width / pixel height
    glm::vec4 pixelRect() const;    // x, y, width, height in screen pixels
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;        // camera space to GL clip space
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
};

}  // namespace engine
