#pragma once

#include <LinearMath/btVector3.h>
#include <cfloat>
#include <cmath>

// The contact solver's results must not depend on the platform: every float operation has to
// round to single precision on its own. x87 arithmetic keeps wider intermediates (32-bit x86
// builds need -msse2 -mfpmath=sse); the build also turns off contraction into fused
// multiply-adds (-ffp-contract=off), which would round once where the SSE lanes round twice.
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "the contact solver needs float arithmetic evaluated in float (FLT_EVAL_METHOD 0)"
#endif

namespace engine::physics::detail {

// Four float lanes in plain C++, the contact solver's vectors where SSE2 is missing (ARM
// phones). Each operation is the one SseLanes does, lane by lane, in the same order.
struct alignas(16) ScalarLanes {
    float x, y, z, w;

    static ScalarLanes load(const btVector3& v) {
        return {v.m_floats[0], v.m_floats[1], v.m_floats[2], 0.0f};
    }
    static ScalarLanes splat(float s) { return {s, s, s, s}; }
    static ScalarLanes zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static float squareRoot(float s) { return std::sqrt(s); }

    btVector3 vector() const {
        btVector3 result;
        result.m_floats[0] = x;
        result.m_floats[1] = y;
        result.m_floats[2] = z;
        result.m_floats[3] = w;
        return result;
    }

    float sum() const { return (x + y) + z; }
    ScalarLanes yzx() const { return {y, z, x, w}; }
    template <int kLane>
    ScalarLanes broadcast() const {
        float s = kLane == 0 ? x : kLane == 1 ? y : kLane == 2 ? z : w;
        return {s, s, s, s};
    }
    bool anyNonZero() const { return x != 0.0f || y != 0.0f || z != 0.0f || w != 0.0f; }

    friend ScalarLanes operator+(ScalarLanes a, ScalarLanes b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend ScalarLanes operator-(ScalarLanes a, ScalarLanes b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend ScalarLanes operator*(ScalarLanes a, ScalarLanes b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    friend ScalarLanes operator-(ScalarLanes a) { return {-a.x, -a.y, -a.z, -a.w}; }
    ScalarLanes& operator+=(ScalarLanes b) { return *this = *this + b; }
    ScalarLanes& operator-=(ScalarLanes b) { return *this = *this - b; }
};

} // namespace engine::physics::detail
