/*
 * Checks the 4x4 matrix type against results known by other means: stored elements, the quaternion
 * and vector arithmetic that a TRS matrix must reproduce, clip-space points worked out by hand,
 * and inverse products that must give identity. One table of transforms feeds the composition,
 * inverse and decomposition tests, so a new row there has to satisfy three tests at once. Results
 * that pick up rounding go through a tolerance, while elements that should be carried over
 * unchanged are compared exactly. The tests share only constant data and can run in any order.
 */
#include "engine/math/Matrix4x4.h"

#include "tests/engine/math/MathTestPrinters.h"

#include <gtest/gtest.h>

namespace engine::math {
namespace {

// EXPECT is non-fatal, so a loop over cases carries on after a bad row. A failure is reported at
// the line inside this helper, which is why the table loops add a SCOPED_TRACE to name the row.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_TRUE(approximatelyEqual(actual, expected, tolerance))
        << testing::PrintToString(actual) << " expected " << testing::PrintToString(expected);
}

void expectNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-4f) {
    EXPECT_TRUE(approximatelyEqual(actual, expected, tolerance))
        << testing::PrintToString(actual) << "\nexpected " << testing::PrintToString(expected);
}

struct TrsCase {
    Vector3 position;
    Vector3 eulerDegrees;
    Vector3 scale;
};

// Scales must be non-zero, because the inverse test needs invertible matrices. The one negative
// scale is on x for a reason: mirroring y or z equals mirroring x plus a half turn, so a matrix
// can't tell which axis was flipped, and the decomposition test expects the flip back on x.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},         {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 10}, {30, 60, 90}, {2, 3, 4}}, {{10, -20, 30}, {-45, 10, 170}, {0.1f, 0.5f, 7}},
    {{0, 1, 0}, {10, 20, 30}, {-1, 1, 1}}, // mirrored
};

TEST(Matrix4x4, ElementLayoutIsColumnMajor) {
    // Element (row, column) sits at m[column * 4 + row], so the translation in column 3 fills
    // m[12] to m[14].
    const Matrix4x4 t = Matrix4x4::translate({1, 2, 3});
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.getColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.getRow(0), Vector4(1, 0, 0, 1));
    EXPECT_EQ(t.data(), &t.m[0]);
}

TEST(Matrix4x4, ColumnsAndRowsCanBeSet) {
    Matrix4x4 a = Matrix4x4::zero;
    a.setColumn(1, {1, 2, 3, 4});
    EXPECT_EQ(a(2, 1), 3.0f);
    // Row 3 and column 1 cross at (3, 1), so this overwrites the 4 stored by setColumn with 6.
    a.setRow(3, {5, 6, 7, 8});
    EXPECT_EQ(a(3, 1), 6.0f);
    EXPECT_EQ(a.getColumn(1), Vector4(1, 2, 3, 6));
    EXPECT_EQ(a.transpose().getRow(1), a.getColumn(1));
    EXPECT_EQ(a.transpose().transpose(), a);
}

TEST(Matrix4x4, TrsAppliesScaleThenRotationThenTranslation) {
    for (const TrsCase& c : kTrsCases) {
        SCOPED_TRACE(testing::PrintToString(c.eulerDegrees));
        const Quaternion q = Quaternion::euler(c.eulerDegrees);
        const Matrix4x4 m = Matrix4x4::trs(c.position, q, c.scale);
        const Vector3 p{0.3f, -1.7f, 2.2f};
        // For the third row of the table, p is first scaled to (0.6, -5.1, 8.8), then rotated, and
        // the position is added last.
        expectNear(m.multiplyPoint3x4(p), c.position + q * Vector3::scale(c.scale, p));
        // The bottom row of a TRS matrix is (0, 0, 0, 1), so w is 1 and the divide in
        // multiplyPoint changes nothing.
        expectNear(m.multiplyPoint(p), m.multiplyPoint3x4(p));
        // Vectors are directions or offsets: they take the scale and rotation but not the
        // position.
        expectNear(m.multiplyVector(p), q * Vector3::scale(c.scale, p));
        expectNear(m, Matrix4x4::translate(c.position) * Matrix4x4::rotate(q) *
                          Matrix4x4::scale(c.scale));
    }
}

