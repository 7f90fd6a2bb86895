#include "engine/physics/detail/BoxBoxContact.h"

#include "PhysicsFixture.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <vector>

namespace engine::testing {
namespace {

using math::Quaternion;
using math::Vector3;
using physics::detail::BoxBoxContact;

constexpr float kMaxDepth = 0.02f;
constexpr float kTolerance = 1e-4f;
const float kRoot2 = std::sqrt(2.0f);
const float kRoot3 = std::sqrt(3.0f);

struct Box {
    Vector3 centre;
    Quaternion rotation = Quaternion::identity;
    Vector3 half{0.5f, 0.5f, 0.5f};

    Vector3 axis(int i) const {
        Vector3 e;
        e[i] = 1.0f;
        return rotation * e;
    }
    // The oracles below ask for many points of one pose: they work the axes out once.
    using Axes = std::array<Vector3, 3>;
    Axes axes() const { return {axis(0), axis(1), axis(2)}; }
    Vector3 toLocal(const Vector3& p) const { return toLocal(p, axes()); }
    Vector3 toLocal(const Vector3& p, const Axes& e) const {
        Vector3 d = p - centre;
        return {Vector3::dot(d, e[0]), Vector3::dot(d, e[1]), Vector3::dot(d, e[2])};
    }
    Vector3 toWorld(const Vector3& p) const { return toWorld(p, axes()); }
    Vector3 toWorld(const Vector3& p, const Axes& e) const {
        return centre + e[0] * p.x + e[1] * p.y + e[2] * p.z;
    }
    // Distance from a point to the box, 0 inside.
    float distance(const Vector3& p) const { return distance(p, axes()); }
    float distance(const Vector3& p, const Axes& e) const {
        Vector3 local = toLocal(p, e);
        float sum = 0.0f;
        for (int k = 0; k < 3; ++k) {
            float excess = std::max(std::fabs(local[k]) - half[k], 0.0f);
            sum += excess * excess;
        }
        return std::sqrt(sum);
    }
    // How far a point is from the box's surface (inside or out).
    float offSurface(const Vector3& p) const {
        Vector3 local = toLocal(p);
        float inside = std::numeric_limits<float>::max();
        for (int k = 0; k < 3; ++k) {
            inside = std::min(inside, half[k] - std::fabs(local[k]));
        }
        return inside > 0.0f ? inside : distance(p);
    }
};

struct WorldPoint {
    Vector3 onB;
    Vector3 onA;
    float depth;
};

struct WorldContact {
    Vector3 normal;
    std::vector<WorldPoint> points;
};

// Runs the contact with A given in B's frame and maps the result back to the world.
WorldContact collide(const Box& a, const Box& b, int& hint) {
    std::array<Vector3, 3> axes;
    for (int i = 0; i < 3; ++i) {
        axes[static_cast<std::size_t>(i)] = b.toLocal(b.centre + a.axis(i));
    }
    BoxBoxContact::Result result;
    int count =
        BoxBoxContact::generate(b.toLocal(a.centre), axes, a.half, b.half, kMaxDepth, result, hint);
    WorldContact contact;
    contact.normal = b.toWorld(result.normal) - b.centre;
    for (int i = 0; i < count; ++i) {
        const auto& point = result.points[static_cast<std::size_t>(i)];
        Vector3 onB = b.toWorld(point.onB);
        contact.points.push_back({onB, onB + contact.normal * point.depth, point.depth});
    }
    return contact;
}

WorldContact collide(const Box& a, const Box& b) {
    int hint = 0;
    return collide(a, b, hint);
}

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Every point lies on B's surface and, moved along the normal by its depth, on A's.
void expectOnBothSurfaces(const WorldContact& contact, const Box& a, const Box& b,
                          float tolerance) {
    EXPECT_NEAR(contact.normal.magnitude(), 1.0f, kTolerance);
    for (const WorldPoint& point : contact.points) {
        EXPECT_LT(b.offSurface(point.onB), tolerance) << "on B";
        EXPECT_LT(a.offSurface(point.onA), tolerance) << "on A";
    }
}

float deepestOf(const WorldContact& contact) {
    float deepest = std::numeric_limits<float>::max();
    for (const WorldPoint& point : contact.points) {
        deepest = std::min(deepest, point.depth);
    }
    return deepest;
}

struct PoseCase {
    const char* name;
    Box a;
    Box b;
    Vector3 normal;                 // from B towards A
    std::vector<WorldPoint> points; // any order; empty when apart
    bool checkPoints = true;        // false where which points are kept is a free choice
};

class BoxBoxPoses : public ::testing::TestWithParam<PoseCase> {};

// Each pose is also run with the boxes swapped: the same contact seen from the other side, the
// normal flipped and the points on the other box.
TEST_P(BoxBoxPoses, GivesThePointsOfTheTouchingFeatures) {
    const PoseCase& pose = GetParam();
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "as given");
        const Box& a = swapped ? pose.b : pose.a;
        const Box& b = swapped ? pose.a : pose.b;
        WorldContact contact = collide(a, b);
        ASSERT_EQ(contact.points.size(), pose.points.size());
        if (pose.points.empty()) {
            continue;
        }
        expectNear(contact.normal, swapped ? -pose.normal : pose.normal, kTolerance, "normal");
        expectOnBothSurfaces(contact, a, b, kTolerance);
        for (const WorldPoint& point : contact.points) {
            EXPECT_NEAR(point.depth, pose.points.front().depth, kTolerance) << "depth";
        }
        if (!pose.checkPoints) {
            continue;
        }
        for (const WorldPoint& expected : pose.points) {
            Vector3 onB = swapped ? expected.onA : expected.onB;
            bool found = std::any_of(
                contact.points.begin(), contact.points.end(),
                [&](const WorldPoint& point) { return (point.onB - onB).magnitude() < 1e-3f; });
            EXPECT_TRUE(found) << "no point at " << onB.x << ", " << onB.y << ", " << onB.z;
        }
    }
}

