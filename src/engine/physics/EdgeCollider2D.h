#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A line of segments (a chain), solid from both sides; `loop` joins the last point to the first.
class EdgeCollider2D : public Cloneable<EdgeCollider2D, Collider2D> {
public:
    const std::vector<glm::vec2>& points() const { return points_; }
    bool loop() const { return loop_; }
    void SetPoints(std::vector<glm::vec2> points, bool loop = false);

    void AppendShapes(const glm::mat3& toBody, ColliderShapes& out) const override;

private:
    std::vector<glm::vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    bool loop_ = false;
};

}  // namespace engine
