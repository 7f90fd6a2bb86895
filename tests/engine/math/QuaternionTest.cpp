/*
 * Fixes the conventions of the quaternion type: degrees, a left-handed frame with y up, and
 * products that apply the right operand first. Most expectations are stated as what happens to an
 * axis vector, since that shows direction and order more plainly than four components do. Builders
 * such as euler, angleAxis and lookRotation are checked against each other, so a change of
 * convention in one shows up as a disagreement. Degenerate input such as zero axes, parallel
 * vectors and opposite directions has defined results that are tested as well.
 */
#include "engine/math/Quaternion.h"

#include "tests/engine/math/MathTestPrinters.h"

#include <gtest/gtest.h>

namespace engine::math {
namespace {

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_TRUE(approximatelyEqual(actual, expected, tolerance))
        << testing::PrintToString(actual) << " expected " << testing::PrintToString(expected);
}

// For rotations reached by different arithmetic, where the components can't be expected to match
// bit for bit.
void expectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    EXPECT_TRUE(approximatelyEqual(actual, expected, 1e-2f))
        << testing::PrintToString(actual) << " expected " << testing::PrintToString(expected);
}

struct EulerCase {
    Vector3 degrees;
    Vector3 input;
    Vector3 expected;
};

// Positive pitch (x) tips forward down, positive yaw (y) turns forward to the right, and positive
// roll (z) lifts right to up. The cases with several angles also fix the order in which the axes
// are applied.
TEST(Quaternion, EulerRotatesLeftHandedYUp) {
    const EulerCase cases[] = {
        {{90, 0, 0}, Vector3::forward, Vector3::down},
        {{-90, 0, 0}, Vector3::forward, Vector3::up},
        {{0, 90, 0}, Vector3::forward, Vector3::right},
        {{0, -90, 0}, Vector3::forward, Vector3::left},
        {{0, 0, 90}, Vector3::right, Vector3::up},
        {{0, 0, 90}, Vector3::up, Vector3::left},
        {{0, 180, 0}, Vector3::forward, Vector3::back},
        // z first, then x, then y: right -z90-> up -x90-> forward -y90-> right.
        {{90, 90, 90}, Vector3::right, Vector3::right},
        // up -z90-> left -x90-> left -y90-> forward.
        {{90, 90, 90}, Vector3::up, Vector3::forward},
        // forward -x90-> down; y keeps down.
        {{90, 90, 0}, Vector3::forward, Vector3::down},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.degrees));
        expectNear(Quaternion::euler(c.degrees) * c.input, c.expected);
    }
}

TEST(Quaternion, EulerIsYTimesXTimesZ) {
    const Quaternion q = Quaternion::euler(30, 40, 50);
    // The rightmost factor acts first, so the roll about z comes before the pitch about x, and the
    // yaw about y comes last.
    const Quaternion composed = Quaternion::angleAxis(40, Vector3::up) *
                                Quaternion::angleAxis(30, Vector3::right) *
                                Quaternion::angleAxis(50, Vector3::forward);
    expectSameRotation(q, composed);
    EXPECT_EQ(Quaternion::euler(Vector3(30, 40, 50)), Quaternion::euler(30, 40, 50));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 input;
        Vector3 expected; // canonical angles in [0, 360)
    };
    // At 90 degrees of pitch, yaw and roll turn about the same line, so only their combination
    // survives and roll is reported as 0. Looking down it is the difference, 30 - 20 = 10; looking
    // up it is the sum, 30 + 20 = 50, with the pitch of -90 reported as 270.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 300, 359}, {45, 300, 359}},
        {{0, 720 + 15, 0}, {0, 15, 0}},
        {{80, 170, 260}, {80, 170, 260}},
        {{300, 45, 10}, {300, 45, 10}},
        // Past 90 degrees of pitch the canonical form flips yaw and roll.
        {{100, 0, 0}, {80, 180, 180}},
        // Gimbal lock: z folds into y.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        const Quaternion q = Quaternion::euler(c.input);
        const Vector3 angles = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The range needs its own checks, because deltaAngle works around the circle and would
            // accept 360 in place of 0.
            EXPECT_GE(angles[i], 0.0f);
            EXPECT_LT(angles[i], 360.0f);
            // Comparing around the circle means that 359.99 against an expected 0 counts as 0.01
            // off, not almost 360.
            EXPECT_NEAR(deltaAngle(angles[i], c.expected[i]), 0.0f, 0.02f) << "axis " << i;
        }
        // Different angles can describe one rotation, so the angles found must also rebuild the
        // original quaternion.
        expectSameRotation(Quaternion::euler(angles), q);
    }
}