// The four corners of a square face at height y, all at one depth (onA is onB + normal*depth).
std::vector<WorldPoint> square(float x, float z, float halfSize, float y, float depth) {
    std::vector<WorldPoint> points;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
            Vector3 onB{x + sx * halfSize, y, z + sz * halfSize};
            points.push_back({onB, onB + Vector3{0.0f, depth, 0.0f}, depth});
        }
    }
    return points;
}

WorldPoint single(const Vector3& onB, const Vector3& normal, float depth) {
    return {onB, onB + normal * depth, depth};
}

// Ridges: B turned 45 degrees about z has an edge along z on top, A turned 45 degrees about x
// has an edge along x below; they cross at height `gap` apart.
Box ridgeBelow() {
    return {{0.0f, 0.0f, 0.0f}, Quaternion::euler(0.0f, 0.0f, 45.0f)};
}
Box ridgeAbove(float gap) {
    return {{0.0f, kRoot2 + gap, 0.0f}, Quaternion::euler(45.0f, 0.0f, 0.0f)};
}

// Turns a box so that one corner points straight down.
Quaternion cornerDown() {
    return Quaternion::fromToRotation(Vector3{-1.0f, -1.0f, -1.0f} / kRoot3, {0.0f, -1.0f, 0.0f});
}

const Vector3 kUp{0.0f, 1.0f, 0.0f};

