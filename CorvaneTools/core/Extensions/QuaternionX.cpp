/*
 * Compares rotations by the angle between them and builds random ones from three draws of the
 * engine's shared generator.
 */
#include "CorvaneTools/core/Extensions/QuaternionX.h"

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>

namespace CorvaneTools::Core::Extensions {

namespace {
// A dot at this limit is an angle of about 0.16 degrees; anything closer counts as zero.
constexpr float kSameRotationDot = 1.0f - 0.000001f;
}

bool QuaternionX::IsEqualTo(const Quaternion& q, const Quaternion& other, float tolerance) {
    const float dot = Quaternion::dot(q, other);
    // The dot of unit quaternions is the cosine of half the angle, hence the doubling. The cap at
    // 1 matters because rounding can push the dot above it, where acos gives NaN.
    const float degrees =
        dot > kSameRotationDot
            ? 0.0f
            : 2.0f * std::acos(std::min(std::fabs(dot), 1.0f)) * engine::math::kRad2Deg;
    return degrees <= std::fabs(tolerance);
}

QuaternionX::Quaternion QuaternionX::RandomQuaternion() {
    engine::math::Random& random = engine::math::Random::shared();
    // Separate statements fix the draw order, which C++ leaves open for function arguments.
    const float a = random.range(-1.0f, 1.0f);
    const float b = random.range(-1.0f, 1.0f);
    const float c = random.range(-1.0f, 1.0f);
    return Quaternion::euler(180.0f * a, 180.0f * b, 180.0f * c);
}

} // namespace CorvaneTools::Core::Extensions
