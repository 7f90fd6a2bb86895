/*
 * Keeps a number inside a range and ties it to a finger on one side and to anchors on the other. A
 * press or drag goes through updateFromPointer, which turns the screen position into a fraction,
 * and then through setNormalizedValue and setValue to set, the one place where the value is
 * stored. The bounds, the rounding flag and the direction also shift the picture, so their setters
 * redraw even when the value stays the same.
 */
#include "engine/ui/Slider.h"

#include "engine/core/SceneObject.h"
#include "engine/math/MathUtil.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

CLIMB_REFLECT_EXTERNAL(SliderDirection) {
    type.name("engine.ui.SliderDirection")
        .enumerator("LeftToRight", SliderDirection::LeftToRight)
        .enumerator("RightToLeft", SliderDirection::RightToLeft)
        .enumerator("BottomToTop", SliderDirection::BottomToTop)
        .enumerator("TopToBottom", SliderDirection::TopToBottom);
}

// Writing the value through its property is silent, while writing a bound or wholeNumbers raises
// onValueChanged if that moves the value.
CLIMB_REFLECT(Slider) {
    type.name("engine.ui.Slider")
        .base<Selectable>()
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .property("direction", &Slider::direction, &Slider::setDirection)
        .property("minValue", &Slider::minValue, &Slider::setMinValue)
        .property("maxValue", &Slider::maxValue, &Slider::setMaxValue)
        .property("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers)
        .property("value", &Slider::value, &Slider::setValueWithoutNotify)
        .field("onValueChanged", &Slider::onValueChanged);
}

namespace {

RectTransform* parentRect(RectTransform* rect) {
    core::Transform* p = rect ? rect->parent() : nullptr;
    return p ? RectTransform::of(*p) : nullptr;
}

} // namespace

int Slider::axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft
               ? 0
               : 1;
}

// True when the value grows towards smaller coordinates (y points up). Drawing and pointer input
// both mirror the fraction as 1 - t, and must agree on it.
bool Slider::reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::setMinValue(float value) {
    minValue_ = value;
    set(value_, true);
    updateVisuals();
}

void Slider::setMaxValue(float value) {
    maxValue_ = value;
    set(value_, true);
    // Needed because set returns early when the value still fits, yet its fraction has changed: 5
    // in 0 to 10 sits at 0.5, and at 0.25 once the maximum is 20.
    updateVisuals();
}

void Slider::setWholeNumbers(bool value) {
    wholeNumbers_ = value;
    set(value_, true);
    updateVisuals();
}

void Slider::setDirection(SliderDirection direction) {
    direction_ = direction;
    updateVisuals();
}

float Slider::clampValue(float value) const {
    // The bounds may come in either order, but std::clamp requires the lower one first.
    float v = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    if (wholeNumbers_) {
        v = std::round(v);
    }
    return v;
}

void Slider::setValue(float value) {
    set(value, true);
}

void Slider::setValueWithoutNotify(float value) {
    set(value, false);
}

void Slider::set(float value, bool notify) {
    const float v = clampValue(value);
    if (v == value_) {
        return;
    }
    // Stored and drawn before the event, so a listener reads the new value, and one that sets the
    // same value again stops at the check above.
    value_ = v;
    updateVisuals();
    if (notify) {
        onValueChanged.invoke(value_);
    }
}

float Slider::normalizedValue() const {
    // An empty range has no fraction; this avoids dividing by zero.
    if (minValue_ == maxValue_) {
        return 0.0f;
    }
    return math::inverseLerp(minValue_, maxValue_, value_);
}

void Slider::setNormalizedValue(float fraction) {
    setValue(math::lerp(minValue_, maxValue_, fraction));
}

void Slider::onEnable() {
    Selectable::onEnable();
    set(value_, false);
    // Places the rectangles even when set found nothing to change.
    updateVisuals();
}

// Only the anchors along the slider's axis are replaced; those across it are written back as read.
void Slider::updateVisuals() {
    const float t = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        math::Vector2 min = fill->anchorMin();
        math::Vector2 max = fill->anchorMax();
        auto* image = fill->sceneObject().getComponent<Image>();
        // A Filled image cuts itself by the fill amount, so its rectangle has to span the whole
        // axis or the value would be applied twice.
        if (image && image->type() == ImageType::Filled) {
            image->setFillAmount(t);
            min[a] = 0.0f;
            max[a] = 1.0f;
        } else if (reversed()) {
            // With t = 0.25 the fill covers 0.75 to 1, growing from the far end.
            min[a] = 1.0f - t;
            max[a] = 1.0f;
        } else {
            min[a] = 0.0f;
            max[a] = t;
        }
        fill->setAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.get()) {
        math::Vector2 min = handle->anchorMin();
        math::Vector2 max = handle->anchorMax();
        min[a] = max[a] = reversed() ? 1.0f - t : t;
        handle->setAnchors(min, max);
    }
}

unsigned Slider::handledUiEvents() const {
    return Selectable::handledUiEvents() | kUiInitializePotentialDrag | kUiDrag;
}

void Slider::onPointerDown(PointerEventData& data) {
    Selectable::onPointerDown(data);
    if (!isActiveAndEnabled() || !isInteractable()) {
        return;
    }
    // Cleared first, so that a press outside the handle doesn't inherit the offset of an earlier
    // grab.
    handleOffset_ = 0.0f;
    RectTransform* handle = handleRect.get();
    math::Vector2 local;
    if (handle && RectTransformUtility::rectangleContainsScreenPoint(*handle, data.position) &&
        RectTransformUtility::screenPointToLocalPointInRectangle(*handle, data.position, nullptr,
                                                                 local)) {
        // Keep the finger where it took the handle.
        handleOffset_ = local[axis()] - handle->rect().center()[axis()];
        // Taking the handle leaves the value alone; it changes with the first drag.
        return;
    }
    updateFromPointer(data);
}

void Slider::onInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Slider::onDrag(PointerEventData& data) {
    if (isActiveAndEnabled() && isInteractable()) {
        updateFromPointer(data);
    }
}

void Slider::updateFromPointer(const PointerEventData& data) {
    // The handle's parent is the preferred track; the fill's parent serves sliders without a
    // handle.
    RectTransform* area = parentRect(handleRect.get());
    if (area == nullptr) {
        area = parentRect(fillRect.get());
    }
    if (area == nullptr) {
        return;
    }
    math::Vector2 local;
    if (!RectTransformUtility::screenPointToLocalPointInRectangle(*area, data.position, nullptr,
                                                                  local)) {
        return;
    }
    const int a = axis();
    const math::Rect r = area->rect();
    const float start = a == 0 ? r.xMin() : r.yMin();
    const float length = a == 0 ? r.width : r.height;
    if (length <= 0.0f) {
        return;
    }
    // On a track from -100 with length 200, a finger at 50 holding the handle 10 off centre gives
    // (50 - 10 + 100) / 200 = 0.7, or 0.3 when reversed. Past the ends the fraction stays at 0 or
    // 1.
    const float t = math::clamp01((local[a] - handleOffset_ - start) / length);
    setNormalizedValue(reversed() ? 1.0f - t : t);
}

} // namespace engine::ui
