/*
 * Integer division, greatest common divisor and range remapping; the integer functions check their
 * arguments before they divide.
 */
#include "CorvaneTools/core/Extensions/MathX.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace CorvaneTools::Core::Extensions {

int MathX::EuclidianDivision(int p, int d, int& r) {
    if (d == 0) {
        throw std::domain_error("EuclidianDivision: division by zero");
    }
    if (d == -1 && p == std::numeric_limits<int>::min()) {
        throw std::overflow_error("EuclidianDivision: quotient out of range");
    }
    // Written only after both checks, so a throw leaves the caller's r as it was.
    r = p % d;
    return p / d;
}

int MathX::PGCD(int A, int B) {
    if (A <= 0 || B <= 0) {
        throw std::invalid_argument("PGCD: both arguments must be positive");
    }
    while (true) {
        // The remainder is smaller than low, so the pair keeps shrinking until one divides the
        // other: 12 and 18 leave 6, then 12 and 6 leave 0 and the result is 6.
        const int low = std::min(A, B);
        const int remainder = std::max(A, B) % low;
        if (remainder == 0) {
            return low;
        }
        A = low;
        B = remainder;
    }
}

float MathX::Remap(float value, float iMin, float iMax, float fMin, float fMax) {
    // The output range may run downward: from 10 to 0, a t of 0.25 gives 7.5.
    return fMin + (fMax - fMin) * engine::math::inverseLerp(iMin, iMax, value);
}

} // namespace CorvaneTools::Core::Extensions
