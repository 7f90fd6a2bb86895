#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace CorvaneTools::Core::Extensions {

class RectX {
public:
    // (xMin + u * width, yMin + v * height) with u, v uniform in -0.5 .. 0.5 from the engine's
    // shared random source: a point within half the size around the minimum corner (not
    // inside the rectangle).
    static engine::math::Vector2 GetRandomPosition(const engine::math::Rect& rect);
};

} // namespace CorvaneTools::Core::Extensions
