#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/UiMesh.h"

#include <cstdint>

namespace engine::ui {

// Everything a graphic's mesh was built from. The mesh is built again only when one of these
// differs: the graphic's own drawing revision (its properties), its world pose, its rectangle,
// the colour factor (renderer tint and canvas-group alpha), the clip of the rect masks above
// it, or the installed font metrics.
struct GraphicDrawKey {
    std::uint64_t revision = 0;
    std::uint32_t transformVersion = 0;
    std::uint32_t metrics = 0;
    math::Rect rect;
    math::Color tint;
    bool clipped = false;
    math::Rect clip;

    bool operator==(const GraphicDrawKey&) const = default;
};

// A graphic's last mesh, what it was built from and where the draw list holds a copy of it.
// Kept by the UI system.
struct GraphicDrawCache {
    UiMesh mesh;
    GraphicDrawKey key;
    bool built = false;
    UiMeshPlacement placement;
};

} // namespace engine::ui
