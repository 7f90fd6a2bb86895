#pragma once

#include "engine/math/Quaternion.h"

namespace CorvaneTools::Core::Extensions {

class QuaternionX {
public:
    using Quaternion = engine::math::Quaternion;

    // Whether the angle between the two rotations, in degrees, is at most |tolerance|
    // (q and -q are the same rotation).
    static bool IsEqualTo(const Quaternion& q, const Quaternion& other, float tolerance);
    // Euler angles (180a, 180b, 180c) degrees with a, b, c uniform in -1 .. 1, drawn in that
    // order from the engine's shared random source.
    static Quaternion RandomQuaternion();
};

} // namespace CorvaneTools::Core::Extensions
