/*
 * Runs the shared row-or-column code with vertical set to false, so axis 0 stacks the children and
 * axis 1 is the across axis.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/reflect/Reflect.h"

namespace engine::ui {

CLIMB_REFLECT(HorizontalLayoutGroup) {
    type.name("engine.ui.HorizontalLayoutGroup").base<HorizontalOrVerticalLayoutGroup>();
}

void HorizontalLayoutGroup::calculateLayoutInputHorizontal() {
    // The base class step comes before calculateAlongAxis(), which reads rectChildren().
    LayoutGroup::calculateLayoutInputHorizontal();
    calculateAlongAxis(0, false);
}

void HorizontalLayoutGroup::calculateLayoutInputVertical() {
    calculateAlongAxis(1, false);
}

void HorizontalLayoutGroup::setLayoutHorizontal() {
    setChildrenAlongAxis(0, false);
}

void HorizontalLayoutGroup::setLayoutVertical() {
    setChildrenAlongAxis(1, false);
}

} // namespace engine::ui
