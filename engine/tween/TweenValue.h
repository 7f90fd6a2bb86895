/*
 * Each tweenable type is described by a traits specialisation that flattens it to floats, rebuilds
 * it and blends two values. store() fills the arrays that tween records keep as start and end, and
 * load() must read the components back in the same order, or channels would swap on the round
 * trip. The TweenValue concept checks a specialisation at compile time, so the manager's to() and
 * from() reject a type without one. Blending works on whole typed values, which lets rotations use
 * a different rule from vectors and colours.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <concepts>

namespace engine::tween {

// How a tweenable value type is flattened into up to four floats (the tween records store
// values that way so they need no templates) and interpolated. Specialise for another type to
// make it tweenable.
template <class T>
struct TweenValueTraits;

// Accepts a type only when its traits compile and load() and interpolate() return exactly T, not
// something convertible to it. The component count is limited to 1 to 4 because a tween record has
// room for four floats in each of its start and end arrays; a fifth component would be written
// past them.
template <class T>
concept TweenValue = requires(const T& value, float* out, const float* in, float t) {
    { TweenValueTraits<T>::kComponents } -> std::convertible_to<int>;
    { TweenValueTraits<T>::kIncremental } -> std::convertible_to<bool>;
    TweenValueTraits<T>::store(value, out);
    { TweenValueTraits<T>::load(in) } -> std::same_as<T>;
    { TweenValueTraits<T>::interpolate(value, value, t) } -> std::same_as<T>;
}
&&TweenValueTraits<T>::kComponents >= 1 && TweenValueTraits<T>::kComponents <= 4;

template <>
struct TweenValueTraits<float> {
    static constexpr int kComponents = 1;
    static constexpr bool kIncremental = true;
    static void store(float v, float* out) { out[0] = v; }
    static float load(const float* in) { return in[0]; }
    // Progress is not clamped, so an ease that overshoots carries the value past its ends: from 2
    // to 10, t = 1.25 gives 12 and t = -0.25 gives 0.
    static float interpolate(float a, float b, float t) { return a + (b - a) * t; }
};

template <>
struct TweenValueTraits<math::Vector2> {
    static constexpr int kComponents = 2;
    static constexpr bool kIncremental = true;
    static void store(const math::Vector2& v, float* out) {
        out[0] = v.x;
        out[1] = v.y;
    }
    static math::Vector2 load(const float* in) { return {in[0], in[1]}; }
    static math::Vector2 interpolate(const math::Vector2& a, const math::Vector2& b, float t) {
        // Like the float version, this takes progress outside 0 to 1, which overshooting eases
        // rely on.
        return math::Vector2::lerpUnclamped(a, b, t);
    }
};

template <>
struct TweenValueTraits<math::Vector3> {
    static constexpr int kComponents = 3;
    static constexpr bool kIncremental = true;
    static void store(const math::Vector3& v, float* out) {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    }
    static math::Vector3 load(const float* in) { return {in[0], in[1], in[2]}; }
    static math::Vector3 interpolate(const math::Vector3& a, const math::Vector3& b, float t) {
        return math::Vector3::lerpUnclamped(a, b, t);
    }
};

template <>
struct TweenValueTraits<math::Vector4> {
    static constexpr int kComponents = 4;
    static constexpr bool kIncremental = true;
    static void store(const math::Vector4& v, float* out) {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
        out[3] = v.w;
    }
    static math::Vector4 load(const float* in) { return {in[0], in[1], in[2], in[3]}; }
    static math::Vector4 interpolate(const math::Vector4& a, const math::Vector4& b, float t) {
        return math::Vector4::lerpUnclamped(a, b, t);
    }
};

template <>
struct TweenValueTraits<math::Color> {
    static constexpr int kComponents = 4;
    static constexpr bool kIncremental = true;
    static void store(const math::Color& c, float* out) {
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        // Alpha is blended as a fourth channel along with the colour.
        out[3] = c.a;
    }
    static math::Color load(const float* in) { return {in[0], in[1], in[2], in[3]}; }
    static math::Color interpolate(const math::Color& a, const math::Color& b, float t) {
        return math::Color::lerpUnclamped(a, b, t);
    }
};

// Rotations interpolate along the shortest arc. Incremental loops have no meaning for them and
// behave like Restart.
template <>
struct TweenValueTraits<math::Quaternion> {
    static constexpr int kComponents = 4;
    // Adding the same rotation step per loop has no component-wise form here, so this flag tells
    // the tween record that Incremental loops are unsupported.
    static constexpr bool kIncremental = false;
    static void store(const math::Quaternion& q, float* out) {
        out[0] = q.x;
        out[1] = q.y;
        out[2] = q.z;
        out[3] = q.w;
    }
    static math::Quaternion load(const float* in) { return {in[0], in[1], in[2], in[3]}; }
    static math::Quaternion interpolate(const math::Quaternion& a, const math::Quaternion& b,
                                        float t) {
        // Spherical blending keeps the intermediate rotations at unit length, which a plain
        // per-component blend of the four floats would not.
        return math::Quaternion::slerpUnclamped(a, b, t);
    }
};

} // namespace engine::tween
