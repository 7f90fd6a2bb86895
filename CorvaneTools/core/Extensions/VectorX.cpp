/*
 * Draws from the engine's shared generator, taking the vector's x and y as the two bounds.
 */
#include "CorvaneTools/core/Extensions/VectorX.h"

#include "engine/math/Random.h"

namespace CorvaneTools::Core::Extensions {

float VectorX::RandomRange(Vector2 p_range) {
    return engine::math::Random::shared().range(p_range.x, p_range.y);
}

} // namespace CorvaneTools::Core::Extensions
