#include "engine/ui/LayoutElement.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/UiReflection.h"

namespace engine::ui {

CLIMB_REFLECT(LayoutElement) {
    type.name("engine.ui.LayoutElement");
    reflectComponentBase(type);
    type.field("ignoreLayout", &LayoutElement::ignoreLayout)
        .field("minWidth", &LayoutElement::minWidthValue)
        .field("minHeight", &LayoutElement::minHeightValue)
        .field("preferredWidth", &LayoutElement::preferredWidthValue)
        .field("preferredHeight", &LayoutElement::preferredHeightValue)
        .field("flexibleWidth", &LayoutElement::flexibleWidthValue)
        .field("flexibleHeight", &LayoutElement::flexibleHeightValue)
        .field("layoutPriority", &LayoutElement::priority);
}

} // namespace engine::ui
