#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/UiParts.h"

#include <array>

namespace engine::ui {

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

// The transform of every user-interface object: a rectangle placed inside its parent's
// rectangle by anchors, a pivot, a size delta and an anchored position.
//
// Geometry, per axis, with P the parent's rectangle (an empty rectangle at the origin when the
// parent is not a RectTransform):
//   size             = P.size * (anchorMax - anchorMin) + sizeDelta
//   anchor reference = P.min + P.size * lerp(anchorMin, anchorMax, pivot)
//   local position   = anchor reference + anchoredPosition
//   rect()           = (-pivot * size, size), relative to the pivot
//
// The core Transform's local position is kept in step so that world matrices work: setters of
// this class update it at once, and a size change updates the children too. A move through
// the plain Transform API (a tween, setPosition) is adopted as a new anchored position. After
// reparenting through Transform::setParent the local position is corrected by the next call of
// a setter, refresh(), or the UI's next layout pass; RectTransform::setParent does it at once
// (keeping the anchored position unless the world pose is kept). Every change of a property
// and every move through the Transform API marks the layout changed (UiSystem).
class RectTransform final : public core::Transform {
public:
    CLIMB_REFLECTED(RectTransform);

    using Vector2 = math::Vector2;
    using Vector3 = math::Vector3;
    using Rect = math::Rect;

    Vector2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vector2 value);
    Vector2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vector2 value);
    void setAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 value);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vector2 value);

    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 value);
    Vector3 anchoredPosition3D() const;
    void setAnchoredPosition3D(const Vector3& value);

    // Lower-left corner relative to the lower-left anchor, and upper-right corner relative to
    // the upper-right anchor. Setting one keeps the opposite corner in place.
    Vector2 offsetMin() const;
    void setOffsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void setOffsetMax(Vector2 value);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // The parent's rectangle in the parent's local space (empty when the parent is not a
    // RectTransform).
    Rect parentRect() const;

    // Corners in local or world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> localCorners() const;
    std::array<Vector3, 4> worldCorners() const;
    void getWorldCorners(Vector3 (&corners)[4]) const;

    // Anchors to the parent's corners with no margins: the rectangle covers the parent.
    void stretchToParent();

    // Size along one axis, keeping the anchors: adjusts sizeDelta.
    void setSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to one edge of the parent, `inset` away from it, `size` long.
    void setInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // Reparents and places the rectangle in the new parent at once (see the class comment).
    bool setParent(core::Transform* parent, bool worldPositionStays = true);

    // Brings the local positions of this rectangle and its descendants in line with their
    // anchors (after reparenting, or after the parent changed through other means).
    void refresh();

    // The transform as a RectTransform, or null.
    static RectTransform* of(core::Transform& transform);
    static const RectTransform* of(const core::Transform& transform);

    // The UI components on this object (cached until its component list changes).
    const UiParts& parts() const;

protected:
    // Activation and moves through the plain Transform API are layout changes.
    void onEnable() override;
    void onDisable() override;
    void onLocalPositionSet() override;

private:
    friend class UiSystem;

    Vector2 anchorReference(const Rect& parent) const;
    // A property changed: the layout pass runs for the canvas above.
    void layoutChanged();
    // Places this rectangle in its parent; adopts moves made through the plain Transform API.
    void syncPosition();
    // This rectangle's size or pivot changed: place it and update the children.
    void relayout();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 anchoredPosition_;
    // The local position this class last wrote; anything else was written from outside.
    Vector2 appliedLocal_;
    mutable UiParts parts_;
    // The layout pass this rectangle was last marked changed for (see UiSystem).
    mutable std::uint64_t layoutPass_ = 0;
};

} // namespace engine::ui
