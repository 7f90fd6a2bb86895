#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

#include <cmath>
#include <span>

namespace engine::render {

// Axis-aligned box given by its centre and half-size (extents).
struct Bounds {
    math::Vector3 center;
    math::Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(const math::Vector3& centerValue, const math::Vector3& size)
        : center(centerValue), extents(size * 0.5f) {}

    static constexpr Bounds fromMinMax(const math::Vector3& min, const math::Vector3& max) {
        return Bounds((min + max) * 0.5f, max - min);
    }
    // Smallest box holding every point; an empty span gives the empty box at the origin.
    static Bounds of(std::span<const math::Vector3> points);

    constexpr math::Vector3 size() const { return extents * 2.0f; }
    constexpr math::Vector3 min() const { return center - extents; }
    constexpr math::Vector3 max() const { return center + extents; }

    void encapsulate(const math::Vector3& point);
    void encapsulate(const Bounds& other);
    constexpr bool contains(const math::Vector3& p) const {
        const math::Vector3 lo = min();
        const math::Vector3 hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    // The axis-aligned box around this box moved by an affine matrix.
    Bounds transformed(const math::Matrix4x4& matrix) const;

    constexpr bool operator==(const Bounds&) const = default;
};

inline Bounds Bounds::of(std::span<const math::Vector3> points) {
    if (points.empty()) {
        return {};
    }
    math::Vector3 lo = points[0];
    math::Vector3 hi = points[0];
    for (const math::Vector3& p : points) {
        lo = math::Vector3::min(lo, p);
        hi = math::Vector3::max(hi, p);
    }
    return fromMinMax(lo, hi);
}

inline void Bounds::encapsulate(const math::Vector3& point) {
    *this = fromMinMax(math::Vector3::min(min(), point), math::Vector3::max(max(), point));
}

inline void Bounds::encapsulate(const Bounds& other) {
    *this =
        fromMinMax(math::Vector3::min(min(), other.min()), math::Vector3::max(max(), other.max()));
}

inline Bounds Bounds::transformed(const math::Matrix4x4& m) const {
    // New extents: the absolute matrix applied to the old extents (no corner loop needed).
    Bounds result;
    result.center = m.multiplyPoint3x4(center);
    for (int row = 0; row < 3; ++row) {
        result.extents[row] = std::fabs(m(row, 0)) * extents.x + std::fabs(m(row, 1)) * extents.y +
                              std::fabs(m(row, 2)) * extents.z;
    }
    return result;
}

} // namespace engine::render