TEST(Matrix4x4, InverseOfTrsGivesIdentity) {
    for (const TrsCase& c : kTrsCases) {
        SCOPED_TRACE(testing::PrintToString(c.eulerDegrees));
        const Matrix4x4 m = Matrix4x4::trs(c.position, Quaternion::euler(c.eulerDegrees), c.scale);
        const Matrix4x4 inverse = m.inverse();
        expectNear(inverse * m, Matrix4x4::identity);
        expectNear(m * inverse, Matrix4x4::identity);
        const Vector3 p{4, 5, 6};
        expectNear(inverse.multiplyPoint3x4(m.multiplyPoint3x4(p)), p);
    }
}

TEST(Matrix4x4, InverseOfProjectionGivesIdentity) {
    // A perspective matrix takes w from view z, so its bottom row is not (0, 0, 0, 1). An inverse
    // that assumed an affine matrix would pass the TRS test and fail here.
    const Matrix4x4 p = Matrix4x4::perspective(60, 16.0f / 9.0f, 0.3f, 1000);
    expectNear(p.inverse() * p, Matrix4x4::identity);
    const Matrix4x4 o = Matrix4x4::orthographic(-4, 4, -3, 3, 0.1f, 100);
    expectNear(o.inverse() * o, Matrix4x4::identity);
}

TEST(Matrix4x4, SingularMatrixInvertsToZero) {
    // Flattening y makes the determinant 0, so no inverse exists. The zero matrix is the signal
    // for that, and the exact comparison would also reject NaN elements.
    EXPECT_EQ(Matrix4x4::scale({1, 0, 1}).inverse(), Matrix4x4::zero);
    EXPECT_EQ(Matrix4x4::zero.inverse(), Matrix4x4::zero);
}

TEST(Matrix4x4, Determinant) {
    EXPECT_FLOAT_EQ(Matrix4x4::identity.determinant(), 1.0f);
    EXPECT_FLOAT_EQ(Matrix4x4::scale({2, 3, 4}).determinant(), 24.0f);
    // Rotation has determinant 1 and translation adds nothing, which leaves 2 * 3 * -4 = -24. The
    // negative sign marks a mirrored transform.
    EXPECT_FLOAT_EQ(
        Matrix4x4::trs({5, 6, 7}, Quaternion::euler(10, 20, 30), {2, 3, -4}).determinant(), -24.0f);
    // Exchanging two columns of the identity flips the sign of its determinant from 1 to -1.
    Matrix4x4 swapped = Matrix4x4::identity;
    swapped.setColumn(0, {0, 1, 0, 0});
    swapped.setColumn(1, {1, 0, 0, 0});
    EXPECT_FLOAT_EQ(swapped.determinant(), -1.0f);
}

TEST(Matrix4x4, MultiplicationComposesRightToLeft) {
    const Matrix4x4 t = Matrix4x4::translate({10, 0, 0});
    const Matrix4x4 r = Matrix4x4::rotate(Quaternion::euler(0, 90, 0));
    // The rotation acts first: forward turns to (1, 0, 0), then moves by 10 to (11, 0, 0).
    expectNear((t * r).multiplyPoint3x4(Vector3::forward), Vector3(11, 0, 0));
    // Here the point moves first to (10, 0, 1), and the turn about y then takes x to -z and z to
    // x, giving (1, 0, -10).
    expectNear((r * t).multiplyPoint3x4(Vector3::forward), Vector3(1, 0, -10));
    EXPECT_EQ(Matrix4x4::identity * t, t);
    EXPECT_EQ(t * Vector4(1, 2, 3, 0), Vector4(1, 2, 3, 0)); // directions ignore translation
}

struct ClipCase {
    Vector3 view;
    Vector3 ndc;
};