INSTANTIATE_TEST_SUITE_P(
    Poses, BoxBoxPoses,
    ::testing::Values(
        PoseCase{"RestingFlatOnTheTopFace",
                 {{0.0f, 0.99f, 0.0f}},
                 {{0.0f, 0.0f, 0.0f}},
                 kUp,
                 square(0.0f, 0.0f, 0.5f, 0.5f, -0.01f)},
        PoseCase{
            "WithinTheMarginAboveTheTopFace",
            {{0.1f, 1.015f, 0.0f}},
            {{0.0f, 0.0f, 0.0f}},
            kUp,
            // The overhanging side is clipped to B's face.
            {single({-0.4f, 0.5f, -0.5f}, kUp, 0.015f), single({-0.4f, 0.5f, 0.5f}, kUp, 0.015f),
             single({0.5f, 0.5f, -0.5f}, kUp, 0.015f), single({0.5f, 0.5f, 0.5f}, kUp, 0.015f)}},
        PoseCase{"ApartBeyondTheMargin", {{0.0f, 1.03f, 0.0f}}, {{0.0f, 0.0f, 0.0f}}, kUp, {}},
        PoseCase{"ASmallBoxOnABigOne",
                 {{0.3f, 0.745f, -0.4f}, Quaternion::identity, {0.25f, 0.25f, 0.25f}},
                 {{0.0f, 0.0f, 0.0f}, Quaternion::identity, {2.0f, 0.5f, 2.0f}},
                 kUp,
                 square(0.3f, -0.4f, 0.25f, 0.5f, -0.005f)},
        PoseCase{"TurnedAboutTheNormal",
                 {{0.0f, 0.995f, 0.0f}, Quaternion::euler(0.0f, 45.0f, 0.0f)},
                 {{0.0f, 0.0f, 0.0f}},
                 kUp,
                 // The faces overlap in an octagon; four of its corners are kept.
                 {WorldPoint{{}, {}, -0.005f}, {}, {}, {}},
                 false},
        PoseCase{"TiltedOntoOneEdge",
                 {{0.0f, 0.5f + 0.5f * (std::cos(0.2f) + std::sin(0.2f)) - 0.005f, 0.0f},
                  Quaternion::angleAxis(0.2f * 180.0f / 3.14159265f, {0.0f, 0.0f, 1.0f})},
                 {{0.0f, 0.0f, 0.0f}, Quaternion::identity, {1.0f, 0.5f, 1.0f}},
                 kUp,
                 // Only the lower edge's ends are within the margin.
                 {WorldPoint{{}, {}, -0.005f}, {}},
                 false},
        PoseCase{"EdgeOnEdgeCrossed",
                 ridgeAbove(-0.01f),
                 ridgeBelow(),
                 kUp,
                 {single({0.0f, kRoot2 / 2.0f, 0.0f}, kUp, -0.01f)}},
        PoseCase{"ApartOnlyAcrossTheEdges", ridgeAbove(0.05f), ridgeBelow(), kUp, {}},
        PoseCase{"CornerDownIntoAFace",
                 {{0.1f, 0.5f + 0.5f * kRoot3 - 0.02f, 0.2f}, cornerDown()},
                 {{0.0f, 0.0f, 0.0f}},
                 kUp,
                 {single({0.1f, 0.5f, 0.2f}, kUp, -0.02f)}},
        PoseCase{"DeepOverlapPushesOutTheShortestWay",
                 {{0.1f, 0.6f, 0.05f}},
                 {{0.0f, 0.0f, 0.0f}},
                 kUp,
                 {single({-0.4f, 0.5f, -0.45f}, kUp, -0.4f),
                  single({-0.4f, 0.5f, 0.5f}, kUp, -0.4f), single({0.5f, 0.5f, -0.45f}, kUp, -0.4f),
                  single({0.5f, 0.5f, 0.5f}, kUp, -0.4f)}},
        PoseCase{"DeepOverlapSideways",
                 {{-0.75f, 0.2f, 0.1f}, Quaternion::identity, {0.5f, 0.3f, 0.3f}},
                 {{0.0f, 0.0f, 0.0f}},
                 {-1.0f, 0.0f, 0.0f},
                 {single({-0.5f, 0.5f, -0.2f}, {-1.0f, 0.0f, 0.0f}, -0.25f),
                  single({-0.5f, 0.5f, 0.4f}, {-1.0f, 0.0f, 0.0f}, -0.25f),
                  single({-0.5f, -0.1f, -0.2f}, {-1.0f, 0.0f, 0.0f}, -0.25f),
                  single({-0.5f, -0.1f, 0.4f}, {-1.0f, 0.0f, 0.0f}, -0.25f)}}),
    CaseName{});

// The axis a pair was last apart along is remembered, and a fresh result is the same whatever
// axis is tried first.
TEST(BoxBoxContact, SeparatingAxisHintOnlySpeedsUpTheAnswer) {
    Box below = ridgeBelow();
    int hint = 0;
    EXPECT_TRUE(collide(ridgeAbove(0.05f), below, hint).points.empty());
    EXPECT_GE(hint, 6) << "the ridges are apart across their edges only";
    int remembered = hint;
    EXPECT_TRUE(collide(ridgeAbove(0.04f), below, hint).points.empty());
    EXPECT_EQ(hint, remembered);
    for (int start = 0; start < BoxBoxContact::kAxisCount; ++start) {
        int fresh = start;
        WorldContact touching = collide(ridgeAbove(-0.01f), below, fresh);
        ASSERT_EQ(touching.points.size(), 1u) << start;
        EXPECT_NEAR(touching.points[0].depth, -0.01f, kTolerance) << start;
    }
}

