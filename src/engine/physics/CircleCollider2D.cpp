/*
 * Turns a circle's radius and offset into a circle in the body's frame.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    // The negated test refuses NaN as well.
    if (!(radius >= 0.0f)) {
        LogWarning("CircleCollider2D on '" + gameObject().name + "': the radius must not be negative; it stays as it was");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::AppendShapes(const glm::mat3& toBody, ColliderShapes& out) const {
    // The columns' lengths are the axis scales: with scale (2, 3), radius 0.5 becomes 1.5.
    const float scale = std::max(glm::length(glm::vec2(toBody[0])), glm::length(glm::vec2(toBody[1])));
    out.circles.push_back({glm::vec2(toBody * glm::vec3(offset(), 1.0f)), radius_ * scale});
}

}  // namespace engine
