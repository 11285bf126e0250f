/*
 * Builds the ready-made quad and checks that a mesh's arrays agree with each other before anything
 * follows its indices.
 */
#include "engine/render/Mesh.h"

namespace engine {

MeshPtr Mesh::Quad(std::string name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    mesh->triangles = {0, 2, 1, 2, 3, 1};
    return mesh;
}

bool Mesh::IsValid() const {
    const size_t n = vertices.size();
    if ((!uv.empty() && uv.size() != n) || (!uv2.empty() && uv2.size() != n) || (!colors.empty() && colors.size() != n))
        return false;
    if (triangles.size() % 3 != 0) return false;
    // With no vertices n is 0, so a single index fails, while a wholly empty mesh passes.
    for (uint32_t i : triangles)
        if (i >= n) return false;
    return true;
}

}  // namespace engine
