#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <cassert>

namespace engine::math {

// 4x4 float matrix, column-major: element (row, col) is m[col * 4 + row], so m can be handed
// to OpenGL as is. Vectors are columns and transforms compose right to left:
// (a * b).multiplyPoint(p) == a.multiplyPoint(b.multiplyPoint(p)).
//
// Projection matrices map a left-handed view space (x right, y up, looking down +z) to OpenGL
// clip space: after the perspective divide x, y and z lie in [-1, 1], z = -1 on the near plane
// and z = +1 on the far plane.
struct Matrix4x4 {
    float m[16] = {};

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    constexpr float& operator()(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    constexpr float operator()(int row, int col) const {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    constexpr const float* data() const { return m; }

    static Matrix4x4 translate(const Vector3& offset);
    static Matrix4x4 rotate(const Quaternion& rotation);
    static Matrix4x4 scale(const Vector3& factors);
    // Translate * rotate * scale: scales first, then rotates, then moves.
    static Matrix4x4 trs(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

    // Perspective projection; fovYDegrees is the full vertical field of view, aspect is
    // width / height, zNear and zFar are positive distances along +z.
    static Matrix4x4 perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    // Orthographic projection of the view-space box [left, right] x [bottom, top] x [zNear, zFar].
    static Matrix4x4 orthographic(float left, float right, float bottom, float top, float zNear,
                                  float zFar);
    // World-to-view matrix of a camera at `eye` looking at `target` (view +z towards target,
    // view +y as close to `up` as possible).
    static Matrix4x4 lookAt(const Vector3& eye, const Vector3& target,
                            const Vector3& up = Vector3::up);

    Vector4 getColumn(int col) const;
    void setColumn(int col, const Vector4& v);
    Vector4 getRow(int row) const;
    void setRow(int row, const Vector4& v);

    Matrix4x4 transpose() const;
    float determinant() const;
    // General inverse; the zero matrix when the matrix is singular.
    Matrix4x4 inverse() const;

    // Transforms a point including the projective divide by w (skipped when w is 0).
    Vector3 multiplyPoint(const Vector3& point) const;
    // Transforms a point by the affine part only (rotation, scale, translation); faster.
    Vector3 multiplyPoint3x4(const Vector3& point) const;
    // Transforms a direction: no translation, no divide.
    Vector3 multiplyVector(const Vector3& direction) const;

    // Decomposition of an affine TRS matrix.
    Vector3 getPosition() const { return {m[12], m[13], m[14]}; }
    // Per-axis scale; x is negative when the matrix mirrors. Exact for TRS matrices, an
    // approximation when there is shear.
    Vector3 lossyScale() const;
    Quaternion rotation() const;

    bool operator==(const Matrix4x4& other) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);

// True when every element of a and b differs by at most `tolerance`.
bool approximatelyEqual(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-5f);

inline constexpr Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

} // namespace engine::math
