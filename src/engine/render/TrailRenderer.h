#pragma once
#include <deque>
#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

// A ribbon along the path the object moved in the last `time` seconds, facing the camera, from
// startWidth/startColor at the object to endWidth/endColor at the oldest point.
class TrailRenderer : public Cloneable<TrailRenderer, Renderer> {
public:
    float time = 0.5f;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.05f;
    bool emitting = true;  // false: no new points; the old ones still fade out

    // Removes every point (the ball is put back at its start).
    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }

    void LateUpdate() override;
    void Draw(DrawList& list) override;

private:
    struct Point {
        glm::vec3 position;
        double time;
    };
    std::deque<Point> points_;
};

}  // namespace engine