TEST(Quaternion, EulerAnglesStayBelow360ForTinyNegatives) {
    // Floats near 360 are about 3e-5 apart, so -1e-5 + 360 rounds to exactly 360. Wrapping by
    // addition alone would therefore leave the half-open range.
    const Vector3 angles = Quaternion::euler(0, -1e-5f, 0).eulerAngles();
    EXPECT_LT(angles.y, 360.0f);
    EXPECT_GE(angles.y, 0.0f);
}

TEST(Quaternion, IdentityLeavesVectorsAlone) {
    const Vector3 v{1.5f, -2.0f, 3.25f};
    EXPECT_EQ(Quaternion::identity * v, v);
    EXPECT_EQ(Quaternion(), Quaternion::identity);
    EXPECT_EQ(Quaternion::identity * Quaternion::euler(10, 20, 30), Quaternion::euler(10, 20, 30));
}

TEST(Quaternion, MultiplicationAppliesRightOperandFirst) {
    const Quaternion a = Quaternion::euler(0, 90, 0);
    const Quaternion b = Quaternion::euler(90, 0, 0);
    const Vector3 v = Vector3::forward;
    expectNear((a * b) * v, a * (b * v));
    // b pitches forward to down, and the yaw a leaves down where it is.
    expectNear((a * b) * v, Vector3::down);
    // With the order swapped, a yaws forward to right, which lies on the axis of b and stays put.
    expectNear((b * a) * v, Vector3::right);
    Quaternion c = a;
    c *= b;
    EXPECT_EQ(c, a * b);
}

TEST(Quaternion, AngleAxis) {
    expectNear(Quaternion::angleAxis(90, Vector3::up) * Vector3::forward, Vector3::right);
    // The length of the axis has no effect on the angle.
    expectNear(Quaternion::angleAxis(90, Vector3::up * 5) * Vector3::forward, Vector3::right);
    // A half turn about the diagonal between x and y swaps those two axes.
    expectNear(Quaternion::angleAxis(180, Vector3(1, 1, 0)) * Vector3::right, Vector3::up);
    // A zero axis gives no direction to turn about, so the result is no rotation.
    EXPECT_EQ(Quaternion::angleAxis(45, Vector3::zero), Quaternion::identity);

    float degrees = 0;
    Vector3 axis;
    // The angle comes back positive, with the axis reversed to make up for it: -30 about right is
    // 30 about left.
    Quaternion::angleAxis(-30, Vector3::right).toAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 30.0f, 1e-3f);
    expectNear(axis, Vector3::left);
}

TEST(Quaternion, InverseUndoesRotation) {
    const Quaternion q = Quaternion::euler(12, -70, 33);
    const Vector3 v{1, 2, 3};
    expectNear(q.inverse() * (q * v), v);
    expectSameRotation(q * q.inverse(), Quaternion::identity);
}

TEST(Quaternion, LookRotation) {
    struct Case {
        // Neither vector needs unit length, as the last case shows with lengths 5 and 3.
        Vector3 forward;
        Vector3 up;
        Quaternion expected;
    };
    const Case cases[] = {
        {Vector3::forward, Vector3::up, Quaternion::identity},
        {Vector3::right, Vector3::up, Quaternion::euler(0, 90, 0)},
        {Vector3::back, Vector3::up, Quaternion::euler(0, 180, 0)},
        {Vector3::down, Vector3::forward, Quaternion::euler(90, 0, 0)},
        {Vector3::forward, Vector3::right, Quaternion::euler(0, 0, -90)},
        {{0, 0, 5}, {0, 3, 0}, Quaternion::identity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.forward));
        expectSameRotation(Quaternion::lookRotation(c.forward, c.up), c.expected);
    }
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpwards) {
    const Vector3 direction = Vector3(1, 2, 3).normalized();
    const Quaternion q = Quaternion::lookRotation(direction);
    expectNear(q * Vector3::forward, direction);
    // A sideways axis that stays horizontal would also fit an upside-down result, so the next
    // check rules that out.
    EXPECT_NEAR(Vector3::dot(q * Vector3::right, Vector3::up), 0.0f, 1e-5f); // no roll
    EXPECT_GT(Vector3::dot(q * Vector3::up, Vector3::up), 0.0f);
}

TEST(Quaternion, LookRotationDegenerateInputs) {
    // Without a direction to look along, the result is identity.
    EXPECT_EQ(Quaternion::lookRotation(Vector3::zero), Quaternion::identity);
    // Up parallel to forward: still points the right way.
    expectNear(Quaternion::lookRotation(Vector3::up, Vector3::up) * Vector3::forward, Vector3::up);
    // The default up vector is parallel to this direction as well. Roll is then arbitrary, so only
    // the forward axis is checked.
    expectNear(Quaternion::lookRotation(Vector3::down) * Vector3::forward, Vector3::down);
}

