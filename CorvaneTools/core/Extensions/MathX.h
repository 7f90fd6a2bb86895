#pragma once

namespace CorvaneTools::Core::Extensions {

// Integer and range arithmetic.
class MathX {
public:
    // min <= value <= max, both ends included.
    template <class T>
    static constexpr bool Inside(T value, T min, T max) {
        return min <= value && value <= max;
    }

    // Truncating division: the quotient rounds toward zero and `r` takes the sign of `p`
    // (-7 / 2 is -3 remainder -1). std::domain_error for d == 0, std::overflow_error for the
    // one quotient that does not fit (INT_MIN / -1).
    static int EuclidianDivision(int p, int d, int& r);

    // Greatest common divisor by repeated remainders. Both arguments must be positive
    // (std::invalid_argument otherwise: the loop would not end).
    static int PGCD(int A, int B);

    // fMin + (fMax - fMin) * t, t being where value lies between iMin and iMax clamped to
    // 0 .. 1 (0 when iMin == iMax): the result never leaves fMin .. fMax.
    static float Remap(float value, float iMin, float iMax, float fMin, float fMax);
};

} // namespace CorvaneTools::Core::Extensions
