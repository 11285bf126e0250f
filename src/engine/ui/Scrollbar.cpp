/*
 * Keeps a value and a handle size, both from 0 to 1, and shows them through the handle's anchors.
 * Pointer input runs the same mapping backwards and goes through SetValue, so it is clamped and
 * stepped too.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/TrackFraction.h"

namespace engine::ui {

void Scrollbar::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Scrollbar::SetFromPointer(glm::vec2 screen) {
    // A handle filling the track has no travel, and the division below would be by zero.
    if (size_ >= 1) return;
    const int axis = direction == Direction::LeftToRight ? 0 : 1;
    // The handle's centre follows the pointer.
    if (const std::optional<float> t = TrackFraction(*this, handleRect.Get(), screen, axis))
        SetValue((*t - size_ * 0.5f) / (1 - size_));
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect.Get();
    if (!h) return;
    // Value 0.5 with size 0.2 starts at 0.4, so the handle covers 0.4 to 0.6.
    const float start = value_ * (1 - size_);
    if (direction == Direction::LeftToRight) h->SetAnchors({start, 0}, {start + size_, 1});
    else h->SetAnchors({0, start}, {1, start + size_});
}

}  // namespace engine::ui
