/*
 * Computes rectangles from anchors, pivot and size delta, and keeps the core local position in
 * step with them. Two positions are reconciled: the anchored one, and the local one, which outside
 * code may move; appliedLocal_ tells which of them is newer. Property setters first call
 * syncPosition to adopt an outside move, then change the value, place the rectangle and its
 * descendants again, and mark the layout changed. Sizes are not cached, so each query walks up the
 * chain of rectangle parents.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UiSystem.h"

#include <typeinfo>

namespace engine::ui {

using math::Rect;
using math::Vector2;
using math::Vector3;

namespace {

Vector2 lerp(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

Vector2 xy(const Vector3& v) {
    return {v.x, v.y};
}

} // namespace

CLIMB_REFLECT(RectTransform) {
    type.name("engine.ui.RectTransform");
    type.base<core::Transform>()
        .property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
        .property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
        .property("pivot", &RectTransform::pivot, &RectTransform::setPivot)
        .property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta)
        .property("anchoredPosition", &RectTransform::anchoredPosition,
                  &RectTransform::setAnchoredPosition);
}

// The class is final, so comparing the dynamic type is enough (and much cheaper than a cast).
RectTransform* RectTransform::of(core::Transform& transform) {
    return typeid(transform) == typeid(RectTransform) ? static_cast<RectTransform*>(&transform)
                                                      : nullptr;
}

const RectTransform* RectTransform::of(const core::Transform& transform) {
    return typeid(transform) == typeid(RectTransform)
               ? static_cast<const RectTransform*>(&transform)
               : nullptr;
}

const UiParts& RectTransform::parts() const {
    parts_.update(sceneObject());
    return parts_;
}

Rect RectTransform::parentRect() const {
    const core::Transform* p = parent();
    const RectTransform* rectParent = p ? of(*p) : nullptr;
    return rectParent ? rectParent->rect() : Rect{};
}

// For a parent 400 wide, anchors 0.25 to 0.75 and a size delta of -20, the width is 400 * 0.5 - 20
// = 180. With pivot 0.5 the rectangle then starts at x = -90. When both anchors coincide on an
// axis, the size delta is the whole size.
Rect RectTransform::rect() const {
    const Rect parent = parentRect();
    const Vector2 size{parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                       parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The parent's x and y are included because its rectangle is relative to its own pivot: a centred
// parent 400 wide starts at -200, so an anchor of 0.5 gives reference 0.
Vector2 RectTransform::anchorReference(const Rect& parent) const {
    const Vector2 anchor = lerp(anchorMin_, anchorMax_, pivot_);
    return {parent.x + parent.width * anchor.x, parent.y + parent.height * anchor.y};
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector2 local = xy(localPosition());
    // A mismatch means an outside move that syncPosition has not adopted yet, so the answer is
    // derived from the actual position without storing it.
    if (local != appliedLocal_) {
        return local - anchorReference(parentRect());
    }
    return anchoredPosition_;
}

// An outside move takes precedence: it becomes the new anchored position and nothing is written
// back. Otherwise the local position is recomputed, which is how a changed parent or anchor takes
// effect. Callers about to change a property must run this first, or the move would be converted
// using the new values.
void RectTransform::syncPosition() {
    const Vector3 local = localPosition();
    const Vector2 reference = anchorReference(parentRect());
    if (xy(local) != appliedLocal_) {
        anchoredPosition_ = xy(local) - reference;
        appliedLocal_ = xy(local);
        return;
    }
    const Vector2 wanted = reference + anchoredPosition_;
    // Recorded before the write so that onLocalPositionSet sees a matching position and does not
    // mark the layout changed.
    appliedLocal_ = wanted;
    if (wanted != xy(local)) {
        Transform::setLocalPosition({wanted.x, wanted.y, local.z});
    }
}

// Recursion stops at a child that is not a RectTransform. Rectangles below such a child see an
// empty parent rectangle, so a size change up here does not affect them.
void RectTransform::relayout() {
    syncPosition();
    for (core::Transform* child : children()) {
        if (RectTransform* rectChild = of(*child)) {
            rectChild->relayout();
        }
    }
}

void RectTransform::layoutChanged() {
    UiSystem::markLayoutChanged(*this);
}

void RectTransform::onEnable() {
    layoutChanged();
}

void RectTransform::onDisable() {
    layoutChanged();
}

void RectTransform::onLocalPositionSet() {
    // Positions this class writes itself are applied already.
    if (xy(localPosition()) != appliedLocal_) {
        layoutChanged();
    }
}

// Positions are corrected without marking the layout changed, unlike in the property setters.
void RectTransform::refresh() {
    relayout();
}

void RectTransform::setAnchorMin(Vector2 value) {
    if (value != anchorMin_) {
        syncPosition();
        anchorMin_ = value;
        relayout();
        layoutChanged();
    }
}

void RectTransform::setAnchorMax(Vector2 value) {
    if (value != anchorMax_) {
        syncPosition();
        anchorMax_ = value;
        relayout();
        layoutChanged();
    }
}

// Both anchors change in one step, so descendants are never placed using one new and one old
// anchor.
void RectTransform::setAnchors(Vector2 min, Vector2 max) {
    if (min != anchorMin_ || max != anchorMax_) {
        syncPosition();
        anchorMin_ = min;
        anchorMax_ = max;
        relayout();
        layoutChanged();
    }
}

void RectTransform::setPivot(Vector2 value) {
    if (value != pivot_) {
        syncPosition();
        pivot_ = value;
        relayout();
        layoutChanged();
    }
}

void RectTransform::setSizeDelta(Vector2 value) {
    if (value != sizeDelta_) {
        syncPosition();
        sizeDelta_ = value;
        relayout();
        layoutChanged();
    }
}

void RectTransform::setAnchoredPosition(Vector2 value) {
    // This adopts a pending outside move before the comparison. Without it, the second
    // syncPosition would take that move as newer and overwrite the requested value.
    syncPosition();
    if (value != anchoredPosition_) {
        anchoredPosition_ = value;
        // Only this rectangle needs placing: its size is unchanged, and the children's local
        // positions are relative to it.
        syncPosition();
        layoutChanged();
    }
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}

void RectTransform::setAnchoredPosition3D(const Vector3& value) {
    setAnchoredPosition(xy(value));
    // Read after the x and y update so that those are kept. A change in z alone leaves x and y
    // equal to appliedLocal_ and does not count as a layout change.
    const Vector3 local = localPosition();
    if (local.z != value.z) {
        Transform::setLocalPosition({local.x, local.y, value.z});
    }
}

// The size delta is split around the pivot: with anchored position 10, delta 100 and pivot 0.5,
// offsetMin is 10 - 50 = -40 and offsetMax is 10 + 50 = 60.
Vector2 RectTransform::offsetMin() const {
    const Vector2 a = anchoredPosition();
    return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    const Vector2 a = anchoredPosition();
    return {a.x + sizeDelta_.x * (1.0f - pivot_.x), a.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

// Moving the lower corner by shift shrinks the size by the same amount and moves the pivot by its
// share. From offsets -40 and 60 with pivot 0.5, a new minimum of -20 gives shift 20, delta 80 and
// anchored position 20, so the upper offset stays at 20 + 40 = 60.
void RectTransform::setOffsetMin(Vector2 value) {
    const Vector2 shift = value - offsetMin();
    const Vector2 anchored = anchoredPosition();
    setSizeDelta(sizeDelta_ - shift);
    setAnchoredPosition(
        {anchored.x + shift.x * (1.0f - pivot_.x), anchored.y + shift.y * (1.0f - pivot_.y)});
}

// The mirror case: the size grows by shift, and the pivot moves by shift * pivot so that the lower
// corner stays put.
void RectTransform::setOffsetMax(Vector2 value) {
    const Vector2 shift = value - offsetMax();
    const Vector2 anchored = anchoredPosition();
    setSizeDelta(sizeDelta_ + shift);
    setAnchoredPosition({anchored.x + shift.x * pivot_.x, anchored.y + shift.y * pivot_.y});
}

std::array<Vector3, 4> RectTransform::localCorners() const {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0.0f}, Vector3{r.xMin(), r.yMax(), 0.0f},
            Vector3{r.xMax(), r.yMax(), 0.0f}, Vector3{r.xMax(), r.yMin(), 0.0f}};
}

std::array<Vector3, 4> RectTransform::worldCorners() const {
    std::array<Vector3, 4> corners = localCorners();
    const math::Matrix4x4& m = localToWorldMatrix();
    for (Vector3& corner : corners) {
        corner = m.multiplyPoint3x4(corner);
    }
    return corners;
}

void RectTransform::getWorldCorners(Vector3 (&corners)[4]) const {
    const std::array<Vector3, 4> world = worldCorners();
    for (int i = 0; i < 4; ++i) {
        corners[i] = world[static_cast<std::size_t>(i)];
    }
}

// The pivot is left alone; with zero delta and zero anchored position, the rectangle covers the
// parent for any pivot.
void RectTransform::stretchToParent() {
    setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    setSizeDelta({0.0f, 0.0f});
    setAnchoredPosition({0.0f, 0.0f});
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect parent = parentRect();
    const float parentSize = i == 0 ? parent.width : parent.height;
    Vector2 delta = sizeDelta_;
    // The anchors already contribute part of the size: for 300 wanted in a parent of 400 with
    // anchors spanning half of it, delta becomes 300 - 200 = 100. The result holds for the
    // parent's present size only, as a stretched rectangle follows later resizes.
    delta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    setSizeDelta(delta);
}

void RectTransform::setInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const int i = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    const bool farEdge = edge == RectEdge::Top || edge == RectEdge::Right;
    const float end = farEdge ? 1.0f : 0.0f;
    Vector2 min = anchorMin_;
    Vector2 max = anchorMax_;
    min[i] = end;
    max[i] = end;
    Vector2 anchored = anchoredPosition();
    setAnchors(min, max);
    Vector2 delta = sizeDelta_;
    delta[i] = size;
    setSizeDelta(delta);
    // The anchored position locates the pivot, not the edge. With inset 10, size 40 and pivot 0.5,
    // the left edge gives 10 + 20 = 30 and the top edge gives -10 - 20 = -30, negative because y
    // points up. The other axis keeps its anchors, size and position.
    anchored[i] = farEdge ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
    setAnchoredPosition(anchored);
}

bool RectTransform::setParent(core::Transform* newParent, bool worldPositionStays) {
    // A pending outside move must be adopted while the old parent's rectangle is still the
    // reference.
    syncPosition();
    if (!Transform::setParent(newParent, worldPositionStays)) {
        return false;
    }
    // If the base call rewrote the local position, relayout adopts it as a new anchored position;
    // if not, the old anchored position is applied within the new parent.
    relayout();
    return true;
}

} // namespace engine::ui
