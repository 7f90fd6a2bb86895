/*
 * Stateless helpers that replace one component of a vector, drop one to go from 3D to 2D, or place
 * a 2D vector on two axes of a 3D one with the third at zero. Vectors are passed by value, so the
 * caller's own stays unchanged.
 */
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace CorvaneTools::Core::Extensions {

// Component swaps and conversions between 2D and 3D vectors.
class VectorX {
public:
    using Vector2 = engine::math::Vector2;
    using Vector3 = engine::math::Vector3;

    static constexpr Vector3 WithX(Vector3 v, float x) { return {x, v.y, v.z}; }
    static constexpr Vector3 WithY(Vector3 v, float y) { return {v.x, y, v.z}; }
    static constexpr Vector3 WithZ(Vector3 v, float z) { return {v.x, v.y, z}; }
    static constexpr Vector2 WithX(Vector2 w, float x) { return {x, w.y}; }
    static constexpr Vector2 WithY(Vector2 w, float y) { return {w.x, y}; }

    // The dropped component is lost: going through ToVector2XZ and back through ToVector3XZ turns
    // (1, 2, 3) into (1, 0, 3).
    static constexpr Vector2 ToVector2XY(Vector3 v) { return {v.x, v.y}; }
    static constexpr Vector2 ToVector2XZ(Vector3 v) { return {v.x, v.z}; }
    static constexpr Vector2 ToVector2YZ(Vector3 v) { return {v.y, v.z}; }

    // The letters name the axes that receive w.x and then w.y, so ToVector3ZX of (1, 2) is (2, 0,
    // 1).
    static constexpr Vector3 ToVector3XY(Vector2 w) { return {w.x, w.y, 0.0f}; }
    static constexpr Vector3 ToVector3YX(Vector2 w) { return {w.y, w.x, 0.0f}; }
    static constexpr Vector3 ToVector3XZ(Vector2 w) { return {w.x, 0.0f, w.y}; }
    static constexpr Vector3 ToVector3ZX(Vector2 w) { return {w.y, 0.0f, w.x}; }
    static constexpr Vector3 ToVector3YZ(Vector2 w) { return {0.0f, w.x, w.y}; }
    static constexpr Vector3 ToVector3ZY(Vector2 w) { return {0.0f, w.y, w.x}; }

    // From interval.x to interval.y by `value` clamped to 0 .. 1.
    static constexpr float Lerp(Vector2 interval, float value) {
        // The interval may run downward: (20, 10) at 0.25 gives 17.5.
        return engine::math::lerp(interval.x, interval.y, value);
    }
    // Uniform between p_range.x and p_range.y, from the engine's shared random source.
    static float RandomRange(Vector2 p_range);
};

} // namespace CorvaneTools::Core::Extensions
