#pragma once

#include "engine/ui/RectTransform.h"

namespace CorvaneTools::Core::Extensions {

// Margins of a UI rectangle from its anchors. Each setter moves one edge and keeps the other
// three in place.
class RectTransformX {
public:
    using RectTransform = engine::ui::RectTransform;

    // Left / bottom edge `left` / `bottom` units right of / above the lower-left anchor.
    static void SetLeft(RectTransform& rt, float left) {
        rt.setOffsetMin({left, rt.offsetMin().y});
    }
    static void SetBottom(RectTransform& rt, float bottom) {
        rt.setOffsetMin({rt.offsetMin().x, bottom});
    }
    // Right / top edge `right` / `top` units left of / below the upper-right anchor.
    static void SetRight(RectTransform& rt, float right) {
        rt.setOffsetMax({-right, rt.offsetMax().y});
    }
    static void SetTop(RectTransform& rt, float top) { rt.setOffsetMax({rt.offsetMax().x, -top}); }
};

} // namespace CorvaneTools::Core::Extensions
