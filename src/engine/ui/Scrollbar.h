#pragma once
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A bar whose handle covers `size` (0..1) of it, placed by value (0..1). The loading bar and the
// continue countdown use size alone as a progress display.
class Scrollbar : public Cloneable<Scrollbar, Selectable>, public IDragHandler, public IBeginDragHandler {
public:
    enum class Direction { LeftToRight, BottomToTop };

    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> handleRect;
    int numberOfSteps = 0;  // 0: continuous
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    float size() const { return size_; }
    void SetSize(float s);

    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& data) override;
    void Start() override { UpdateVisuals(); }

private:
    void SetFromPointer(glm::vec2 screen);
    void UpdateVisuals();
    float value_ = 0;
    float size_ = 0.2f;
};

}  // namespace engine::ui