// Distance between two boxes by sampling one's faces: a coarse grid, then finer grids around
// the best sample (the distance is convex over each face).
float sampledDistanceFrom(const Box& from, const Box& to) {
    const Box::Axes fromAxes = from.axes();
    const Box::Axes toAxes = to.axes();
    float best = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            int u = (axis + 1) % 3;
            int v = (axis + 2) % 3;
            float cu = 0.0f;
            float cv = 0.0f;
            float span = 1.0f; // in units of the half size
            for (int round = 0; round < 5; ++round) {
                constexpr int kGrid = 12;
                float bestHere = std::numeric_limits<float>::max();
                float bu = cu;
                float bv = cv;
                for (int i = 0; i <= kGrid; ++i) {
                    for (int j = 0; j <= kGrid; ++j) {
                        float su = std::clamp(cu + span * (2.0f * i / kGrid - 1.0f), -1.0f, 1.0f);
                        float sv = std::clamp(cv + span * (2.0f * j / kGrid - 1.0f), -1.0f, 1.0f);
                        Vector3 local;
                        local[axis] = sign * from.half[axis];
                        local[u] = su * from.half[u];
                        local[v] = sv * from.half[v];
                        float d = to.distance(from.toWorld(local, fromAxes), toAxes);
                        if (d < bestHere) {
                            bestHere = d;
                            bu = su;
                            bv = sv;
                        }
                    }
                }
                best = std::min(best, bestHere);
                cu = bu;
                cv = bv;
                span *= 0.25f;
            }
        }
    }
    return best;
}

float sampledDistance(const Box& a, const Box& b) {
    return std::min(sampledDistanceFrom(a, b), sampledDistanceFrom(b, a));
}

// The least overlap of the boxes' extents over a dense set of directions.
float sampledLeastOverlap(const Box& a, const Box& b) {
    constexpr int kDirections = 20000;
    // Fibonacci points on the upper half sphere (a direction and its opposite agree).
    static const std::vector<Vector3> directions = [] {
        std::vector<Vector3> l;
        for (int i = 0; i < kDirections; ++i) {
            float y = 1.0f - static_cast<float>(i) / kDirections;
            float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
            float phi = 2.39996323f * static_cast<float>(i);
            l.push_back({r * std::cos(phi), y, r * std::sin(phi)});
        }
        return l;
    }();
    auto extent = [](const Box& box, const Box::Axes& e, const Vector3& l) {
        return box.half.x * std::fabs(Vector3::dot(e[0], l)) +
               box.half.y * std::fabs(Vector3::dot(e[1], l)) +
               box.half.z * std::fabs(Vector3::dot(e[2], l));
    };
    const Box::Axes axesA = a.axes();
    const Box::Axes axesB = b.axes();
    float least = std::numeric_limits<float>::max();
    for (const Vector3& l : directions) {
        float overlap = extent(a, axesA, l) + extent(b, axesB, l) -
                        std::fabs(Vector3::dot(a.centre - b.centre, l));
        least = std::min(least, overlap);
    }
    return least;
}

