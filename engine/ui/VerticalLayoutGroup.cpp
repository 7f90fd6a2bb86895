/*
 * Stacks children in a column by passing true, the vertical flag, to the shared axis code, with
 * axis 0 horizontal and 1 vertical.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/reflect/Reflect.h"

namespace engine::ui {

CLIMB_REFLECT(VerticalLayoutGroup) {
    type.name("engine.ui.VerticalLayoutGroup").base<HorizontalOrVerticalLayoutGroup>();
}

void VerticalLayoutGroup::calculateLayoutInputHorizontal() {
    // LayoutGroup's own step runs first; the vertical pass does not repeat it.
    LayoutGroup::calculateLayoutInputHorizontal();
    calculateAlongAxis(0, true);
}

void VerticalLayoutGroup::calculateLayoutInputVertical() {
    calculateAlongAxis(1, true);
}

void VerticalLayoutGroup::setLayoutHorizontal() {
    setChildrenAlongAxis(0, true);
}

void VerticalLayoutGroup::setLayoutVertical() {
    setChildrenAlongAxis(1, true);
}

} // namespace engine::ui
