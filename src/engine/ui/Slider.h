#pragma once
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A value between minValue and maxValue set by pressing or dragging along the slider's rectangle
// (left to right, or bottom to top). fillRect stretches from the start to the value and
// handleRect sits at it, both by their anchors.
class Slider : public Cloneable<Slider, Selectable>, public IDragHandler, public IBeginDragHandler {
public:
    enum class Direction { LeftToRight, BottomToTop };

    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds with wholeNumbers); listeners hear of a change.
    void SetValue(float v);
    // Without telling the listeners (loading saved settings).
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& data) override;
    void Start() override;

private:
    void SetFromPointer(glm::vec2 screen);
    void UpdateVisuals();
    float Clamp(float v) const;
    float value_ = 0;
};

}  // namespace engine::ui
