/*
 * Exposes the size overrides to reflection and lets edits to them be noticed. The values are
 * public fields without setters, so settingsChanged hands their current state to refreshCopy
 * together with the earlier copy in seen_.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/reflect/Reflect.h"

namespace engine::ui {

CLIMB_REFLECT(LayoutElement) {
    type.name("engine.ui.LayoutElement");
    type.base<core::Component>()
        .field("ignoreLayout", &LayoutElement::ignoreLayout)
        .field("minWidth", &LayoutElement::minWidthValue)
        .field("minHeight", &LayoutElement::minHeightValue)
        .field("preferredWidth", &LayoutElement::preferredWidthValue)
        .field("preferredHeight", &LayoutElement::preferredHeightValue)
        .field("flexibleWidth", &LayoutElement::flexibleWidthValue)
        .field("flexibleHeight", &LayoutElement::flexibleHeightValue)
        .field("layoutPriority", &LayoutElement::priority);
}

// A new setting must join both this tuple and seen_, in the same position, to take part in the
// check.
bool LayoutElement::settingsChanged() {
    return refreshCopy(seen_, std::tuple(ignoreLayout, minWidthValue, minHeightValue,
                                         preferredWidthValue, preferredHeightValue,
                                         flexibleWidthValue, flexibleHeightValue, priority));
}

} // namespace engine::ui