TEST(Quaternion, FromToRotation) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // The opposite pairs need a half turn, for which the cross product is zero and many axes are
    // equally valid. That is why the checks below look at the effect of q and not at its
    // components.
    const Case cases[] = {
        {Vector3::forward, Vector3::right},       {Vector3::up, Vector3(1, 1, 1)},
        {Vector3::forward, Vector3::forward * 2}, {Vector3::forward, Vector3::back},
        {Vector3::right, Vector3::left},          {Vector3(1, 2, 3), Vector3(-1, -2, -3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from) + " -> " + testing::PrintToString(c.to));
        const Quaternion q = Quaternion::fromToRotation(c.from, c.to);
        expectNear(q * c.from.normalized(), c.to.normalized());
        // An equal angle proves that the rotation takes the shortest way; an added twist about the
        // target direction would make it larger.
        EXPECT_NEAR(Quaternion::angle(Quaternion::identity, q), Vector3::angle(c.from, c.to),
                    1e-2f);
    }
}

TEST(Quaternion, SlerpMidpoints) {
    const Quaternion a = Quaternion::identity;
    const Quaternion b = Quaternion::euler(0, 90, 0);
    expectSameRotation(Quaternion::slerp(a, b, 0.5f), Quaternion::euler(0, 45, 0));
    expectSameRotation(Quaternion::slerp(a, b, 0.25f), Quaternion::euler(0, 22.5f, 0));
    expectSameRotation(Quaternion::slerp(a, b, 0.0f), a);
    expectSameRotation(Quaternion::slerp(a, b, 1.0f), b);
    // slerp clamps t to 1 and stops at b, while the unclamped form carries on at the same rate to
    // 180 degrees.
    expectSameRotation(Quaternion::slerp(a, b, 2.0f), b);
    expectSameRotation(Quaternion::slerpUnclamped(a, b, 2.0f), Quaternion::euler(0, 180, 0));
    // lerp matches slerp at the midpoint by symmetry; at other fractions the two can differ
    // slightly.
    expectSameRotation(Quaternion::lerp(a, b, 0.5f), Quaternion::euler(0, 45, 0));
    // Nearly identical rotations take the lerp path and stay unit length.
    const Quaternion c = Quaternion::euler(0, 0.01f, 0);
    EXPECT_NEAR(Quaternion::dot(Quaternion::slerp(a, c, 0.5f), Quaternion::slerp(a, c, 0.5f)), 1.0f,
                1e-6f);
}

TEST(Quaternion, SlerpTakesTheShortArc) {
    const Quaternion a = Quaternion::euler(0, 10, 0);
    const Quaternion b = Quaternion::euler(0, 350, 0);
    // Negating the four components leaves the rotation unchanged but flips the sign of the dot
    // product with a. Between them, b and negatedB cover both signs, and each must meet a at 0
    // degrees, not at 180 the long way round.
    const Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
    expectSameRotation(Quaternion::slerp(a, b, 0.5f), Quaternion::identity);
    expectSameRotation(Quaternion::slerp(a, negatedB, 0.5f), Quaternion::identity);
    EXPECT_NEAR(Quaternion::angle(a, b), 20.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::angle(a, negatedB), 20.0f, 1e-3f);
    // Exactly 0 is required, even though the dot product of a with itself may round to slightly
    // off 1.
    EXPECT_EQ(Quaternion::angle(a, a), 0.0f);
}

TEST(Quaternion, RotateTowardsStepsByAtMostMaxDegrees) {
    const Quaternion from = Quaternion::identity;
    const Quaternion to = Quaternion::euler(0, 90, 0);
    expectSameRotation(Quaternion::rotateTowards(from, to, 30), Quaternion::euler(0, 30, 0));
    // Only 90 degrees remain, less than the 120 allowed, so the target itself is returned without
    // overshoot.
    EXPECT_EQ(Quaternion::rotateTowards(from, to, 120), to);
    // With no angle left, a step fraction found by dividing by that angle would be undefined.
    EXPECT_EQ(Quaternion::rotateTowards(to, to, 5), to);
}

TEST(Quaternion, NormalizedHasUnitLength) {
    const Quaternion q = Quaternion{1, 2, 3, 4}.normalized();
    EXPECT_FLOAT_EQ(Quaternion::dot(q, q), 1.0f);
    // Zero length can't be divided out, so identity stands in for it.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity);
}

} // namespace
} // namespace engine::math
