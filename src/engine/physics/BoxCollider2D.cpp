/*
 * Turns a box's size and offset into a four-cornered polygon in the body's frame.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void BoxCollider2D::SetSize(glm::vec2 size) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(size.x >= 0.0f && size.y >= 0.0f)) {
        LogWarning("BoxCollider2D on '" + gameObject().name + "': the size must not be negative; it stays as it was");
        return;
    }
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::AppendShapes(const glm::mat3& toBody, ColliderShapes& out) const {
    const glm::vec2 half = size_ * 0.5f;
    std::vector<glm::vec2> corners;
    // Counter-clockwise from the lower left: size (2, 1) gives (-1, -0.5), (1, -0.5), (1, 0.5),
    // (-1, 0.5) before offset and transform.
    for (glm::vec2 corner : {glm::vec2(-half.x, -half.y), glm::vec2(half.x, -half.y), glm::vec2(half.x, half.y),
                             glm::vec2(-half.x, half.y)})
        corners.push_back(glm::vec2(toBody * glm::vec3(offset() + corner, 1.0f)));
    out.polygons.push_back(std::move(corners));
}

}  // namespace engine
