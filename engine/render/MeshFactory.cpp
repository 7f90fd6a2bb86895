/*
 * Turns a shape description (kind, size, segments) into mesh geometry. build() replaces missing
 * values with defaults, collects triangles in a local MeshBuilder and writes them into the target
 * mesh. create() instead stores the description on a new asset and lets its load step call back
 * into build() through Mesh::rebuild(), so new and loaded meshes take the same path. The named
 * helpers only translate their arguments into the description's terms.
 */
#include "engine/render/MeshFactory.h"

#include "engine/core/World.h"
#include "engine/render/HumanoidRig.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace engine::render {

using math::Matrix4x4;
using math::Vector3;

namespace {

// Negative values take the fallback as well as zero, and so does NaN, since it fails the
// comparison.
float pick(float value, float fallback) {
    return value > 0.0f ? value : fallback;
}

int pick(int value, int fallback) {
    return value > 0 ? value : fallback;
}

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
    case MeshShape::Humanoid:
        return "Humanoid";
    }
    // Reached only by a value that matches no enumerator.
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

// Needs at least one cell, since cells is a divisor below; build() ensures this through pick().
// Neighbouring cells share vertices: 10 cells per side give 11 x 11 = 121 vertices and 100 quads.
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
            // Vertices are stored row by row, so adding side moves one row towards +z. With side
            // 11, row 2 and column 3 give a = 25 and the corners 25, 36, 37 and 26.
            const std::uint32_t a = row * side + col;
            b.addQuad(a, a + side, a + side + 1, a + 1);
        }
    }
}

void buildHumanoid(MeshBuilder& b, float height, int segments) {
    for (int i = 0; i < HumanoidRig::kPartCount; ++i) {
        // The cast relies on the HumanoidPart enumerators running from 0 to kPartCount - 1 without
        // gaps.
        const auto part = static_cast<HumanoidPart>(i);
        // Part geometry is relative to its joint, so it is moved to the joint's position above the
        // feet. All parts end up in one mesh.
        HumanoidRig::addPartGeometry(b, part,
                                     Matrix4x4::translate(HumanoidRig::jointPosition(part, height)),
                                     height, segments);
    }
}

} // namespace

void MeshFactory::build(Mesh& out, MeshShape shape, const Vector3& size, int segments) {
    MeshBuilder b;
    switch (shape) {
    case MeshShape::None:
        // The builder stays empty, and the final b.build(out) then leaves the target without
        // geometry.
        break;
    case MeshShape::Box:
        b.addBox(Matrix4x4::identity, {pick(size.x, 1.0f), pick(size.y, 1.0f), pick(size.z, 1.0f)});
        break;
    case MeshShape::Cylinder:
        // The default applies to the diameter before it is halved, so a size.x of 0 gives radius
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
    case MeshShape::Humanoid:
        buildHumanoid(b, pick(size.y, 1.8f), pick(segments, 12));
        break;
    }
    b.build(out);
}

Mesh& MeshFactory::create(MeshShape shape, const Vector3& size, int segments) {
    Mesh& mesh = core::World::current().createDataAsset<Mesh>();
    mesh.setName(shapeName(shape));
    // The description has to be complete before notifyLoaded(), because the build reads these
    // fields. They keep the values as passed, zeros included; defaults are filled in at each
    // build.
    mesh.shape = shape;
    mesh.shapeSize = size;
    mesh.shapeSegments = segments;
    mesh.notifyLoaded(); // builds the geometry from the description
    return mesh;
}

Mesh& MeshFactory::box(const Vector3& size) {
    return create(MeshShape::Box, size);
}

// The description holds a diameter, which build() halves again: radius 0.5 is stored as 1. A
// radius of 0 therefore gives the default size, not an empty shape.
Mesh& MeshFactory::cylinder(float radius, float height, int segments) {
    return create(MeshShape::Cylinder, {2.0f * radius, height, 0}, segments);
}

Mesh& MeshFactory::sphere(float radius, int segments) {
    return create(MeshShape::Sphere, {2.0f * radius, 0, 0}, segments);
}

Mesh& MeshFactory::capsule(float radius, float height, int segments) {
    return create(MeshShape::Capsule, {2.0f * radius, height, 0}, segments);
}

Mesh& MeshFactory::quad(float width, float height) {
    return create(MeshShape::Quad, {width, height, 0});
}

Mesh& MeshFactory::plane(float width, float depth, int cells) {
    return create(MeshShape::Plane, {width, 0, depth}, cells);
}

// Segments are left at 0, which build() turns into 12.
Mesh& MeshFactory::humanoid(float height) {
    return create(MeshShape::Humanoid, {0, height, 0});
}

} // namespace engine::render
