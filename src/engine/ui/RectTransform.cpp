/*
 * Derives a rectangle from anchors, pivot and sizeDelta, and keeps the Transform's local position
 * in step with it. Sizes are not cached: rect() climbs the chain of parent rectangles on each
 * call. The anchored position is not stored either; it is the local position minus reference_, so
 * reference_ must match the point the local position was last placed from.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine::ui {

RectTransform& RectTransform::Create(std::string name, Transform* parent) {
    return GameObject::Create(std::move(name), parent).AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() {
    glm::vec2 size = sizeDelta_;
    // In a parent 400 wide, anchors 0.25 and 0.75 with sizeDelta 20 give 200 + 20 = 220; a pivot
    // of 0.5 then puts the left edge at -110.
    if (RectTransform* p = parentRect()) size += p->rect().size() * (anchorMax_ - anchorMin_);
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() {
    RectTransform* p = parentRect();
    if (!p) return {0, 0};
    const Rect parent = p->rect();
    // The pivot picks the point between the anchors: for a parent spanning -200 to 200, anchors 0
    // and 0.5 with pivot 0.5 give -200 + 400 * 0.25 = -100.
    return parent.min() + parent.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::SyncWithParent() {
    const glm::vec2 reference = AnchorReference();
    glm::vec3 local = transform().localPosition();
    if (!synced_) {
        // A new rectangle takes the local position it was given as its anchored position.
        synced_ = true;
    } else if (reference == reference_) {
        return;
    } else {
        // Takes the old reference off to leave the anchored offset. If the reference moves from
        // -100 to -150, a local -80 is offset 20 and becomes -130.
        local -= glm::vec3(reference_, 0);
    }
    reference_ = reference;
    transform().SetLocalPosition(local + glm::vec3(reference, 0));
}

void RectTransform::OnParentChanged() {
    // The object kept its place in the world; its anchored position is now relative to the new
    // parent's rectangle.
    reference_ = AnchorReference();
    // Prevents a later first sync from adding the reference to a local position that already
    // includes it.
    synced_ = true;
}

glm::vec2 RectTransform::anchoredPosition() {
    SyncWithParent();
    return glm::vec2(transform().localPosition()) - reference_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    SyncWithParent();
    const glm::vec3 local = transform().localPosition();
    transform().SetLocalPosition({reference_ + p, local.z});
}

void RectTransform::SetAnchorMin(glm::vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(glm::vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    const glm::vec2 position = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    // The anchored offset read above is kept, so the object itself moves by the change in
    // reference point.
    reference_ = AnchorReference();
    SetAnchoredPosition(position);
}

void RectTransform::SetPivot(glm::vec2 v) {
    const glm::vec2 position = anchoredPosition();
    pivot_ = v;
    // With the anchors apart, the reference point depends on the pivot and has to be computed
    // again.
    reference_ = AnchorReference();
    SetAnchoredPosition(position);
}

void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    sizeDelta_ = {0, 0};
    SetAnchoredPosition({0, 0});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = axis == Axis::Horizontal ? 0 : 1;
    const float parentSize = parentRect() ? parentRect()->rect().size()[a] : 0;
    // Solves rect()'s size formula for sizeDelta: a size of 300 in a parent of 400 with anchors 0
    // and 1 needs -100.
    sizeDelta_[a] = size - parentSize * (anchorMax_[a] - anchorMin_[a]);
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() {
    const Rect r = rect();
    const glm::mat4 m = transform().localToWorldMatrix();
    const auto world = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); };
    return {world(r.x, r.y), world(r.x, r.y + r.height), world(r.x + r.width, r.y + r.height), world(r.x + r.width, r.y)};
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screen, const Camera* camera, glm::vec2& local) {
    // A ray from the screen point along the view, met with the rectangle's plane.
    glm::vec3 origin(screen, 0), direction(0, 0, 1);
    if (camera) {
        origin = camera->ScreenToWorldPoint({screen, 0});
        direction = camera->transform().forward();
    }
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    const glm::vec3 planePoint(toWorld[3]);
    const glm::vec3 normal = glm::normalize(glm::vec3(toWorld * glm::vec4(0, 0, 1, 0)));
    const float facing = glm::dot(direction, normal);
    // A view direction parallel to the plane has no single crossing point; local is left
    // unwritten.
    if (std::abs(facing) < 1e-6f) return false;
    // Solves for the distance at which the ray's offset from planePoint has no part along the
    // normal.
    const float t = glm::dot(planePoint - origin, normal) / facing;
    const glm::vec3 hit = origin + direction * t;
    local = glm::vec2(glm::inverse(toWorld) * glm::vec4(hit, 1));
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen, const Camera* camera) {
    glm::vec2 local;
    return ScreenPointToLocal(screen, camera, local) && rect().Contains(local);
}

}  // namespace engine::ui
