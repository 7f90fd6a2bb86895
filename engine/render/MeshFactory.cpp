/*
 * Generates the geometry for a MeshShape and creates mesh assets that carry their own shape
 * description. The convenience methods turn radii and lengths into a size vector and pass it to
 * create, which stores the description on a new Mesh and then has it load. build goes from
 * description to geometry: it replaces values that are not positive with defaults, runs one
 * generator on a local MeshBuilder and writes the result out. Blend-shape indices follow the order
 * in which a generator adds them, so that order must match the constants in MeshFactory.
 */
#include "engine/render/MeshFactory.h"

#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/HumanoidRig.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

#include <array>
#include <cmath>

namespace engine::render {

using math::Matrix4x4;
using math::Quaternion;
using math::Vector3;

namespace {

// Negative values and NaN also fail the comparison and take the fallback, not just 0.
float pick(float value, float fallback) {
    return value > 0.0f ? value : fallback;
}

int pick(int value, int fallback) {
    return value > 0 ? value : fallback;
}

// With no default case, a compiler can warn about an unhandled enumerator; the final return covers
// values outside the enum.
const char* shapeName(MeshShape shape) {
    switch (shape) {
    case MeshShape::None:
        return "Mesh";
    case MeshShape::Box:
        return "Box";
    case MeshShape::Cylinder:
        return "Cylinder";
    case MeshShape::Sphere:
        return "Sphere";
    case MeshShape::Capsule:
        return "Capsule";
    case MeshShape::Quad:
        return "Quad";
    case MeshShape::Plane:
        return "Plane";
    case MeshShape::LadderStep:
        return "LadderStep";
    case MeshShape::Gate:
        return "Gate";
    case MeshShape::Humanoid:
        return "Humanoid";
    }
    return "Mesh";
}

void buildQuad(MeshBuilder& b, float width, float height) {
    const float w = width * 0.5f;
    const float h = height * 0.5f;
    const Vector3 n = Vector3::back;
    const auto bl = b.addVertex({-w, -h, 0}, n, {0, 0});
    const auto tl = b.addVertex({-w, h, 0}, n, {0, 1});
    const auto tr = b.addVertex({w, h, 0}, n, {1, 1});
    const auto br = b.addVertex({w, -h, 0}, n, {1, 0});
    b.addQuad(bl, tl, tr, br);
}

// Cells share their corner vertices, so 10 cells per side need 11 x 11 = 121. The cell at row 2,
// column 3 has a = 25 and uses vertices 25, 36, 37 and 26.
void buildPlane(MeshBuilder& b, float width, float depth, int cells) {
    const auto side = static_cast<std::uint32_t>(cells + 1);
    for (std::uint32_t row = 0; row < side; ++row) {
        for (std::uint32_t col = 0; col < side; ++col) {
            const float u = static_cast<float>(col) / static_cast<float>(cells);
            const float v = static_cast<float>(row) / static_cast<float>(cells);
            b.addVertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::up, {u, v});
        }
    }
    for (std::uint32_t row = 0; row + 1 < side; ++row) {
        for (std::uint32_t col = 0; col + 1 < side; ++col) {
            const std::uint32_t a = row * side + col;
            b.addQuad(a, a + side, a + side + 1, a + 1);
        }
    }
}

// A rung along x with a bracket at each end and 20 spikes folded inside the rung; the spike
// tips come out along the blend shape kStepSpikesShape.
void buildLadderStep(MeshBuilder& b, float length, float radius, int segments) {
    // The order fixes the indices 0, 1 and 2 that kStepBendShape, kStepSwellShape and
    // kStepSpikesShape name.
    const int bend = b.addBlendShape("Bend");
    const int swell = b.addBlendShape("Swell");
    const int spikes = b.addBlendShape("Spikes");
    const float halfLength = length * 0.5f;

    // The vertex count before and after a part marks its range, which the blend shapes below use
    // to pick their vertices.
    const std::uint32_t rungStart = b.vertexCount();
    // A cylinder is built along y; the quarter turn about z lays it along x.
    b.addCylinder(Matrix4x4::rotate(Quaternion::angleAxis(90.0f, Vector3::forward)), radius, length,
                  segments);
    const std::uint32_t rungEnd = b.vertexCount();
    for (const float side : {-1.0f, 1.0f}) {
        // Each bracket is 2 radii wide and centred one radius past the rung's end, so its inner
        // face touches that end. The brackets lie outside the recorded ranges and get no deltas.
        b.addBox(Matrix4x4::translate({side * (halfLength + radius), 0, 0}),
                 {2.0f * radius, 4.0f * radius, 3.0f * radius});
    }

    const std::uint32_t spikesStart = b.vertexCount();
    // A base corner lies about 0.92 radii from the axis (0.8 outward, 0.45 sideways), so the
    // folded spikes stay hidden in a rung of 12 segments. At full weight a tip reaches 0.8 + 2.2 =
    // 3 radii.
    const float baseDepth = 0.8f * radius; // base centre distance from the rung's axis
    const float baseHalf = 0.45f * radius; // half the base square's side
    const float tipLength = 2.2f * radius; // how far a tip comes out at full weight
    constexpr int kAlong = 5;
    constexpr int kAround = 4;
    for (int k = 0; k < kAlong; ++k) {
        // Five rows spread evenly over the middle 70% of the rung, from -0.35 to 0.35 of its
        // length.
        const float x = -0.35f * length + 0.7f * length * static_cast<float>(k) / (kAlong - 1);
        for (int j = 0; j < kAround; ++j) {
            // Spikes point along the diagonals between the y and z axes, at 45, 135, 225 and 315
            // degrees.
            const float angle = math::kDeg2Rad * (45.0f + 90.0f * static_cast<float>(j));
            const Vector3 dir{0, std::cos(angle), std::sin(angle)};
            const Vector3 e1 = Vector3::right;
            const Vector3 e2 = Vector3::cross(dir, e1).normalized();
            const Vector3 centre = Vector3{x, 0, 0} + dir * baseDepth;
            const std::array<Vector3, 4> corners{
                centre - e1 * baseHalf - e2 * baseHalf, centre + e1 * baseHalf - e2 * baseHalf,
                centre + e1 * baseHalf + e2 * baseHalf, centre - e1 * baseHalf + e2 * baseHalf};
            const Vector3 tip = centre + dir * tipLength;
            for (int f = 0; f < 4; ++f) {
                const Vector3& c0 = corners[static_cast<std::size_t>(f)];
                const Vector3& c1 = corners[static_cast<std::size_t>((f + 1) % 4)];
                Vector3 faceNormal = Vector3::cross(c1 - c0, tip - c0).normalized();
                // The cross product's sign depends on corner order, so the normal is turned to
                // point away from the spike's centre line.
                if (Vector3::dot(faceNormal, (c0 + c1) * 0.5f - centre) < 0.0f) {
                    faceNormal = -faceNormal;
                }
                // Folded: the tip sits at the base centre and the face lies flat, facing out.
                const auto a = b.addVertex(c0, dir, {0, 0});
                // Each side has three vertices of its own, since neighbouring sides need different
                // normals once the spike is out. The winding chosen against `dir` stays right
                // then, because the extended side still faces partly along `dir`.
                const auto c = b.addVertex(c1, dir, {1, 0});
                const auto t = b.addVertex(centre, dir, {0.5f, 1});
                b.addTriangle(a, c, t);
                // Added to the base normal `dir` at full weight, this gives exactly `faceNormal`.
                const Vector3 normalDelta = faceNormal - dir;
                b.setBlendDelta(spikes, a, {}, normalDelta);
                b.setBlendDelta(spikes, c, {}, normalDelta);
                b.setBlendDelta(spikes, t, tip - centre, normalDelta);
                // The three vertices were added in a row, so a to t + 1 covers just this side. The
                // shift of 0.3 radii equals how far the rung's surface swells, so the spike moves
                // out with it.
                b.addBlendDeltas(swell, a, t + 1,
                                 [&](const Vector3&) { return dir * 0.3f * radius; });
            }
        }
    }
    const std::uint32_t spikesEnd = b.vertexCount();

    // A parabola along x: the drop is 0.6 radii at the middle and 0 at the rung's ends. For the
    // outermost spikes t is ±0.7, giving 0.6 * (1 - 0.49) = 0.306 radii.
    auto bendAt = [&](const Vector3& p) {
        const float t = p.x / halfLength;
        return Vector3{0, -0.6f * radius * (1.0f - t * t), 0};
    };
    b.addBlendDeltas(bend, rungStart, rungEnd, bendAt);
    b.addBlendDeltas(bend, spikesStart, spikesEnd, bendAt);
    // Scales only the distance from the axis, by 30% at full weight; x stays put, so the length
    // does not change.
    b.addBlendDeltas(swell, rungStart, rungEnd, [&](const Vector3& p) {
        return Vector3{0, p.y, p.z} * 0.3f;
    });
}

// Two doors side by side closing a rectangular opening in a frame; blend shape 0 slides each
// door outward by its own width.
void buildGate(MeshBuilder& b, float width, float thickness, float depth) {
    // Being added first makes this index 0, the value of kGateOpenShape.
    const int open = b.addBlendShape("Open");
    const float frame = 0.075f * width;
    for (const float side : {-1.0f, 1.0f}) {
        const std::uint32_t first = b.vertexCount();
        // With width 2 the right-hand door covers x from 0 to 1, and its delta of +1 moves it to 1
        // to 2, clear of the opening. The range is taken per door, as each slides its own way.
        b.addBox(Matrix4x4::translate({side * width * 0.25f, 0, 0}),
                 {width * 0.5f, thickness, depth});
        b.addBlendDeltas(open, first, b.vertexCount(), [&](const Vector3&) {
            return Vector3{side * width * 0.5f, 0, 0};
        });
    }
    for (const float side : {-1.0f, 1.0f}) {
        // The bars at the x ends are longer by two frame widths and fill the corners, so the bars
        // along z need only span the opening. They are added after the door ranges and therefore
        // stay still.
        b.addBox(Matrix4x4::translate({side * (width + frame) * 0.5f, 0, 0}),
                 {frame, 1.5f * thickness, depth + 2.0f * frame});
        b.addBox(Matrix4x4::translate({0, 0, side * (depth + frame) * 0.5f}),
                 {width, 1.5f * thickness, frame});
    }
}

// Parts are only translated to their joints, in index order, which relies on HumanoidPart values
// running from 0 to kPartCount - 1.
void buildHumanoid(MeshBuilder& b, float height, int segments) {
    for (int i = 0; i < HumanoidRig::kPartCount; ++i) {
        const auto part = static_cast<HumanoidPart>(i);
        HumanoidRig::addPartGeometry(b, part,
                                     Matrix4x4::translate(HumanoidRig::jointPosition(part, height)),
                                     height, segments);
    }
}

} // namespace

