/*
 * Records where the object has been and draws that path as a ribbon. LateUpdate keeps points_
 * oldest first, dropping expired points at the front and adding new ones at the back. Draw turns a
 * copy of them into pairs of vertices joined by triangles.
 */
#include "engine/render/TrailRenderer.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

namespace engine {

void TrailRenderer::LateUpdate() {
    const double now = Time::time;
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    if (!emitting) return;
    const glm::vec3 head = transform().position();
    if (points_.empty() || glm::distance2(points_.back().position, head) >= minVertexDistance * minVertexDistance)
        points_.push_back({head, now});
}

void TrailRenderer::Draw(DrawList& list) {
    std::vector<Point> path(points_.begin(), points_.end());
    // The live position closes the gap between the last stored point and the object, which can be
    // nearly minVertexDistance wide.
    if (emitting) path.push_back({transform().position(), Time::time});
    if (path.size() < 2 || time <= 0) return;

    // Points are stored in world space, so the object's own matrix must not be applied.
    list.SetTransform(glm::mat4(1.0f));
    list.SetMaterial(drawMaterial(), nullptr);
    const double now = Time::time;
    uint32_t previous = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        // Along the path; the ribbon lies in the camera's plane (x, y), as the play field does.
        const glm::vec3 ahead = path[std::min(i + 1, path.size() - 1)].position;
        const glm::vec3 behind = path[i == 0 ? 0 : i - 1].position;
        glm::vec2 dir(ahead.x - behind.x, ahead.y - behind.y);
        const float len = glm::length(dir);
        dir = len > 1e-6f ? dir / len : glm::vec2(1, 0);
        const float age = std::clamp(static_cast<float>((now - path[i].time) / time), 0.0f, 1.0f);
        // With the default widths and time, a point 0.25 s old has age 0.5 and halfWidth 0.5 *
        // 0.15 = 0.075.
        const float halfWidth = 0.5f * glm::mix(startWidth, endWidth, age);
        const Color color = glm::mix(startColor, endColor, age);
        const glm::vec3 side(-dir.y * halfWidth, dir.x * halfWidth, 0);
        const float u = static_cast<float>(i) / static_cast<float>(path.size() - 1);
        const uint32_t a = list.AddVertex(path[i].position - side, color, {u, 0});
        list.AddVertex(path[i].position + side, color, {u, 1});
        if (i > 0) {
            // Vertices a and a + 1 are the two edges of the ribbon at one point; two triangles of
            // the same winding join them to the previous pair.
            list.AddTriangle(previous, previous + 1, a);
            list.AddTriangle(previous + 1, a + 1, a);
        }
        previous = a;
    }
}

}  // namespace engine
