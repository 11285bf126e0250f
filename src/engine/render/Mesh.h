#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

// Triangles in the object's local space, with two texture-coordinate sets and vertex colours.
// uv, uv2 and colors are either empty or as long as vertices (empty uv = (0, 0), empty colors =
// white). Vertex colours are plain floats and are not clamped, so they can carry codes.
struct Mesh {
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec2> uv2;
    std::vector<Color> colors;
    std::vector<uint32_t> triangles;  // three indices per triangle; both faces are drawn

    // The unit square centred on the origin, vertices bottom-left, bottom-right, top-left,
    // top-right, with uv the unit square.
    static std::shared_ptr<Mesh> Quad(std::string name = "Quad");

    // Every index is a vertex and the attribute arrays have valid lengths.
    bool IsValid() const;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
