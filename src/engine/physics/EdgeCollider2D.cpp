/*
 * Turns a list of points into one open or closed chain in the body's frame.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<glm::vec2> points, bool loop) {
    // Only warns: a list that is too short is still stored and replaces the old points.
    if (points.size() < 2)
        LogWarning("EdgeCollider2D on '" + gameObject().name + "' needs at least 2 points; it collides with nothing");
    points_ = std::move(points);
    loop_ = loop;
    ShapeChanged();
}

void EdgeCollider2D::AppendShapes(const glm::mat3& toBody, ColliderShapes& out) const {
    ColliderShapes::Chain chain{{}, loop_};
    // The offset is added before the transform, so it scales and turns with the points.
    for (glm::vec2 p : points_) chain.points.push_back(glm::vec2(toBody * glm::vec3(offset() + p, 1.0f)));
    out.chains.push_back(std::move(chain));
}

}  // namespace engine
