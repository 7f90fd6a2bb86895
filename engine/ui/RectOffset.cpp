/*
 * Registers the four edges with reflection; the horizontal and vertical sums are computed from
 * them on demand.
 */
#include "engine/ui/RectOffset.h"

#include "engine/reflect/Reflect.h"

namespace engine::ui {

CLIMB_REFLECT(RectOffset) {
    type.name("engine.ui.RectOffset")
        .field("left", &RectOffset::left)
        .field("right", &RectOffset::right)
        .field("top", &RectOffset::top)
        .field("bottom", &RectOffset::bottom);
}

} // namespace engine::ui