// `out` is written only at the end, so if a generator throws, as for 1 or 2 segments on a round
// shape, the old geometry survives. MeshShape::None leaves the builder empty and so clears the
// mesh.
void MeshFactory::build(Mesh& out, MeshShape shape, const Vector3& size, int segments) {
    MeshBuilder b;
    switch (shape) {
    case MeshShape::None:
        break;
    case MeshShape::Box:
        b.addBox(Matrix4x4::identity, {pick(size.x, 1.0f), pick(size.y, 1.0f), pick(size.z, 1.0f)});
        break;
    case MeshShape::Cylinder:
        // The default applies to the diameter before it is halved: size.x = 0 gives a radius of
        // 0.5.
        b.addCylinder(Matrix4x4::identity, pick(size.x, 1.0f) * 0.5f, pick(size.y, 2.0f),
                      pick(segments, 24));
        break;
    case MeshShape::Sphere:
        b.addSphere(Matrix4x4::identity, pick(size.x, 1.0f) * 0.5f, pick(segments, 24));
        break;
    case MeshShape::Capsule:
        b.addCapsule(Matrix4x4::identity, pick(size.x, 1.0f) * 0.5f, pick(size.y, 2.0f),
                     pick(segments, 24));
        break;
    case MeshShape::Quad:
        buildQuad(b, pick(size.x, 1.0f), pick(size.y, 1.0f));
        break;
    case MeshShape::Plane:
        buildPlane(b, pick(size.x, 10.0f), pick(size.z, 10.0f), pick(segments, 10));
        break;
    case MeshShape::LadderStep:
        buildLadderStep(b, pick(size.x, 1.6f), pick(size.y, 0.12f) * 0.5f, pick(segments, 12));
        break;
    case MeshShape::Gate:
        buildGate(b, pick(size.x, 2.0f), pick(size.y, 0.1f), pick(size.z, 1.2f));
        break;
    case MeshShape::Humanoid:
        buildHumanoid(b, pick(size.y, 1.8f), pick(segments, 12));
        break;
    }
    b.build(out);
}

