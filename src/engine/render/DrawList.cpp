/*
 * Collects vertices and triangles into flat arrays, with items that record which index range uses
 * which material and texture, grouped in nested units. Callers open a unit, set a material, add
 * vertices and then the triangles that refer to them. An item is opened by the first triangle
 * after a change, not by the change itself.
 */
#include "engine/render/DrawList.h"

#include "engine/core/Log.h"

namespace engine {

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    items_.clear();
    units_.clear();
    unitStack_.clear();
    material_ = nullptr;
    texture_ = nullptr;
    itemOpen_ = false;
    transform_ = glm::mat4(1.0f);
}

void DrawList::BeginUnit(const Unit& unit) {
    CloseItem();
    unitStack_.push_back(static_cast<uint32_t>(units_.size()));
    units_.push_back(unit);
    // Each unit has to name its own material: triangles added before the next SetMaterial are
    // dropped with an error.
    material_ = nullptr;
}

void DrawList::EndUnit() {
    CloseItem();
    if (!unitStack_.empty()) unitStack_.pop_back();
    material_ = nullptr;
}

void DrawList::SetMaterial(const Material& material, const Texture* texture) {
    if (!texture) texture = material.mainTexture ? material.mainTexture.get() : Texture::White().get();
    // Repeating the current pair keeps the open item growing instead of splitting one run into
    // two.
    if (itemOpen_ && material_ == &material && texture_ == texture) return;
    CloseItem();
    material_ = &material;
    texture_ = texture;
}

void DrawList::CloseItem() {
    if (itemOpen_ && items_.back().indexCount == 0) items_.pop_back();
    itemOpen_ = false;
}

uint32_t DrawList::AddVertex(glm::vec3 local, Color color, glm::vec2 uv0, glm::vec2 uv1) {
    const glm::mat4& m = transform_;
    // The bottom row of the matrix is left out, so the transform must be affine.
    const glm::vec3 world = glm::vec3(m[0]) * local.x + glm::vec3(m[1]) * local.y + glm::vec3(m[2]) * local.z + glm::vec3(m[3]);
    vertices_.push_back({world, color, uv0, uv1});
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void DrawList::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    if (unitStack_.empty() || !material_) {
        LogError("DrawList: triangles outside a unit or without a material are dropped");
        return;
    }
    if (!itemOpen_) {
        const uint32_t unit = unitStack_.back();
        items_.push_back({material_, texture_, static_cast<uint32_t>(indices_.size()), 0, unit});
        // Material ids start at 1, so a filled key differs from 0 and later items leave it alone.
        // Material 3 with texture 5 gives 0x300000005.
        if (units_[unit].tieKey == 0)
            units_[unit].tieKey = (static_cast<uint64_t>(material_->id()) << 32) | texture_->id();
        itemOpen_ = true;
    }
    indices_.insert(indices_.end(), {a, b, c});
    items_.back().indexCount += 3;
}

void DrawList::AddQuad(const glm::vec3 (&corners)[4], const Color (&colors)[4], glm::vec4 uv) {
    const uint32_t i0 = AddVertex(corners[0], colors[0], {uv.x, uv.y}, {0, 0});
    AddVertex(corners[1], colors[1], {uv.z, uv.y}, {1, 0});
    AddVertex(corners[2], colors[2], {uv.x, uv.w}, {0, 1});
    AddVertex(corners[3], colors[3], {uv.z, uv.w}, {1, 1});
    // With i0 = 8 the triangles are 8, 10, 9 and 10, 11, 9, sharing the edge from bottom-right to
    // top-left and winding the same way.
    AddTriangle(i0, i0 + 2, i0 + 1);
    AddTriangle(i0 + 2, i0 + 3, i0 + 1);
}

void DrawList::AddQuad(glm::vec2 min, glm::vec2 max, Color color, glm::vec4 uv) {
    const glm::vec3 corners[4] = {{min.x, min.y, 0}, {max.x, min.y, 0}, {min.x, max.y, 0}, {max.x, max.y, 0}};
    const Color colors[4] = {color, color, color, color};
    AddQuad(corners, colors, uv);
}

}  // namespace engine
