#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void Scrollbar::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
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
    RectTransform* area = GetComponent<RectTransform>();
    if (RectTransform* h = handleRect.Get(); h && h->transform().parent())
        area = h->transform().parent()->gameObject().GetComponent<RectTransform>();
    if (!area || size_ >= 1) return;
    Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    glm::vec2 local;
    if (!area->ScreenPointToLocal(screen, canvas ? canvas->rootCanvas()->eventCamera() : nullptr, local)) return;
    const Rect r = area->rect();
    const int axis = direction == Direction::LeftToRight ? 0 : 1;
    if (r.size()[axis] <= 0) return;
    // The handle's centre follows the pointer.
    const float t = (local[axis] - r.min()[axis]) / r.size()[axis];
    SetValue((t - size_ * 0.5f) / (1 - size_));
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect.Get();
    if (!h) return;
    const float start = value_ * (1 - size_);
    if (direction == Direction::LeftToRight) h->SetAnchors({start, 0}, {start + size_, 1});
    else h->SetAnchors({0, start}, {1, start + size_});
}

}  // namespace engine::ui
