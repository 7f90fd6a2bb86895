#pragma once

#if defined(__SSE2__)

#include <LinearMath/btVector3.h>
#include <emmintrin.h>

namespace engine::physics::detail {

// Four float lanes in one SSE register, the contact solver's vectors on x86. Every operation
// is one IEEE single-precision operation per lane, the same ones ScalarLanes does one lane at a
// time: the two give the same bits.
struct SseLanes {
    __m128 v;

    // Bullet's vectors may carry anything in their unused fourth lane: it loads as zero.
    static SseLanes load(const btVector3& vector) {
        return {_mm_and_ps(_mm_loadu_ps(vector.m_floats),
                           _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)))};
    }
    static SseLanes splat(float s) { return {_mm_set1_ps(s)}; }
    static SseLanes zero() { return {_mm_setzero_ps()}; }
    static float squareRoot(float s) { return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(s))); }

    btVector3 vector() const {
        btVector3 result;
        _mm_storeu_ps(result.m_floats, v);
        return result;
    }

    // x + y + z, summed in that order as Bullet's dot products are.
    float sum() const {
        // x + y lands in the low lane of v's own register, whose upper lanes still hold z.
        __m128 xy = _mm_add_ss(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
        return _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(xy, xy)));
    }
    // (y, z, x, w).
    SseLanes yzx() const { return {_mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 2, 1))}; }
    // Every lane set to lane `kLane`.
    template <int kLane>
    SseLanes broadcast() const {
        return {_mm_shuffle_ps(v, v, _MM_SHUFFLE(kLane, kLane, kLane, kLane))};
    }
    bool anyNonZero() const { return _mm_movemask_ps(_mm_cmpneq_ps(v, _mm_setzero_ps())) != 0; }

    friend SseLanes operator+(SseLanes a, SseLanes b) { return {_mm_add_ps(a.v, b.v)}; }
    friend SseLanes operator-(SseLanes a, SseLanes b) { return {_mm_sub_ps(a.v, b.v)}; }
    friend SseLanes operator*(SseLanes a, SseLanes b) { return {_mm_mul_ps(a.v, b.v)}; }
    friend SseLanes operator-(SseLanes a) { return {_mm_xor_ps(a.v, _mm_set1_ps(-0.0f))}; }
    SseLanes& operator+=(SseLanes b) { return *this = *this + b; }
    SseLanes& operator-=(SseLanes b) { return *this = *this - b; }
};

} // namespace engine::physics::detail

#endif
