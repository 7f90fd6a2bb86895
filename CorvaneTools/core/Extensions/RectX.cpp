/*
 * Offsets the rectangle's minimum corner by two draws from the shared generator, horizontal first:
 * xMin 10 and width 4 give an x between 8 and 12.
 */
#include "CorvaneTools/core/Extensions/RectX.h"

#include "engine/math/Random.h"

namespace CorvaneTools::Core::Extensions {

engine::math::Vector2 RectX::GetRandomPosition(const engine::math::Rect& rect) {
    engine::math::Random& random = engine::math::Random::shared();
    const float u = random.range(-0.5f, 0.5f);
    const float v = random.range(-0.5f, 0.5f);
    return {rect.xMin() + u * rect.width, rect.yMin() + v * rect.height};
}

} // namespace CorvaneTools::Core::Extensions