TEST(Matrix4x4, PerspectiveMapsLeftHandedViewToClipCube) {
    const float zNear = 0.5f;
    const float zFar = 100.0f;
    const float aspect = 2.0f;
    // Depth is not linear in distance. For the last case, x is 1 / (2 * 10) = 0.05 and y is 0.5 /
    // 10 = 0.05, yet z is already about 0.91 at distance 10 out of 100.
    const Matrix4x4 p = Matrix4x4::perspective(90, aspect, zNear, zFar);
    // tan(45 degrees) = 1: at distance d the frustum spans y in [-d, d] and x in [-2d, 2d].
    const ClipCase cases[] = {
        {{0, 0, zNear}, {0, 0, -1}},
        {{0, 0, zFar}, {0, 0, 1}},
        {{2 * zNear, zNear, zNear}, {1, 1, -1}},
        {{-200, -100, zFar}, {-1, -1, 1}},
        {{1, 0.5f, 10},
         {0.05f, 0.05f,
          (zFar + zNear) / (zFar - zNear) - 2 * zFar * zNear / ((zFar - zNear) * 10)}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.view));
        // multiplyPoint divides by clip w, which is what turns the frustum into a cube.
        expectNear(p.multiplyPoint(c.view), c.ndc);
    }
    // Clip w is the view distance; points behind the camera get negative w.
    EXPECT_FLOAT_EQ((p * Vector4(0, 0, 7, 1)).w, 7.0f);
    EXPECT_LT((p * Vector4(0, 0, -1, 1)).w, 0.0f);
}

TEST(Matrix4x4, OrthographicMapsBoxToClipCube) {
    // Depth is linear here, unlike in perspective: 3.5 lies a quarter of the way from 1 to 11,
    // which maps to -0.5.
    const Matrix4x4 o = Matrix4x4::orthographic(-4, 4, -3, 3, 1, 11);
    const ClipCase cases[] = {
        {{-4, -3, 1}, {-1, -1, -1}},
        {{4, 3, 11}, {1, 1, 1}},
        {{0, 0, 6}, {0, 0, 0}},
        {{2, -1.5f, 3.5f}, {0.5f, -0.5f, -0.5f}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.view));
        expectNear(o.multiplyPoint(c.view), c.ndc);
    }
}

TEST(Matrix4x4, LookAtPutsTargetOnViewForwardAxis) {
    const Vector3 eye{3, 4, -5};
    const Vector3 target{-1, 0, 2};
    const Matrix4x4 view = Matrix4x4::lookAt(eye, target);
    expectNear(view.multiplyPoint3x4(eye), Vector3::zero);
    // The offset from eye to target is (-4, -4, 7), of length 9, so the target lands at (0, 0, 9).
    expectNear(view.multiplyPoint3x4(target), Vector3(0, 0, Vector3::distance(eye, target)));
    // World up stays in the upper half of the view.
    EXPECT_GT(view.multiplyVector(Vector3::up).y, 0.0f);
    // A camera at the origin looking down +z is the identity.
    expectNear(Matrix4x4::lookAt(Vector3::zero, Vector3::forward), Matrix4x4::identity);
}

TEST(Matrix4x4, DecomposesTrs) {
    for (const TrsCase& c : kTrsCases) {
        SCOPED_TRACE(testing::PrintToString(c.eulerDegrees));
        const Quaternion q = Quaternion::euler(c.eulerDegrees);
        const Matrix4x4 m = Matrix4x4::trs(c.position, q, c.scale);
        // The position is read straight from the last column, so it must match exactly; scale and
        // rotation have to be computed back and need a tolerance.
        EXPECT_EQ(m.getPosition(), c.position);
        expectNear(m.lossyScale(), c.scale);
        EXPECT_TRUE(approximatelyEqual(m.rotation(), q, 1e-2f));
        // Putting the parts together again shows that they agree as a set, including the sign of a
        // mirrored scale.
        expectNear(Matrix4x4::trs(m.getPosition(), m.rotation(), m.lossyScale()), m);
    }
}

} // namespace
} // namespace engine::math
