/*
 * Holds one number inside a range and keeps the fill and handle anchors in step with it. A press
 * or drag becomes a fraction of the track, then a value in SetNormalizedValue, and ends in
 * SetValue, which drops it if nothing changed. The anchors are rewritten before the listeners run.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/TrackFraction.h"

namespace engine::ui {

float Slider::Clamp(float v) const {
    // std::clamp needs its lower bound first, so a reversed range such as minValue 10, maxValue 0
    // is put in order here.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    // Compared after clamping: with wholeNumbers, a drag from 2.1 to 2.4 stays at 2 and the
    // listeners hear nothing.
    if (v == value_) return;
    SetValueWithoutNotify(v);
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero. A reversed range works too: from 10 to 0, value 7 gives
    // (7 - 10) / (0 - 10) = 0.3.
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::Start() {
    Selectable::Start();
    // value_ begins at 0, which may lie outside the configured range; it is brought inside without
    // telling the listeners.
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::SetFromPointer(glm::vec2 screen) {
    // Along the area the handle (or the fill) moves in.
    RectTransform* part = handleRect.Get();
    if (!part || !part->transform().parent()) part = fillRect.Get();
    if (const std::optional<float> t = TrackFraction(*this, part, screen, direction == Direction::LeftToRight ? 0 : 1))
        SetNormalizedValue(*t);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight;
    if (RectTransform* f = fillRect.Get()) f->SetAnchors({0, 0}, horizontal ? glm::vec2(t, 1) : glm::vec2(1, t));
    if (RectTransform* h = handleRect.Get())
        h->SetAnchors(horizontal ? glm::vec2(t, 0) : glm::vec2(0, t), horizontal ? glm::vec2(t, 1) : glm::vec2(1, t));
}

}  // namespace engine::ui
