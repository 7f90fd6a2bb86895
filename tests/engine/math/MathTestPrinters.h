/*
 * Supplies the PrintTo overloads that gtest calls to show a value in a failure message; for a type
 * it cannot print, gtest falls back to dumping bytes. The functions are inline so that several
 * test files can include this header.
 */
#pragma once

// Readable gtest output for the math value types (found by argument-dependent lookup).

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <ostream>

namespace engine::math {

inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
// The type name tells this apart from a Vector4, which also prints four numbers.
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "Quaternion(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
// Reads through m(row, column), so the output is by rows whatever the storage order.
inline void PrintTo(const Matrix4x4& m, std::ostream* os) {
    *os << "Matrix4x4 rows:";
    for (int row = 0; row < 4; ++row) {
        *os << " [" << m(row, 0) << ", " << m(row, 1) << ", " << m(row, 2) << ", " << m(row, 3)
            << "]";
    }
}

} // namespace engine::math
