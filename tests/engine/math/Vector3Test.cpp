#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

namespace engine::math {
namespace {

TEST(Vector3, CrossOfAxesFollowsLeftHandedFrame) {
    EXPECT_EQ(Vector3::cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::cross(Vector3::forward, Vector3::right), Vector3::up);
}

TEST(Vector3, NormalizedIsZeroForTinyVectors) {
    EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero);
    EXPECT_FLOAT_EQ(Vector3(3, 4, 12).normalized().magnitude(), 1.0f);
}

} // namespace
} // namespace engine::math
