/*
 * Builds transform, projection and view matrices, then applies, combines, inverts and decomposes
 * them. The code switches between raw m indices, where each run of four floats is a column, and
 * (row, col) access, so both must keep to the same layout. trs() starts from rotate(), and
 * lookAt() takes its axes from a Quaternion. determinant() and inverse() share one set of 2x2
 * minors, and rotation() relies on the sign that lossyScale() puts on x. Builders and operators
 * return new values; setRow() and setColumn() change the matrix in place.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/math/MathUtil.h"

#include <cmath>

namespace engine::math {

Matrix4x4 Matrix4x4::translate(const Vector3& offset) {
    Matrix4x4 result = identity;
    result.m[12] = offset.x;
    result.m[13] = offset.y;
    result.m[14] = offset.z;
    return result;
}

// q must have unit length: it is not normalized here, and another length would distort the result.
// A 90 degree turn about y, q = (0, 0.707, 0, 0.707), has yy = wy = 0.5, so column 2 becomes (1,
// 0, 0) and forward turns to right.
Matrix4x4 Matrix4x4::rotate(const Quaternion& q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r = identity;
    r(0, 0) = 1.0f - 2.0f * (yy + zz);
    r(0, 1) = 2.0f * (xy - wz);
    r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz);
    r(1, 1) = 1.0f - 2.0f * (xx + zz);
    r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy);
    r(2, 1) = 2.0f * (yz + wx);
    r(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::scale(const Vector3& factors) {
    Matrix4x4 result = identity;
    result.m[0] = factors.x;
    result.m[5] = factors.y;
    result.m[10] = factors.z;
    return result;
}

Matrix4x4 Matrix4x4::trs(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scaleFactors) {
    Matrix4x4 result = rotate(rotation);
    // Scaling the columns of the rotation equals rotate * scale without a full matrix product. The
    // position is written afterwards, so it stays unscaled.
    for (int row = 0; row < 3; ++row) {
        result(row, 0) *= scaleFactors.x;
        result(row, 1) *= scaleFactors.y;
        result(row, 2) *= scaleFactors.z;
    }
    result.m[12] = position.x;
    result.m[13] = position.y;
    result.m[14] = position.z;
    return result;
}

Matrix4x4 Matrix4x4::perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // Cotangent of half the field of view: 90 degrees gives f = 1, so a point with y = z lands on
    // the top edge.
    const float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
    // Starts from zeros, not identity, because (3, 3) must stay 0 for w to be view z alone.
    Matrix4x4 p;
    p(0, 0) = f / aspect;
    p(1, 1) = f;
    // zNear and zFar must differ. With 1 and 3 these two terms are 2 and -3: z = 1 gives -1 / 1 =
    // -1, and z = 3 gives 3 / 3 = 1.
    p(2, 2) = (zFar + zNear) / (zFar - zNear);
    p(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    p(3, 2) = 1.0f; // w = view z, the distance in front of the camera
    return p;
}

Matrix4x4 Matrix4x4::orthographic(float left, float right, float bottom, float top, float zNear,
                                  float zFar) {
    Matrix4x4 o = identity;
    // Each axis gets a scale and an offset, and opposite bounds must differ. For left = 0 and
    // right = 800 the scale is 0.0025 and the offset -1, so x = 800 maps to 1. Row 3 stays (0, 0,
    // 0, 1), so w does not change with depth.
    o(0, 0) = 2.0f / (right - left);
    o(1, 1) = 2.0f / (top - bottom);
    o(2, 2) = 2.0f / (zFar - zNear);
    o(0, 3) = -(right + left) / (right - left);
    o(1, 3) = -(top + bottom) / (top - bottom);
    o(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return o;
}

Matrix4x4 Matrix4x4::lookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // If target equals eye, lookRotation() returns identity and the view only moves the eye to the
    // origin.
    const Quaternion facing = Quaternion::lookRotation(target - eye, up);
    const Vector3 xAxis = facing * Vector3::right;
    const Vector3 yAxis = facing * Vector3::up;
    const Vector3 zAxis = facing * Vector3::forward;
    // Inverse of the camera's rigid transform: rows are its axes.
    Matrix4x4 view = identity;
    // The last element cancels the eye's own projection on the axis, so eye itself maps to (0, 0,
    // 0).
    view.setRow(0, Vector4(xAxis, -Vector3::dot(xAxis, eye)));
    view.setRow(1, Vector4(yAxis, -Vector3::dot(yAxis, eye)));
    view.setRow(2, Vector4(zAxis, -Vector3::dot(zAxis, eye)));
    return view;
}

Vector4 Matrix4x4::getColumn(int col) const {
    // col must be 0 to 3; this indexes m directly and bypasses the assert in operator().
    const float* c = &m[col * 4];
    return {c[0], c[1], c[2], c[3]};
}

void Matrix4x4::setColumn(int col, const Vector4& v) {
    float* c = &m[col * 4];
    c[0] = v.x;
    c[1] = v.y;
    c[2] = v.z;
    c[3] = v.w;
}

Vector4 Matrix4x4::getRow(int row) const {
    const Matrix4x4& a = *this;
    return {a(row, 0), a(row, 1), a(row, 2), a(row, 3)};
}

void Matrix4x4::setRow(int row, const Vector4& v) {
    Matrix4x4& a = *this;
    a(row, 0) = v.x;
    a(row, 1) = v.y;
    a(row, 2) = v.z;
    a(row, 3) = v.w;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            t(col, row) = (*this)(row, col);
        }
    }
    return t;
}

namespace {

// 2x2 minors of the top two rows (s) and the bottom two rows (c), shared by the determinant
// and the inverse (Laplace expansion along the row pairs).
struct Minors {
    // Column pairs in the order 01, 02, 03, 12, 13, 23, taken from rows 0 and 1.
    float s[6];
    // Same column pairs from rows 2 and 3, so s[i] and c[5 - i] cover complementary columns.
    float c[6];
};

Minors minorsOf(const Matrix4x4& a) {
    Minors n{};
    n.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    n.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    n.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    n.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    n.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    n.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    n.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    n.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    n.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    n.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    n.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    n.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    return n;
}

// Each product joins a top minor with the bottom minor of the two remaining columns; the signs
// follow from the column permutation.
float determinantOf(const Minors& n) {
    return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
           n.s[5] * n.c[0];
}

} // namespace

float Matrix4x4::determinant() const {
    return determinantOf(minorsOf(*this));
}

Matrix4x4 Matrix4x4::inverse() const {
    const Matrix4x4& a = *this;
    const Minors n = minorsOf(a);
    const float det = determinantOf(n);
    // The test is exact, so a tiny non-zero determinant is still inverted. An overflowed or NaN
    // determinant also gives the zero matrix.
    if (det == 0.0f || !std::isfinite(det)) {
        return zero;
    }
    const float k = 1.0f / det;
    const float* s = n.s;
    const float* c = n.c;
    Matrix4x4 r;
    // Adjugate divided by the determinant. Element (i, j) leaves out source row j, so result
    // columns 0 and 1 use the bottom minors c, and columns 2 and 3 use the top minors s.
    r(0, 0) = (a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]) * k;
    r(0, 1) = (-a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]) * k;
    r(0, 2) = (a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]) * k;
    r(0, 3) = (-a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]) * k;
    r(1, 0) = (-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]) * k;
    r(1, 1) = (a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]) * k;
    r(1, 2) = (-a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]) * k;
    r(1, 3) = (a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]) * k;
    r(2, 0) = (a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]) * k;
    r(2, 1) = (-a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]) * k;
    r(2, 2) = (a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]) * k;
    r(2, 3) = (-a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]) * k;
    r(3, 0) = (-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]) * k;
    r(3, 1) = (a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]) * k;
    r(3, 2) = (-a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]) * k;
    r(3, 3) = (a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]) * k;
    return r;
}

Vector3 Matrix4x4::multiplyPoint(const Vector3& p) const {
    const Vector4 v = *this * Vector4(p, 1.0f);
    // Under a perspective matrix w is 0 for points in the camera plane, where view z = 0.
    if (v.w == 0.0f) {
        return v.xyz();
    }
    return v.xyz() / v.w;
}

// Ignores row 3, so it matches multiplyPoint() when that row is (0, 0, 0, 1), but not for a
// perspective matrix.
Vector3 Matrix4x4::multiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::multiplyVector(const Vector3& d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

Vector3 Matrix4x4::lossyScale() const {
    const Vector3 sx{m[0], m[1], m[2]};
    const Vector3 sy{m[4], m[5], m[6]};
    const Vector3 sz{m[8], m[9], m[10]};
    // The triple product is negative when the basis mirrors. Lengths cannot tell which axis was
    // flipped, so x carries the sign: an unrotated scale of (1, -2, 3) reads back as (-1, 2, 3),
    // and two flips read as none.
    const float mirror = Vector3::dot(Vector3::cross(sx, sy), sz) < 0.0f ? -1.0f : 1.0f;
    return {sx.magnitude() * mirror, sy.magnitude(), sz.magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    const Vector3 s = lossyScale();
    // A collapsed axis has no direction left, and the divisions below would be by zero.
    if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) {
        return Quaternion::identity;
    }
    // Dividing by the signed x undoes the mirroring, which leaves the proper rotation basis that
    // fromAxes() needs.
    const Vector3 xAxis = Vector3{m[0], m[1], m[2]} / s.x;
    const Vector3 yAxis = Vector3{m[4], m[5], m[6]} / s.y;
    const Vector3 zAxis = Vector3{m[8], m[9], m[10]} / s.z;
    return Quaternion::fromAxes(xAxis, yAxis, zAxis);
}

bool Matrix4x4::operator==(const Matrix4x4& other) const {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != other.m[i]) {
            return false;
        }
    }
    return true;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) +
                          a(row, 3) * b(3, col);
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    const float* m = a.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// The tolerance is absolute, not relative to size. Near 1000 neighbouring floats are about 6e-5
// apart, so a tolerance of 1e-5 demands equal values there.
bool approximatelyEqual(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.m[i] - b.m[i]) > tolerance) {
            return false;
        }
    }
    return true;
}

} // namespace engine::math