// A fixed pseudo-random sweep of poses against a sampled oracle: a pair clearly within the
// margin gets points and one clearly beyond it none; every point lies on both boxes; overlapping
// boxes are pushed out about as little as possible, and pushing A out along the normal by the
// depth does separate them.
void sweepPoses(std::uint32_t seed) {
    auto next = [&seed](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    const Box b{{0.0f, 0.0f, 0.0f}, Quaternion::identity, {0.5f, 0.3f, 0.7f}};
    int apart = 0;
    int near = 0;
    int overlapping = 0;
    auto check = [&](const Box& a, float gap) {
        WorldContact contact = collide(a, b);
        if (gap > 1e-3f) {
            if (gap > kMaxDepth + 1e-3f && contact.points.empty()) {
                ++apart;
            }
            if (gap < kMaxDepth - 1e-3f) {
                ++near;
                EXPECT_FALSE(contact.points.empty()) << "gap " << gap;
            }
            // Points of boxes apart never claim more gap than there is.
            for (const WorldPoint& point : contact.points) {
                EXPECT_LE(point.depth, kMaxDepth + kTolerance);
            }
            if (!contact.points.empty()) {
                EXPECT_LE(deepestOf(contact), gap + 1e-3f);
            }
            return;
        }
        if (gap > 0.0f) {
            return; // grazing: too close to call either way
        }
        ++overlapping;
        ASSERT_FALSE(contact.points.empty());
        expectOnBothSurfaces(contact, a, b, 1e-3f);
        float push = -deepestOf(contact);
        float least = sampledLeastOverlap(a, b);
        EXPECT_LE(push, least * 1.06f + 2e-3f) << "least overlap " << least;
        Box pushed = a;
        pushed.centre += contact.normal * (push + 2e-3f);
        EXPECT_GT(sampledDistance(pushed, b), 1e-3f) << "still overlapping once pushed out";
    };
    for (int i = 0; i < 200; ++i) {
        Box a;
        a.half = {next(0.1f, 0.6f), next(0.1f, 0.6f), next(0.1f, 0.6f)};
        // Drawn one at a time, z first: compilers evaluate a call's arguments in different
        // orders, and the sweep must be the same everywhere (this is the one GCC always ran).
        const float ez = next(0.0f, 360.0f);
        const float ey = next(0.0f, 360.0f);
        const float ex = next(0.0f, 360.0f);
        a.rotation = Quaternion::euler(ex, ey, ez);
        a.centre = {next(-1.2f, 1.2f), next(-1.0f, 1.0f), next(-1.4f, 1.4f)};
        SCOPED_TRACE(i);
        float gap = sampledDistance(a, b);
        check(a, gap);
        if (gap > kMaxDepth) {
            // The same box moved straight towards B until it is about 1 cm away.
            Box closer = a;
            closer.centre -= a.centre.normalized() * (gap - next(0.0f, 0.015f));
            SCOPED_TRACE("moved closer");
            check(closer, sampledDistance(closer, b));
        }
    }
    // The sweep reaches every kind of pose.
    EXPECT_GT(apart, 30);
    EXPECT_GT(near, 5);
    EXPECT_GT(overlapping, 30);
}

// 2024 is the sweep GCC always ran; each of the others reached poses of boxes apart whose
// nearest points lay beside the reference face, which once got no points or too much gap.
TEST(BoxBoxContact, AgreesWithASampledOracleOverASweepOfPoses) {
    for (std::uint32_t seed : {2024u, 23757u, 39595u, 47514u}) {
        SCOPED_TRACE(seed);
        sweepPoses(seed);
    }
}

// Poses the sweep once missed, within the margin of the sweep's box B (at the origin, not
// turned): each must get points on both boxes, seen from either box, and none may claim more
// gap than the sampled one.
struct NearPose {
    const char* name;
    Vector3 half;
    Vector3 eulerDegrees;
    Vector3 centre;
};

void PrintTo(const NearPose& pose, std::ostream* os) {
    *os << pose.name;
}

class BoxBoxNearPoses : public ::testing::TestWithParam<NearPose> {};

TEST_P(BoxBoxNearPoses, GetPointsWithinTheGap) {
    const NearPose& pose = GetParam();
    const Box a{pose.centre, Quaternion::euler(pose.eulerDegrees), pose.half};
    const Box b{{0.0f, 0.0f, 0.0f}, Quaternion::identity, {0.5f, 0.3f, 0.7f}};
    const float gap = sampledDistance(a, b);
    ASSERT_GT(gap, 1e-3f);
    ASSERT_LT(gap, kMaxDepth - 1e-3f);
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "as given");
        WorldContact contact = swapped ? collide(b, a) : collide(a, b);
        ASSERT_FALSE(contact.points.empty()) << "gap " << gap;
        expectOnBothSurfaces(contact, swapped ? b : a, swapped ? a : b, 1e-3f);
        EXPECT_LE(deepestOf(contact), gap + 1e-3f);
        EXPECT_GT(deepestOf(contact), 0.0f) << "the boxes are apart";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Poses, BoxBoxNearPoses,
    ::testing::Values(
        // B's corner just beyond the side of A's nearest face is nearest to A's edge there.
        NearPose{"CornerOfBAtAnEdgeOfA",
                 {0.29657492f, 0.129139841f, 0.255820751f},
                 {134.420944f, 278.539886f, 268.741211f},
                 {0.490311146f, -0.664547324f, -0.829338908f}},
        NearPose{"BesideAFaceOfAAlmostTouching",
                 {0.301430851f, 0.441550106f, 0.426548898f},
                 {217.513824f, 20.2181702f, 335.029999f},
                 {0.597222984f, 0.914144993f, -0.810685575f}},
        NearPose{"BesideAFaceOfB",
                 {0.107002623f, 0.292888761f, 0.427598655f},
                 {1.7838192f, 104.450714f, 224.988312f},
                 {-0.875238717f, 0.605990529f, 0.839386761f}},
        // Clipped points were found, but further apart than the boxes' nearest points.
        NearPose{"ClippedOnAFaceOfBTooFar",
                 {0.171496272f, 0.105982281f, 0.389914274f},
                 {195.043015f, 188.767197f, 168.813629f},
                 {0.59691757f, -0.539435804f, 0.0228214934f}},
        NearPose{"ClippedOnAFaceOfATooFar",
                 {0.466822505f, 0.503041983f, 0.142077625f},
                 {346.62616f, 304.241089f, 290.744476f},
                 {0.921902418f, -0.149962574f, -0.418859541f}}),
    CaseName{});

