#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

namespace engine::math {
namespace {

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_TRUE(approximatelyEqual(actual, expected, tolerance))
        << "actual (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected ("
        << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

struct EulerCase {
    Vector3 degrees;
    Vector3 input;
    Vector3 expected;
};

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
        SCOPED_TRACE(testing::Message() << "euler(" << c.degrees.x << ", " << c.degrees.y << ", "
                                        << c.degrees.z << ")");
        expectNear(Quaternion::euler(c.degrees) * c.input, c.expected);
    }
}

TEST(Quaternion, EulerIsYTimesXTimesZ) {
    const Quaternion q = Quaternion::euler(30, 40, 50);
    const Quaternion composed = Quaternion::angleAxis(40, Vector3::up) *
                                Quaternion::angleAxis(30, Vector3::right) *
                                Quaternion::angleAxis(50, Vector3::forward);
    EXPECT_TRUE(approximatelyEqual(q, composed));
}

TEST(Quaternion, IdentityLeavesVectorsAlone) {
    const Vector3 v{1.5f, -2.0f, 3.25f};
    EXPECT_EQ(Quaternion::identity * v, v);
    EXPECT_EQ(Quaternion::identity * Quaternion::euler(10, 20, 30), Quaternion::euler(10, 20, 30));
}

TEST(Quaternion, MultiplicationAppliesRightOperandFirst) {
    const Quaternion a = Quaternion::euler(0, 90, 0);
    const Quaternion b = Quaternion::euler(90, 0, 0);
    const Vector3 v = Vector3::forward;
    expectNear((a * b) * v, a * (b * v));
    expectNear((a * b) * v, Vector3::down);
    expectNear((b * a) * v, Vector3::right);
}

} // namespace
} // namespace engine::math
