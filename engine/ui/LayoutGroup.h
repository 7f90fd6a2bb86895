#pragma once

#include "engine/reflect/Reflected.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

#include <array>
#include <tuple>
#include <vector>

namespace engine::ui {

// Base of the layout groups: places the active children of its object (those not ignoring
// layout), inside the padding, and reports the sizes its arrangement needs to the layout
// above it. Placed children are anchored to the group's top-left corner.
class LayoutGroup : public LayoutComponent, public LayoutSource, public LayoutController {
public:
    CLIMB_REFLECTED(LayoutGroup);

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void calculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }
    bool isLayoutActive() const override { return isActiveAndEnabled(); }
    bool settingsChanged() override;

    const std::vector<RectTransform*>& rectChildren() const { return children_; }

protected:
    RectTransform* rect() const { return RectTransform::of(transform()); }
    void setLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float totalMin(int axis) const { return totalMin_[static_cast<std::size_t>(axis)]; }
    float totalPreferred(int axis) const { return totalPreferred_[static_cast<std::size_t>(axis)]; }
    float totalFlexible(int axis) const { return totalFlexible_[static_cast<std::size_t>(axis)]; }
    // Where content `requiredSpace` long starts along an axis (from the left or top edge),
    // aligned by childAlignment inside the padding.
    float startOffset(int axis, float requiredSpace) const;
    // childAlignment as a fraction along an axis (0 left/top .. 1 right/bottom).
    float alignmentOnAxis(int axis) const;
    // Places a child `pos` from the left (axis 0) or top (axis 1) edge, `size` long.
    static void setChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    // The same keeping the child's size.
    static void setChildAlongAxis(RectTransform& child, int axis, float pos);

private:
    std::vector<RectTransform*> children_;
    std::array<float, 2> totalMin_{};
    std::array<float, 2> totalPreferred_{};
    std::array<float, 2> totalFlexible_{};
    std::tuple<RectOffset, TextAnchor> seen_;
};

} // namespace engine::ui
