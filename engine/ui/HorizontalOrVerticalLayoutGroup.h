#pragma once

#include "engine/reflect/Reflected.h"
#include "engine/ui/LayoutGroup.h"

#include <tuple>

namespace engine::ui {

// Lays the children out in a row or a column with `spacing` between them. Along the main
// axis, children get sizes between their min and preferred sizes when space is short, and
// share extra space by their flexible sizes; with nothing flexible the row is aligned by
// childAlignment. Across, each child fills the space up to its preferred size (all of it when
// flexible) and is aligned. childControlWidth/Height: the group sets the children's sizes
// (otherwise it only moves them and counts their current sizes); childForceExpand: every
// child counts as at least flexible 1.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    CLIMB_REFLECTED(HorizontalOrVerticalLayoutGroup);

    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

    bool settingsChanged() override;

protected:
    void calculateAlongAxis(int axis, bool vertical);
    void setChildrenAlongAxis(int axis, bool vertical);

private:
    void childSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand,
                    float& min, float& preferred, float& flexible) const;

    std::tuple<float, bool, bool, bool, bool, bool> seen_;
};

} // namespace engine::ui
