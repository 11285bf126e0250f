/*
 * Holds the outline of a polygon collider and hands it to the shape builder in the body's frame.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<glm::vec2> points) {
    if (points.size() < 3)
        LogWarning("PolygonCollider2D on '" + gameObject().name + "' needs at least 3 points; it collides with nothing");
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::AppendShapes(const glm::mat3& toBody, ColliderShapes& out) const {
    std::vector<glm::vec2> outline;
    outline.reserve(points_.size());
    // The offset is added before the matrix, so it turns and scales with the points.
    for (glm::vec2 p : points_) outline.push_back(glm::vec2(toBody * glm::vec3(offset() + p, 1.0f)));
    out.polygons.push_back(std::move(outline));
}

}  // namespace engine
