#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {
class Camera;
}

namespace engine::ui {

// An axis-aligned rectangle: position of its bottom-left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

// The layout of a UI object inside its parent's rectangle. The object's Transform stays the truth
// for where it is: anchoredPosition is the offset of its pivot from the anchor reference point,
// read from and written to the local position, and kept when the parent's rectangle changes size
// (the canvas follows the window). Anchors and pivot are fractions of the parent's and the own
// rectangle; with anchors apart, the object stretches with its parent by sizeDelta more.
class RectTransform : public Cloneable<RectTransform> {
public:
    enum class Axis { Horizontal, Vertical };

    // A new object with a RectTransform under parent (nullptr: a root), anchors and pivot centred.
    static RectTransform& Create(std::string name, Transform* parent = nullptr);

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition();
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v) { sizeDelta_ = v; }
    void SetAnchoredPosition(glm::vec2 p);
    // Fills the parent: anchors 0..1, sizeDelta 0, anchored at its centre.
    void Stretch();
    // Sets sizeDelta so that the rectangle has this size along the axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local coordinates (the pivot at the origin).
    Rect rect();
    glm::vec2 size() { return rect().size(); }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners();
    // A screen point in local coordinates: for overlay canvases world space is screen pixels; a
    // camera-space or world-space canvas needs its camera. False when the plane cannot be hit.
    bool ScreenPointToLocal(glm::vec2 screen, const Camera* camera, glm::vec2& local);
    bool ContainsScreenPoint(glm::vec2 screen, const Camera* camera);

    // Re-applies the anchored position after the parent's rectangle changed.
    void SyncWithParent();

    void Awake() override { SyncWithParent(); }
    void OnParentChanged() override;

private:
    RectTransform* parentRect() const;
    glm::vec2 AnchorReference();  // in the parent's local space

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100, 100};
    glm::vec2 reference_{0, 0};  // the anchor reference point the local position was last set from
    bool synced_ = false;
};

}  // namespace engine::ui
