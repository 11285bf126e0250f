/*
 * Turns the mesh of the object's MeshFilter into vertices and triangles in the frame's draw list.
 * A missing mesh is skipped silently and an invalid one is logged and skipped, so the copying
 * loops can index without checks.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshRenderer::Draw(DrawList& list) {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    const Mesh& mesh = *filter->sharedMesh();
    if (!mesh.IsValid()) {
        // Once per object and frame would flood the log; the mesh is drawn once it is fixed.
        static Ref<GameObject> lastReported;
        if (lastReported.Get() != &gameObject()) {
            LogError("MeshRenderer: the mesh of " + gameObject().name + " has bad indices or attribute lengths");
            lastReported = Ref<GameObject>(&gameObject());
        }
        return;
    }
    list.SetTransform(transform().localToWorldMatrix());
    list.SetMaterial(drawMaterial(), nullptr);
    // The list already holds what was drawn earlier in the frame, while mesh indices count from 0.
    // With 100 vertices in the list, index 2 becomes 102.
    const uint32_t base = static_cast<uint32_t>(list.vertices().size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        list.AddVertex(mesh.vertices[i], mesh.colors.empty() ? Colors::white : mesh.colors[i],
                       mesh.uv.empty() ? glm::vec2(0) : mesh.uv[i], mesh.uv2.empty() ? glm::vec2(0) : mesh.uv2[i]);
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
        list.AddTriangle(base + mesh.triangles[t], base + mesh.triangles[t + 1], base + mesh.triangles[t + 2]);
}

}  // namespace engine
