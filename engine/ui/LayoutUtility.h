#pragma once

#include "engine/ui/RectTransform.h"

namespace engine::ui {

// The sizes layout sees for a rectangle: among the active LayoutSources on its object, the
// highest-priority opinion (largest among equals); 0 without any. Preferred is never below
// min.
class LayoutUtility {
public:
    static float minSize(const RectTransform& rect, Axis axis);
    static float preferredSize(const RectTransform& rect, Axis axis);
    static float flexibleSize(const RectTransform& rect, Axis axis);
    // Whether a LayoutElement takes the object out of its parent's layout.
    static bool ignoresLayout(const RectTransform& rect);
};

} // namespace engine::ui
