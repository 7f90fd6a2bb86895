#pragma once

namespace engine::ui {

class RectTransform;

// Runs layout. A rebuild of a rectangle: horizontal sizes are gathered bottom-up through
// layout groups (children first), then widths and x positions are set top-down (size fitters
// before layout groups on the same object), then the same vertically.
class LayoutRebuilder {
public:
    // Lays out `rect` and the layout groups below it now, without waiting for the layout
    // pass (for code that reads sizes right after changing content).
    static void forceRebuildLayoutImmediate(RectTransform& rect);
    // Rebuilds every layout root under `root` (objects with a layout group or size fitter
    // whose parent has no layout group), in hierarchy order. The per-frame layout pass.
    static void rebuildSubtree(RectTransform& root);
};

} // namespace engine::ui
