#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace engine {

struct Vertex {
    glm::vec3 position;
    Color color;
    glm::vec2 uv0;
    glm::vec2 uv1;
};

// The triangles of one frame, gathered by renderers and UI graphics before sorting and batching.
// A unit is what the renderer sorts: one renderer, or a whole canvas drawn with the world (its
// graphics keep their hierarchy order inside it). An item is a run of triangles of a unit with one
// material and texture; adjacent items with the same pair become one draw call.
class DrawList {
public:
    struct Unit {
        int sortingLayer = 0;
        int sortingOrder = 0;
        glm::vec3 position{0};     // for the distance from the camera
        uint32_t layerBit = 1;     // 1 << the object's layer, tested against camera culling masks
        const void* camera = nullptr;  // a screen-space-camera canvas drawn only by this camera
        uint64_t tieKey = 0;       // material and texture of the first item: equal keys sort together
    };
    struct Item {
        const Material* material;
        const Texture* texture;
        uint32_t firstIndex;
        uint32_t indexCount;
        uint32_t unit;
    };

    void Clear();

    // Units nest: a renderer inside a canvas drawn with the world sorts on its own.
    void BeginUnit(const Unit& unit);
    void EndUnit();

    // Positions passed to AddVertex are transformed by this matrix (local to world, or to the
    // canvas's screen space).
    void SetTransform(const glm::mat4& localToWorld) { transform_ = localToWorld; }
    const glm::mat4& transform() const { return transform_; }
    // Material and texture of the triangles that follow (nullptr texture: the material's main
    // texture, else white).
    void SetMaterial(const Material& material, const Texture* texture);

    uint32_t AddVertex(glm::vec3 local, Color color, glm::vec2 uv0, glm::vec2 uv1 = {0, 0});
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Corners bottom-left, bottom-right, top-left, top-right.
    void AddQuad(const glm::vec3 (&corners)[4], const Color (&colors)[4], glm::vec4 uv);
    void AddQuad(glm::vec2 min, glm::vec2 max, Color color, glm::vec4 uv);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    // Trades the vertices for `other` (the list's next Clear() empties what it got).
    void SwapVertices(std::vector<Vertex>& other) { vertices_.swap(other); }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Item>& items() const { return items_; }
    const std::vector<Unit>& units() const { return units_; }
    int unitCount() const { return static_cast<int>(units_.size()); }

private:
    void CloseItem();
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Item> items_;
    std::vector<Unit> units_;
    std::vector<uint32_t> unitStack_;
    glm::mat4 transform_{1.0f};
    const Material* material_ = nullptr;
    const Texture* texture_ = nullptr;
    bool itemOpen_ = false;
};

}  // namespace engine
