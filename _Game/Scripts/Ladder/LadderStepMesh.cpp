/*
 * Builds a ladder rung with end brackets and hidden spikes, plus three blend shapes that bend it,
 * swell it and push the spikes out. `create` and enabling an empty mesh both lead to one builder,
 * which works in radii while the stored field is a diameter. The builder notes the vertex ranges
 * of rung and spikes as it adds them, so that the deltas at the end reach those parts and leave
 * the brackets still.
 */
#include "_Game/Scripts/Ladder/LadderStepMesh.h"

#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshBuilder.h"

#include <array>
#include <cmath>

using engine::math::Matrix4x4;
using engine::math::Quaternion;
using engine::math::Vector3;
using engine::render::MeshBuilder;

CLIMB_REFLECT(LadderStepMesh) {
    type.base<engine::render::Mesh>()
        .field("length", &LadderStepMesh::length)
        .field("rungDiameter", &LadderStepMesh::rungDiameter)
        .field("segments", &LadderStepMesh::segments);
}

namespace {

// A rung along x with a bracket at each end and 20 spikes folded inside the rung; the spike
// tips come out along the blend shape kSpikesShape.
void buildLadderStep(MeshBuilder& b, float length, float radius, int segments) {
    // The order fixes the shape numbers, and kSpikesShape has to match the place of "Spikes".
    const int bend = b.addBlendShape("Bend");
    const int swell = b.addBlendShape("Swell");
    const int spikes = b.addBlendShape("Spikes");
    const float halfLength = length * 0.5f;

    const std::uint32_t rungStart = b.vertexCount();
    b.addCylinder(Matrix4x4::rotate(Quaternion::angleAxis(90.0f, Vector3::forward)), radius, length,
                  segments);
    const std::uint32_t rungEnd = b.vertexCount();
    for (const float side : {-1.0f, 1.0f}) {
        // Centred one radius beyond the rung's end and two radii wide, so the inner face sits
        // exactly at the end of the rung.
        b.addBox(Matrix4x4::translate({side * (halfLength + radius), 0, 0}),
                 {2.0f * radius, 4.0f * radius, 3.0f * radius});
    }

    const std::uint32_t spikesStart = b.vertexCount();
    // The base corners lie about 0.92 radius from the axis (0.8 and 0.45 at right angles), inside
    // the rung. A tip at full weight reaches 0.8 + 2.2 = 3 radii.
    const float baseDepth = 0.8f * radius; // base centre distance from the rung's axis
    const float baseHalf = 0.45f * radius; // half the base square's side
    const float tipLength = 2.2f * radius; // how far a tip comes out at full weight
    constexpr int kAlong = 5;
    constexpr int kAround = 4;
    for (int k = 0; k < kAlong; ++k) {
        // Five rows from -0.35 to 0.35 of the length, 0.175 apart.
        const float x = -0.35f * length + 0.7f * length * static_cast<float>(k) / (kAlong - 1);
        for (int j = 0; j < kAround; ++j) {
            const float angle = engine::math::kDeg2Rad * (45.0f + 90.0f * static_cast<float>(j));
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
                // Turns the normal away from the spike's centre line if the corner order gave an
                // inward one.
                if (Vector3::dot(faceNormal, (c0 + c1) * 0.5f - centre) < 0.0f) {
                    faceNormal = -faceNormal;
                }
                // Folded: the tip sits at the base centre and the face lies flat, facing out.
                const auto a = b.addVertex(c0, dir, {0, 0});
                const auto c = b.addVertex(c1, dir, {1, 0});
                // Every face has its own three vertices, so each can carry its own flat normal
                // once the spike is out.
                const auto t = b.addVertex(centre, dir, {0.5f, 1});
                b.addTriangle(a, c, t);
                // A delta is added to the folded normal `dir`, so full weight gives exactly
                // `faceNormal`.
                const Vector3 normalDelta = faceNormal - dir;
                b.setBlendDelta(spikes, a, {}, normalDelta);
                b.setBlendDelta(spikes, c, {}, normalDelta);
                b.setBlendDelta(spikes, t, tip - centre, normalDelta);
                // The end index is exclusive and the three vertices are consecutive. The whole
                // spike shifts by 0.3 radius, as much as the rung's surface swells, so the folded
                // base stays covered.
                b.addBlendDeltas(swell, a, t + 1,
                                 [&](const Vector3&) { return dir * 0.3f * radius; });
            }
        }
    }
    const std::uint32_t spikesEnd = b.vertexCount();

    // A parabola along x: 0.6 radius down in the middle, about 0.31 at the outermost spike rows (t
    // = 0.7) and 0 at the rung's ends, where the unbent brackets join. Spikes use the same curve
    // and so follow the rung.
    auto bendAt = [&](const Vector3& p) {
        const float t = p.x / halfLength;
        return Vector3{0, -0.6f * radius * (1.0f - t * t), 0};
    };
    b.addBlendDeltas(bend, rungStart, rungEnd, bendAt);
    b.addBlendDeltas(bend, spikesStart, spikesEnd, bendAt);
    b.addBlendDeltas(swell, rungStart, rungEnd, [&](const Vector3& p) {
        // Scales only y and z, so the radius grows to 1.3 times and the length stays.
        return Vector3{0, p.y, p.z} * 0.3f;
    });
}

} // namespace

LadderStepMesh& LadderStepMesh::create(float length, float rungRadius) {
    auto& mesh = engine::core::World::current().createDataAsset<LadderStepMesh>();
    mesh.setName("LadderStep");
    mesh.length = length;
    // Stored as a diameter and halved again in `rebuild`. It must be set before notifyLoaded, like
    // the length; `segments` keeps its default.
    mesh.rungDiameter = 2.0f * rungRadius;
    mesh.notifyLoaded(); // builds the geometry
    return mesh;
}

void LadderStepMesh::rebuild() {
    MeshBuilder b;
    buildLadderStep(b, length, 0.5f * rungDiameter, segments);
    b.build(*this);
}

void LadderStepMesh::onEnable() {
    // A mesh that already has vertices is left as it is, so changed fields show only after
    // `rebuild`.
    if (vertexCount() == 0) {
        rebuild();
    }
}