// Through the world, with the resting box made before or after the one below (Bullet then
// hands the pair over in either order), both turned about the vertical: a box just above a box
// touches it at its four bottom corners from the first step, normals up.
class BoxOnBox : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(BoxOnBox, TouchesAtTheFourCornersWithTheFaceNormal) {
    bool upperFirst = GetParam();
    core::SceneObject* upper = nullptr;
    auto makeUpper = [&] {
        upper = &object("upper", {0.2f, 1.255f, -0.1f});
        upper->transform().setRotation(Quaternion::euler(0.0f, 30.0f, 0.0f));
        upper->addComponent<physics::Rigidbody>().setUseGravity(false);
        upper->addComponent<physics::BoxCollider>(Vector3{0.5f, 0.5f, 0.5f});
    };
    if (upperFirst) {
        makeUpper();
    }
    core::SceneObject& table = object("table", {0.0f, 0.5f, 0.0f});
    table.transform().setRotation(Quaternion::euler(0.0f, 90.0f, 0.0f));
    table.addComponent<physics::BoxCollider>(Vector3{2.0f, 1.0f, 3.0f});
    if (!upperFirst) {
        makeUpper();
    }
    auto& recorder = upper->addComponent<Recorder>();
    frames(1);
    ASSERT_EQ(recorder.begins.size(), 1u);
    const physics::Contact& contact = recorder.begins.front();
    ASSERT_EQ(contact.points().size(), 4u);
    Box corners{{0.2f, 1.255f, -0.1f}, Quaternion::euler(0.0f, 30.0f, 0.0f), {0.25f, 0.25f, 0.25f}};
    for (const physics::ContactPoint& point : contact.points()) {
        EXPECT_NEAR(point.normal.y, 1.0f, kTolerance);
        EXPECT_NEAR(point.separation, 0.005f, 1e-3f);
        // A bottom corner of the upper box (whose bottom face is at 1.005).
        Vector3 local = corners.toLocal(point.point);
        EXPECT_NEAR(std::fabs(local.x), 0.25f, 0.01f);
        EXPECT_NEAR(std::fabs(local.z), 0.25f, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Order, BoxOnBox, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& order) {
                             return order.param ? "UpperFirst" : "LowerFirst";
                         });

// A box sliding across a table and off its edge: the pair's points follow it while it slides
// (one begin, no flicker) and are dropped once it has fallen off (one end).
using BoxSliding = PhysicsFixture;

TEST_F(BoxSliding, OffATableTouchesItOnceAndThenLetsGo) {
    core::SceneObject& table = object("table", {0.0f, 0.5f, 0.0f});
    table.addComponent<physics::BoxCollider>(Vector3{2.0f, 1.0f, 2.0f});
    physics::Rigidbody& slider = box("slider", {0.3f, 1.25f, 0.2f}, {0.5f, 0.5f, 0.5f});
    auto& recorder = slider.sceneObject().addComponent<Recorder>();
    slider.setVelocity({4.0f, 0.0f, 0.0f});
    frames(10);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin table"}));
    EXPECT_GT(slider.position().x, 0.6f) << "slides";
    EXPECT_NEAR(slider.position().y, 1.25f, 0.01f) << "on the table";
    frames(40);
    EXPECT_LT(slider.position().y, 0.5f) << "fell off";
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin table", "end table"}));
}

// Lifted a little off the floor, less than the bounds' margin, a box makes no new points, and
// the floor's old ones must go once they are beyond the breaking distance: the contact ends.
TEST_F(BoxSliding, LiftedJustClearOfTheFloorLetsGo) {
    floor();
    physics::Rigidbody& lifted = box("lifted", {0.0f, 0.252f, 0.0f}, {0.5f, 0.5f, 0.5f});
    lifted.setUseGravity(false);
    auto& recorder = lifted.sceneObject().addComponent<Recorder>();
    frames(3);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin floor"}));
    lifted.transform().setPosition({0.0f, 0.275f, 0.0f});
    frames(3);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin floor", "end floor"}));
}

} // namespace
} // namespace engine::testing
