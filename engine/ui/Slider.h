#pragma once

#include "engine/object/Ref.h"
#include "engine/reflect/EditorEvent.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
CLIMB_REFLECT_EXTERNAL(SliderDirection);

// A value between min and max set by a finger. The fill rectangle is stretched from the start
// of its parent to the value (a Filled image there gets the fill amount instead), the handle
// rectangle is anchored at the value within its parent (the slide area). Pressing sets the
// value under the finger (pressing the handle keeps the finger's offset on it) and dragging
// follows the finger from the first movement.
class Slider : public Selectable {
public:
    CLIMB_REFLECTED(Slider);

    reflect::EditorEvent<float> onValueChanged;
    object::Ref<RectTransform> fillRect;
    object::Ref<RectTransform> handleRect;

    float minValue() const { return minValue_; }
    void setMinValue(float value);
    float maxValue() const { return maxValue_; }
    void setMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool value);
    SliderDirection direction() const { return direction_; }
    void setDirection(SliderDirection direction);

    float value() const { return value_; }
    // Clamped to [min, max] and rounded with wholeNumbers; raises onValueChanged on change.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // The value as a fraction from min (0) to max (1).
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    unsigned handledUiEvents() const override;
    void onPointerDown(PointerEventData& data) override;
    void onInitializePotentialDrag(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;

protected:
    void onEnable() override;

private:
    void set(float value, bool notify);
    float clampValue(float value) const;
    void updateVisuals();
    void updateFromPointer(const PointerEventData& data);
    int axis() const;
    bool reversed() const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    float value_ = 0.0f;
    float handleOffset_ = 0.0f;
};

} // namespace engine::ui
