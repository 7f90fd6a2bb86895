/*
 * Measures and places the children of a row or column, one axis at a time. calculateAlongAxis
 * combines their min, preferred and flexible sizes into totals for the group, and
 * setChildrenAlongAxis reads these totals back to share out the space, so the calculation for an
 * axis has to come first. Both get the sizes of a child from childSizes, which keeps measuring and
 * placing in agreement. Axis 0 is horizontal and 1 vertical, while `vertical` tells a column from
 * a row.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/math/MathUtil.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

namespace engine::ui {

CLIMB_REFLECT(HorizontalOrVerticalLayoutGroup) {
    type.name("engine.ui.HorizontalOrVerticalLayoutGroup")
        .base<LayoutGroup>()
        .field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

bool HorizontalOrVerticalLayoutGroup::settingsChanged() {
    // Both comparisons run before the `||`; short-circuiting would leave seen_ stale after a base
    // change and report the same edit again on the next call.
    const bool base = LayoutGroup::settingsChanged();
    const bool own =
        refreshCopy(seen_, std::tuple(spacing, childForceExpandWidth, childForceExpandHeight,
                                      childControlWidth, childControlHeight, reverseArrangement));
    return base || own;
}

void HorizontalOrVerticalLayoutGroup::childSizes(const RectTransform& child, int axis,
                                                 bool controlSize, bool forceExpand, float& min,
                                                 float& preferred, float& flexible) const {
    const Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
    if (controlSize) {
        min = LayoutUtility::minSize(child, a);
        preferred = LayoutUtility::preferredSize(child, a);
        flexible = LayoutUtility::flexibleSize(child, a);
    } else {
        // An uncontrolled child counts its current size as both min and preferred, so its slot
        // never shrinks below it.
        const math::Rect r = child.rect();
        min = axis == 0 ? r.width : r.height;
        preferred = min;
        flexible = 0.0f;
    }
    // Applies to uncontrolled children too: their slot can grow while the rectangle keeps its
    // size. A larger flexible size, such as 3, is kept.
    if (forceExpand) {
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::calculateAlongAxis(int axis, bool vertical) {
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True when `axis` is perpendicular to the line of children: axis 0 of a column or axis 1 of a
    // row.
    const bool across = vertical != (axis == 1);

    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    const auto& children = rectChildren();
    for (const RectTransform* child : children) {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
        childSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (across) {
            // Across, the largest child decides: with padding 20 and children of 50 and 80 the
            // total is 100.
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added one spacing per child, one too many: three children of 10 with spacing 5 give
    // 45, then 40. Without children nothing was added, so the total stays at the padding.
    if (!across && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps preferred from falling below min, so the range that setChildrenAlongAxis interpolates
    // over is not negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    setLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::setChildrenAlongAxis(int axis, bool vertical) {
    const RectTransform* self = rect();
    if (self == nullptr) {
        return;
    }
    const math::Rect box = self->rect();
    const float size = axis == 0 ? box.width : box.height;
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = alignmentOnAxis(axis);
    const bool across = vertical != (axis == 1);
    const auto& children = rectChildren();

    if (across) {
        const float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : children) {
            float min = 0.0f;
            float preferred = 0.0f;
            float flexible = 0.0f;
            childSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // The inner maxima keep the upper bound at or above min, as std::clamp requires. With
            // inner 80, min 20 and preferred 50, a child gets 50, or 80 when flexible; a min of
            // 100 wins and overflows the padding.
            const float required = std::clamp(
                inner, min, flexible > 0.0f ? std::max(min, size) : std::max(min, preferred));
            const float start = startOffset(axis, required);
            if (controlSize) {
                setChildAlongAxis(*child, axis, start, required);
            } else {
                const math::Rect r = child->rect();
                const float current = axis == 0 ? r.width : r.height;
                // Only moves the child within its slot: a slot of 80, a child of 50 and alignment
                // 0.5 shift it by 15.
                setChildAlongAxis(*child, axis, start + (required - current) * alignment);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleShare = 0.0f;
    const float surplus = size - totalPreferred(axis);
    // Space beyond the preferred total either shifts the whole block (nothing flexible) or is
    // split per unit of flexible size: 60 left over and a flexible total of 3 give 20 per unit.
    if (surplus > 0.0f) {
        if (totalFlexible(axis) == 0.0f) {
            const float inner =
                totalPreferred(axis) - (axis == 0 ? padding.horizontal() : padding.vertical());
            pos = startOffset(axis, inner);
        } else {
            flexibleShare = surplus / totalFlexible(axis);
        }
    }
    float minToPreferred = 0.0f;
    // Equal totals would divide by zero. Otherwise this is how far the size lies between them: min
    // 100, preferred 200 and size 150 give 0.5.
    if (totalMin(axis) != totalPreferred(axis)) {
        minToPreferred =
            math::clamp01((size - totalMin(axis)) / (totalPreferred(axis) - totalMin(axis)));
    }
    const std::size_t count = children.size();
    for (std::size_t k = 0; k < count; ++k) {
        // Reversing changes only the order of the visit; positions still advance from the left or
        // top.
        RectTransform* child = children[reverseArrangement ? count - 1 - k : k];
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
        childSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        // At 0.5 a child with min 20 and preferred 40 gets 30. The flexible part counts only with
        // a surplus, as flexibleShare is 0 otherwise.
        const float childSize =
            math::lerp(min, preferred, minToPreferred) + flexible * flexibleShare;
        if (controlSize) {
            setChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const math::Rect r = child->rect();
            const float current = axis == 0 ? r.width : r.height;
            setChildAlongAxis(*child, axis, pos + (childSize - current) * alignment);
        }
        // Advances by the slot, not by the child's rectangle, which may be smaller when its size
        // is not controlled.
        pos += childSize + spacing;
    }
}

} // namespace engine::ui