// The description must be complete before notifyLoaded, which reads it. Size and segments are
// stored as given, zeros included, so the defaults are filled in by build.
Mesh& MeshFactory::create(MeshShape shape, const Vector3& size, int segments) {
    Mesh& mesh = core::World::current().createDataAsset<Mesh>();
    mesh.setName(shapeName(shape));
    mesh.shape = shape;
    mesh.shapeSize = size;
    mesh.shapeSegments = segments;
    mesh.notifyLoaded(); // builds the geometry from the description
    return mesh;
}

// A zero edge does not give a flat box: build replaces it with 1.
Mesh& MeshFactory::box(const Vector3& size) {
    return create(MeshShape::Box, size);
}

Mesh& MeshFactory::cylinder(float radius, float height, int segments) {
    return create(MeshShape::Cylinder, {2.0f * radius, height, 0}, segments);
}

Mesh& MeshFactory::sphere(float radius, int segments) {
    return create(MeshShape::Sphere, {2.0f * radius, 0, 0}, segments);
}

// `height` is the full height, caps included, so it should be at least twice the radius to be met
// exactly.
Mesh& MeshFactory::capsule(float radius, float height, int segments) {
    return create(MeshShape::Capsule, {2.0f * radius, height, 0}, segments);
}

Mesh& MeshFactory::quad(float width, float height) {
    return create(MeshShape::Quad, {width, height, 0});
}

// The cell count travels in the segments field; 0 cells falls back to 10.
Mesh& MeshFactory::plane(float width, float depth, int cells) {
    return create(MeshShape::Plane, {width, 0, depth}, cells);
}

// No segment count is passed, so the stored 0 makes build use 12 around the rung.
Mesh& MeshFactory::ladderStep(float length, float rungRadius) {
    return create(MeshShape::LadderStep, {length, 2.0f * rungRadius, 0});
}

// The thickness is left at 0 and becomes 0.1 in build.
Mesh& MeshFactory::gate(float width, float depth) {
    return create(MeshShape::Gate, {width, 0, depth});
}

// Only the height is read for this shape; the zeros in x and z have no effect.
Mesh& MeshFactory::humanoid(float height) {
    return create(MeshShape::Humanoid, {0, height, 0});
}

} // namespace engine::render
