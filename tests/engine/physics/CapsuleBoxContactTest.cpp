#include "engine/physics/detail/CapsuleBoxContact.h"

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace engine::testing {
namespace {

using math::Vector3;
using physics::detail::CapsuleBoxContact;

// A 1 x 1 x 1 box, capsules of radius 0.2, points kept up to 0.02 apart.
constexpr Vector3 kHalf{0.5f, 0.5f, 0.5f};
constexpr float kRadius = 0.2f;
constexpr float kMaxDepth = 0.02f;
constexpr float kTolerance = 1e-4f;
const float kDiagonal = 1.0f / std::sqrt(2.0f);
const float kCornerAxis = 1.0f / std::sqrt(3.0f);

struct ExpectedPoint {
    Vector3 onBox;
    float depth;
};

struct PoseCase {
    const char* name;
    Vector3 a;
    Vector3 b;
    Vector3 normal;                    // shared by every expected point
    std::vector<ExpectedPoint> points; // in order from a to b
    bool checkOnBox = true;            // false where the point may slide along an edge
};

void expectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

class CapsuleBoxPoses : public ::testing::TestWithParam<PoseCase> {};

TEST_P(CapsuleBoxPoses, GivesThePointsOfTheNearestFeatures) {
    const PoseCase& pose = GetParam();
    CapsuleBoxContact::Points points;
    int count = CapsuleBoxContact::generate(pose.a, pose.b, kRadius, kHalf, kMaxDepth, points);
    ASSERT_EQ(count, static_cast<int>(pose.points.size()));
    for (int i = 0; i < count; ++i) {
        const auto& actual = points[static_cast<std::size_t>(i)];
        const auto& expected = pose.points[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        expectNear(actual.normal, pose.normal, "normal");
        EXPECT_NEAR(actual.depth, expected.depth, kTolerance);
        if (pose.checkOnBox) {
            expectNear(actual.onBox, expected.onBox, "point on the box");
        }
    }
    // The same pose with the segment reversed touches in the same places, in reverse order.
    CapsuleBoxContact::Points reversed;
    ASSERT_EQ(CapsuleBoxContact::generate(pose.b, pose.a, kRadius, kHalf, kMaxDepth, reversed),
              count);
    if (count > 0) {
        EXPECT_NEAR(reversed[0].depth, points[static_cast<std::size_t>(count - 1)].depth,
                    kTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Poses, CapsuleBoxPoses,
    ::testing::Values(
        PoseCase{"LyingOnTheTopFace",
                 {-0.3f, 0.69f, 0.0f},
                 {0.3f, 0.69f, 0.0f},
                 {0.0f, 1.0f, 0.0f},
                 {{{-0.3f, 0.5f, 0.0f}, -0.01f}, {{0.3f, 0.5f, 0.0f}, -0.01f}}},
        PoseCase{"LyingOnASideFaceSlightlyTilted",
                 {0.7f, -0.3f, 0.1f},
                 {0.71f, 0.3f, 0.1f},
                 {1.0f, 0.0f, 0.0f},
                 {{{0.5f, -0.3f, 0.1f}, 0.0f}, {{0.5f, 0.3f, 0.1f}, 0.01f}}},
        PoseCase{"LyingOverTheEdgeKeepsTheStretchOverTheFace",
                 {-0.3f, 0.7f, 0.0f},
                 {0.9f, 0.7f, 0.0f},
                 {0.0f, 1.0f, 0.0f},
                 {{{-0.3f, 0.5f, 0.0f}, 0.0f}, {{0.5f, 0.5f, 0.0f}, 0.0f}}},
        PoseCase{"UnderTheBottomFace",
                 {-0.2f, -0.7f, 0.3f},
                 {0.2f, -0.7f, 0.3f},
                 {0.0f, -1.0f, 0.0f},
                 {{{-0.2f, -0.5f, 0.3f}, 0.0f}, {{0.2f, -0.5f, 0.3f}, 0.0f}}},
        PoseCase{"StandingOnItsEnd",
                 {0.1f, 0.695f, 0.1f},
                 {0.1f, 1.5f, 0.1f},
                 {0.0f, 1.0f, 0.0f},
                 {{{0.1f, 0.5f, 0.1f}, -0.005f}}},
        PoseCase{"ABallOnTheTopFace",
                 {0.2f, 0.71f, -0.2f},
                 {0.2f, 0.71f, -0.2f},
                 {0.0f, 1.0f, 0.0f},
                 {{{0.2f, 0.5f, -0.2f}, 0.01f}}},
        PoseCase{"AlongAnEdge",
                 {0.5f + 0.2f * kDiagonal, 0.5f + 0.2f * kDiagonal, -0.3f},
                 {0.5f + 0.2f * kDiagonal, 0.5f + 0.2f * kDiagonal, 0.3f},
                 {kDiagonal, kDiagonal, 0.0f},
                 {{{0.5f, 0.5f, 0.0f}, 0.0f}},
                 false},
        PoseCase{
            "EndOnACorner",
            {0.5f + 0.19f * kCornerAxis, 0.5f + 0.19f * kCornerAxis, 0.5f + 0.19f * kCornerAxis},
            {0.5f + 0.69f * kCornerAxis, 0.5f + 0.69f * kCornerAxis, 0.5f + 0.69f * kCornerAxis},
            {kCornerAxis, kCornerAxis, kCornerAxis},
            {{{0.5f, 0.5f, 0.5f}, -0.01f}}},
        PoseCase{"SeparatedBeyondTheMargin", {-0.3f, 0.73f, 0.0f}, {0.3f, 0.73f, 0.0f}, {}, {}},
        PoseCase{"OneEndWithinTheMarginTheOtherBeyond",
                 {-0.3f, 0.71f, 0.0f},
                 {0.3f, 0.8f, 0.0f},
                 {0.0f, 1.0f, 0.0f},
                 {{{-0.3f, 0.5f, 0.0f}, 0.01f}}},
        PoseCase{"SunkJustBelowTheTopFace",
                 {-0.3f, 0.45f, 0.0f},
                 {0.3f, 0.45f, 0.0f},
                 {0.0f, 1.0f, 0.0f},
                 {{{-0.3f, 0.5f, 0.0f}, -0.25f}, {{0.3f, 0.5f, 0.0f}, -0.25f}}},
        PoseCase{"ThroughTheBoxNearASideFace",
                 {0.4f, -1.0f, 0.0f},
                 {0.4f, 1.0f, 0.0f},
                 {1.0f, 0.0f, 0.0f},
                 {{{0.5f, -0.5f, 0.0f}, -0.3f}, {{0.5f, 0.5f, 0.0f}, -0.3f}}},
        PoseCase{
            "AcrossAnEdgeInside",
            {0.3f, 0.6f, 0.0f},
            {0.6f, 0.3f, 0.0f},
            {kDiagonal, kDiagonal, 0.0f},
            {{{0.5f, 0.5f, 0.0f}, -(0.5f * std::sqrt(2.0f) - 0.45f * std::sqrt(2.0f)) - kRadius}}}),
    CaseName{});

// Squared distance from a point to the box.
float boxDistance2(const Vector3& p) {
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k) {
        float excess = std::max(std::fabs(p[k]) - kHalf[k], 0.0f);
        sum += excess * excess;
    }
    return sum;
}

// Distance between the segment and the box by dense sampling (slow and plain).
float sampledDistance(const Vector3& a, const Vector3& b) {
    float best = boxDistance2(a);
    constexpr int kSamples = 4000;
    for (int i = 1; i <= kSamples; ++i) {
        best = std::min(best, boxDistance2(Vector3::lerp(a, b, static_cast<float>(i) / kSamples)));
    }
    return std::sqrt(best);
}

// A fixed pseudo-random sweep of poses around the box: every point lies on the box with a unit
// normal, the deepest point of a capsule outside the box is its true gap, and a capsule whose
// segment enters the box is clear of it once pushed out by its deepest point.
TEST(CapsuleBoxContact, PointsAgreeWithTheGeometryOverASweepOfPoses) {
    std::uint32_t seed = 12345u;
    auto next = [&seed](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    int outside = 0;
    int inside = 0;
    for (int i = 0; i < 600; ++i) {
        Vector3 centre{next(-0.9f, 0.9f), next(-0.9f, 0.9f), next(-0.9f, 0.9f)};
        Vector3 axis{next(-1.0f, 1.0f), next(-1.0f, 1.0f), next(-1.0f, 1.0f)};
        Vector3 half = axis * (next(0.0f, 0.5f) / std::max(axis.magnitude(), 1e-3f));
        Vector3 a = centre - half;
        Vector3 b = centre + half;
        CapsuleBoxContact::Points points;
        int count = CapsuleBoxContact::generate(a, b, kRadius, kHalf, kMaxDepth, points);
        float gap = sampledDistance(a, b) - kRadius;
        SCOPED_TRACE(i);
        if (gap > kMaxDepth + 1e-3f) {
            EXPECT_EQ(count, 0);
            continue;
        }
        if (gap < kMaxDepth - 1e-3f) {
            ASSERT_GE(count, 1);
        }
        if (count == 0) {
            continue;
        }
        float deepest = points[0].depth;
        for (int p = 0; p < count; ++p) {
            const auto& point = points[static_cast<std::size_t>(p)];
            EXPECT_NEAR(point.normal.magnitude(), 1.0f, kTolerance);
            EXPECT_LT(boxDistance2(point.onBox), 1e-8f);
            float largest = std::max(
                {std::fabs(point.onBox.x), std::fabs(point.onBox.y), std::fabs(point.onBox.z)});
            EXPECT_NEAR(largest, 0.5f, 1e-4f) << "on the surface, not inside";
            deepest = std::min(deepest, point.depth);
        }
        float distance = sampledDistance(a, b);
        if (distance > 1e-3f) {
            ++outside;
            EXPECT_NEAR(deepest, gap, 2e-4f);
        } else if (distance == 0.0f) {
            ++inside;
            EXPECT_LT(deepest, -kRadius + 1e-4f);
            Vector3 push = points[0].normal * (-deepest + 1e-3f);
            for (int p = 1; p < count; ++p) {
                EXPECT_NEAR(points[static_cast<std::size_t>(p)].normal.y, points[0].normal.y,
                            kTolerance);
            }
            // Depths are taken over the face itself, so a stretch of segment reaching past the
            // face's edge may stay a little closer than the radius.
            EXPECT_GE(sampledDistance(a + push, b + push), kRadius - kMaxDepth);
        }
    }
    // The sweep reaches both kinds of pose.
    EXPECT_GT(outside, 50);
    EXPECT_GT(inside, 50);
}

// Through the world, with the capsule made before or after the box (Bullet then hands the pair
// over in either order): a capsule lying on a box touches it at two points, normals up.
class CapsuleOnBox : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(CapsuleOnBox, TouchesAtBothEndsWithTheFaceNormal) {
    bool capsuleFirst = GetParam();
    core::SceneObject* capsule = nullptr;
    auto makeCapsule = [&] {
        capsule = &object("capsule", {0.1f, 1.2f, 0.0f});
        auto& body = capsule->addComponent<physics::Rigidbody>();
        body.setUseGravity(false);
        capsule->addComponent<physics::CapsuleCollider>(0.2f, 1.0f, 0);
    };
    if (capsuleFirst) {
        makeCapsule();
    }
    core::SceneObject& table = object("table", {0.0f, 0.5f, 0.0f});
    table.addComponent<physics::BoxCollider>(Vector3{2.0f, 1.0f, 2.0f});
    if (!capsuleFirst) {
        makeCapsule();
    }
    auto& recorder = capsule->addComponent<Recorder>();
    frames(1);
    ASSERT_EQ(recorder.begins.size(), 1u);
    const physics::Contact& contact = recorder.begins.front();
    ASSERT_EQ(contact.points().size(), 2u);
    std::vector<float> xs;
    for (const physics::ContactPoint& point : contact.points()) {
        EXPECT_NEAR(point.normal.y, 1.0f, kTolerance);
        EXPECT_NEAR(point.separation, 0.0f, 1e-3f);
        EXPECT_NEAR(point.point.y, 1.0f, 0.01f);
        xs.push_back(point.point.x);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], 0.1f - 0.3f, 0.01f);
    EXPECT_NEAR(xs[1], 0.1f + 0.3f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Order, CapsuleOnBox, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& order) {
                             return order.param ? "CapsuleFirst" : "BoxFirst";
                         });

// Large capsules have a wide breaking distance (0.02 x their bounding radius, 0.08 here). A
// point made that far out would already slow the capsule in the step before its contact
// begins, and the begin would report the slowed velocity. Capsules dropped side by side from
// heights a fraction of a step's fall apart: one of them meets that step. The ground is a box
// or a large static capsule across them.
class CapsuleFalling : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(CapsuleFalling, ALargeCapsuleReportsItsFullImpactVelocityAtBegin) {
    if (GetParam()) {
        object("ground", {0.0f, -1.0f, 0.0f})
            .addComponent<physics::CapsuleCollider>(1.0f, 24.0f, 2);
    } else {
        floor("ground");
    }
    constexpr float kDrop = 2.5f; // from the capsule's underside to the ground
    constexpr int kCapsules = 6;
    std::vector<Recorder*> recorders;
    for (int i = 0; i < kCapsules; ++i) {
        // Lying along x, radius 1, 8 long; 3 apart along z. Heights step by 0.023.
        float drop = kDrop + 0.023f * static_cast<float>(i);
        core::SceneObject& capsule =
            object("capsule", {0.0f, 1.0f + drop, -7.5f + 3.0f * static_cast<float>(i)});
        capsule.addComponent<physics::Rigidbody>();
        capsule.addComponent<physics::CapsuleCollider>(1.0f, 8.0f, 0);
        recorders.push_back(&capsule.addComponent<Recorder>());
    }
    frames(45); // a 2.6 m drop takes about 0.73 s
    for (int i = 0; i < kCapsules; ++i) {
        SCOPED_TRACE(i);
        const Recorder& recorder = *recorders[static_cast<std::size_t>(i)];
        ASSERT_GE(recorder.begins.size(), 1u);
        EXPECT_EQ(recorder.begins.front().otherCollider->sceneObject().name(), "ground");
        float drop = kDrop + 0.023f * static_cast<float>(i);
        float impact = std::sqrt(2.0f * 9.81f * drop);
        EXPECT_LT(recorder.begins.front().relativeVelocity.y, -0.9f * impact);
    }
}

INSTANTIATE_TEST_SUITE_P(Ground, CapsuleFalling, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& ground) {
                             return ground.param ? "OnACapsule" : "OnABox";
                         });

} // namespace
} // namespace engine::testing
