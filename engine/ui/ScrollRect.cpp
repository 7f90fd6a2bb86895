/*
 * Scrolls content by dragging, with all bounds compared in the viewport's local space. onBeginDrag
 * records where the press and the content were, and onDrag places the content from those two
 * points, so errors don't add up over a drag. onLateUpdate moves released content by spring or
 * inertia, measures velocity during a drag and reports changes of position. Both paths rely on
 * calculateOffset to tell how far the content has left an edge. onDrag does nothing unless
 * onBeginDrag succeeded first.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/math/MathUtil.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

CLIMB_REFLECT_EXTERNAL(MovementType) {
    type.name("engine.ui.MovementType")
        .enumerator("Unrestricted", MovementType::Unrestricted)
        .enumerator("Elastic", MovementType::Elastic)
        .enumerator("Clamped", MovementType::Clamped);
}

CLIMB_REFLECT(ScrollRect) {
    type.name("engine.ui.ScrollRect");
    type.base<core::Component>()
        .field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("onValueChanged", &ScrollRect::onValueChanged);
}

namespace {

using math::Rect;
using math::Vector2;

// Resistance when pulling past an edge: the content follows less and less.
float rubberDelta(float overStretch, float viewSize) {
    // A view without size would cause a division by zero. Otherwise the result keeps the sign of
    // the pull and approaches viewSize without reaching it: a pull of 100 in a view of 100 gives
    // (1 - 1/1.55) * 100, about 35.5.
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           math::sign(overStretch);
}

// Critically damped approach of `target`, reaching it in about `smoothTime`.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A rational approximation of exp(-x), which stays stable for long frames.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Both comparisons agree when the step reached or passed the target from either side; stopping
    // there prevents oscillation.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

} // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) {
        return v;
    }
    return RectTransform::of(transform());
}

Rect ScrollRect::viewBounds() const {
    const RectTransform* view = viewRect();
    return view ? view->rect() : Rect{};
}

Rect ScrollRect::contentBounds() const {
    const RectTransform* view = viewRect();
    const RectTransform* c = content.get();
    if (view == nullptr || c == nullptr) {
        return {};
    }
    // Uses all four corners because content may be rotated or scaled against the view; the result
    // is the upright box around them.
    const auto corners = c->worldCorners();
    const math::Matrix4x4 toView = view->worldToLocalMatrix();
    Vector2 min{1e30f, 1e30f};
    Vector2 max{-1e30f, -1e30f};
    for (const auto& corner : corners) {
        const math::Vector3 p = toView.multiplyPoint3x4(corner);
        min = Vector2::min(min, {p.x, p.y});
        max = Vector2::max(max, {p.x, p.y});
    }
    const Rect v = view->rect();
    const Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float viewSize = axis == 0 ? v.width : v.height;
        // Content smaller than the view is padded to its size. With a view of 100, content of 60
        // and a pivot of 0.25, the missing 40 is split into 10 before and 30 after. Without this,
        // no position could cover the view and calculateOffset would keep pushing.
        const float excess = viewSize - (max[axis] - min[axis]);
        if (excess > 0.0f) {
            min[axis] -= excess * pivot[axis];
            max[axis] += excess * (1.0f - pivot[axis]);
        }
    }
    return Rect::minMaxRect(min.x, min.y, max.x, max.y);
}

// Gives zero for a disabled axis, for Unrestricted and without content. With a view from 0 to 100,
// content moved to 10..210 gives -10, and content at -150..50 gives 50. Testing one edge and then
// the other is enough because contentBounds is at least as large as the view.
Vector2 ScrollRect::calculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || content.get() == nullptr) {
        return offset;
    }
    const Rect view = viewBounds();
    const Rect bounds = contentBounds();
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) {
            continue;
        }
        const float min = bounds.min()[axis] + delta[axis];
        const float max = bounds.max()[axis] + delta[axis];
        if (min > view.min()[axis]) {
            offset[axis] = view.min()[axis] - min;
        } else if (max < view.max()[axis]) {
            offset[axis] = view.max()[axis] - max;
        }
    }
    return offset;
}

// An axis that is switched off keeps its current position, so callers can pass both components.
void ScrollRect::setContentPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (c == nullptr) {
        return;
    }
    Vector2 current = c->anchoredPosition();
    if (horizontal) {
        current.x = position.x;
    }
    if (vertical) {
        current.y = position.y;
    }
    c->setAnchoredPosition(current);
}

// Passes no camera matrix, so the view is taken to lie in screen pixels. `local` is meaningful
// only when this returns true.
bool ScrollRect::pointerInView(Vector2 screen, Vector2& local) const {
    const RectTransform* view = viewRect();
    return view &&
           RectTransformUtility::screenPointToLocalPointInRectangle(*view, screen, nullptr, local);
}

Vector2 ScrollRect::normalizedPosition() const {
    const Rect view = viewBounds();
    const Rect bounds = contentBounds();
    Vector2 result;
    for (int axis = 0; axis < 2; ++axis) {
        // The hidden length is the range that can be scrolled: content of 300 in a view of 100
        // hides 200, and a content start 50 before the view's start gives 0.25. An axis with
        // nothing hidden reports 0.
        const float hidden = bounds.size()[axis] - view.size()[axis];
        result[axis] = hidden > 0.0f ? (view.min()[axis] - bounds.min()[axis]) / hidden : 0.0f;
    }
    return result;
}

// Inverts normalizedPosition by shifting the content by the distance between its wanted and
// present start. It writes both axes, even those closed to dragging, and doesn't limit the value
// to 0..1. Velocity is cleared so that inertia does not carry the content away from the requested
// place.
void ScrollRect::setNormalizedPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (c == nullptr) {
        return;
    }
    const Rect view = viewBounds();
    const Rect bounds = contentBounds();
    Vector2 anchored = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = bounds.size()[axis] - view.size()[axis];
        const float wantedMin = view.min()[axis] - position[axis] * std::max(hidden, 0.0f);
        anchored[axis] += wantedMin - bounds.min()[axis];
    }
    c->setAnchoredPosition(anchored);
    velocity_ = {};
}

void ScrollRect::setVerticalNormalizedPosition(float value) {
    setNormalizedPosition({normalizedPosition().x, value});
}

void ScrollRect::setHorizontalNormalizedPosition(float value) {
    setNormalizedPosition({value, normalizedPosition().y});
}

unsigned ScrollRect::handledUiEvents() const {
    return kUiInitializePotentialDrag | kUiBeginDrag | kUiDrag | kUiEndDrag;
}

// Pressing stops gliding content at once, before any drag has begun.
void ScrollRect::onInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::onBeginDrag(PointerEventData& data) {
    const RectTransform* c = content.get();
    if (c == nullptr || !isActiveAndEnabled()) {
        return;
    }
    // Start from the press, so the content does not jump by the drag threshold.
    if (!pointerInView(data.pressPosition, pointerStart_)) {
        return;
    }
    contentStart_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::onDrag(PointerEventData& data) {
    RectTransform* c = content.get();
    Vector2 local;
    if (!dragging_ || c == nullptr || !pointerInView(data.position, local)) {
        return;
    }
    // Measured from the start of the drag, not from the previous event.
    Vector2 position = contentStart_ + (local - pointerStart_);
    const Vector2 offset = calculateOffset(position - c->anchoredPosition());
    // Puts the content back on the edge. For Elastic the loop below then lets part of the pull
    // through: 100 past the edge of a view of 100 ends about 35.5 past it.
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Rect view = viewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f) {
                position[axis] -= rubberDelta(offset[axis], view.size()[axis]);
            }
        }
    }
    setContentPosition(position);
}

// Leaves velocity_ alone, since onLateUpdate needs it to continue the motion.
void ScrollRect::onEndDrag(PointerEventData&) {
    dragging_ = false;
}

// Prevents a drag or glide from resuming when the component is enabled again.
void ScrollRect::onDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::onLateUpdate() {
    RectTransform* c = content.get();
    if (c == nullptr) {
        return;
    }
    const float dt = time::Time::unscaledDeltaTime();
    const Vector2 offset = calculateOffset({});
    if (!dragging_ && dt > 0.0f && (offset != Vector2::zero || velocity_ != Vector2::zero)) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Past an edge the spring replaces inertia on that axis, taking over the present
            // velocity so the motion has no break.
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                position[axis] = smoothDamp(position[axis], position[axis] + offset[axis], speed,
                                            elasticity, dt);
                // Speeds below one unit per second become zero; otherwise the content would creep
                // on and the rest test above would not be met.
                velocity_[axis] = std::fabs(speed) < 1.0f ? 0.0f : speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowing independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second, however many frames that took.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[axis]) < 1.0f) {
                    velocity_[axis] = 0.0f;
                }
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Corrects the proposed position before it is applied, so Clamped content isn't moved
            // past an edge first.
            position += calculateOffset(position - c->anchoredPosition());
        }
        setContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f) {
        const Vector2 moved = (c->anchoredPosition() - previousPosition_) / dt;
        // Blends the measured speed in gradually, by 0.2 at a dt of 0.02, so one uneven frame does
        // not decide the release speed.
        velocity_ = Vector2::lerp(velocity_, moved, dt * 10.0f);
    }
    // Must follow the measurement above. It also runs without a drag, so the first dragged frame
    // is compared with the frame before it.
    previousPosition_ = c->anchoredPosition();
    const Vector2 now = normalizedPosition();
    if (now != lastReported_) {
        // Stored before the call so that the handler runs with this value already marked as
        // reported. Comparing positions here also catches moves made through the setters.
        lastReported_ = now;
        onValueChanged.invoke(now);
    }
}

} // namespace engine::ui
