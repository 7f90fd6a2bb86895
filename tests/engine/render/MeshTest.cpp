/*
 * Verifies the meshes that MeshFactory generates, the rules Mesh enforces on its own data, and the
 * baking done by SkinnedMeshRenderer. A parameterized suite builds each listed shape, runs the
 * shared well-formedness checks and compares exact counts, adding a closed-surface test for convex
 * shapes. The Mesh tests damage a valid box or assemble tiny meshes by hand so that results can be
 * worked out on paper. The skinned tests need a world and therefore use the render fixture,
 * relying on version numbers to detect a rebuild.
 */
#include "engine/render/Mesh.h"

#include "BlendShapeBox.h"
#include "MeshChecks.h"
#include "RenderFixture.h"
#include "engine/log/LogCapture.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace engine::render {
namespace {

using math::Vector3;

// With size and segments left out, the factory chooses the proportions: the default shapes still
// pass the triangle area check, so a zero size is not taken literally.
std::unique_ptr<Mesh> built(MeshShape shape, const Vector3& size = {}, int segments = 0) {
    auto mesh = std::make_unique<Mesh>();
    MeshFactory::build(*mesh, shape, size, segments);
    return mesh;
}

// Every directed edge between welded positions is used once and its reverse once: the surface
// is closed and all its triangles are wound the same way.
bool isClosedAndConsistentlyWound(const Mesh& mesh) {
    // Vertices that share a corner but differ in normal or UV must count as one point. Rounding to
    // 1/10000 does this and absorbs float noise: 0.5 and 0.50001 both give 5000. A box's 24
    // vertices weld to 8 points.
    std::map<std::tuple<long, long, long>, int> weld;
    std::vector<int> id;
    for (const Vector3& p : mesh.positions()) {
        const auto key = std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                                         std::lround(p.z * 1e4f));
        // The size is read before the insertion, so a new position gets the next free id, 0, 1, 2
        // and so on. For a known position emplace changes nothing and returns the existing entry
        // with its old id.
        id.push_back(weld.emplace(key, static_cast<int>(weld.size())).first->second);
    }
    std::map<std::pair<int, int>, int> edges;
    const auto indices = mesh.indices();
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const int a = id[indices[t + k]];
            // The modulo closes the triangle, giving the edges 0-1, 1-2 and 2-0 in winding order.
            const int b = id[indices[t + (k + 1) % 3]];
            // Corners welded to one id form an edge of no length that would be its own reverse, so
            // it is not counted.
            if (a != b) {
                ++edges[{a, b}];
            }
        }
    }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        // A count of 2 means two triangles run along the edge in the same direction, so one is
        // flipped or too many meet there. A missing reverse means an open border, such as the rim
        // of a quad.
        if (count != 1 || reverse == edges.end() || reverse->second != 1) {
            return false;
        }
    }
    return true;
}

struct ShapeCase {
    MeshShape shape;
    int vertices;
    int triangles;
    int blendShapes;
    // Needs the origin inside the shape, which rules out the humanoid: it stands on y = 0 and is
    // made of separate parts.
    bool closedConvex; // closed surface with outward normals around the origin
};

const char* nameOf(MeshShape shape) {
    static const char* names[] = {"None",    "Box",  "Cylinder", "Sphere",
                                  "Capsule", "Quad", "Plane",    "Humanoid"};
    // The enumerator's number is the index, so the names must stay in the order of MeshShape, and
    // a new shape needs an entry here or the read runs past the end.
    return names[static_cast<int>(shape)];
}

// GoogleTest builds the test name from this, so names must be unique within the suite: listing a
// shape twice would clash.
std::string shapeCaseName(const ::testing::TestParamInfo<ShapeCase>& param) {
    return nameOf(param.param.shape);
}

// GoogleTest finds this overload through the argument's namespace and prints the shape's name in
// place of raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << nameOf(c.shape);
}

class ProceduralMeshTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ProceduralMeshTest, IsConsistent) {
    const ShapeCase& c = GetParam();
    const auto owned = built(c.shape);
    const Mesh& mesh = *owned;
    // A fatal assertion in there leaves only that helper, so the counts below are still compared.
    testing::expectWellFormed(mesh);
    EXPECT_EQ(mesh.vertexCount(), c.vertices);
    EXPECT_EQ(mesh.triangleCount(), c.triangles);
    EXPECT_EQ(mesh.blendShapeCount(), c.blendShapes);
    const auto positions = mesh.positions();
    const auto normals = mesh.normals();
    if (c.closedConvex) {
        EXPECT_TRUE(isClosedAndConsistentlyWound(mesh));
        for (std::size_t v = 0; v < positions.size(); ++v) {
            // From an origin inside a convex shape, each position points outward, so a positive
            // product means the normal does too.
            ASSERT_GT(Vector3::dot(normals[v], positions[v]), 0.0f) << "vertex " << v;
        }
    }
}

TEST_P(ProceduralMeshTest, IsDeterministic) {
    const auto meshA = built(GetParam().shape);
    const auto meshB = built(GetParam().shape);
    const Mesh& a = *meshA;
    const Mesh& b = *meshB;
    // The comparison is exact, with no tolerance, and passing both end iterators makes a
    // difference in length fail as well.
    EXPECT_TRUE(std::equal(a.positions().begin(), a.positions().end(), b.positions().begin(),
                           b.positions().end()));
    EXPECT_TRUE(
        std::equal(a.normals().begin(), a.normals().end(), b.normals().begin(), b.normals().end()));
    EXPECT_TRUE(
        std::equal(a.indices().begin(), a.indices().end(), b.indices().begin(), b.indices().end()));
}

// The counts follow from the layout. A box has 6 faces of 4 vertices and 2 triangles. The plane is
// an 11 x 11 grid, so 121 vertices and 10 x 10 x 2 = 200 triangles. The sphere has 2 x 24 + 10 x
// 48 = 528 triangles, the capsule 2 x 24 + 11 x 48 = 576. Changing the factory's default segments
// changes these numbers.
INSTANTIATE_TEST_SUITE_P(Shapes, ProceduralMeshTest,
                         ::testing::Values(ShapeCase{MeshShape::Box, 24, 12, 0, true},
                                           ShapeCase{MeshShape::Quad, 4, 2, 0, false},
                                           ShapeCase{MeshShape::Plane, 121, 200, 0, false},
                                           // side 2 x 25 + caps 2 x (1 + 24); side 48 + caps 48
                                           ShapeCase{MeshShape::Cylinder, 100, 96, 0, true},
                                           // 13 rings x 25; two pole fans of 24 + 10 bands of 48
                                           ShapeCase{MeshShape::Sphere, 325, 528, 0, true},
                                           // 14 rings x 25; two pole fans + 11 bands
                                           ShapeCase{MeshShape::Capsule, 350, 576, 0, true},
                                           // two boxes, a 7 x 13 sphere, four 8 x 13 capsules
                                           ShapeCase{MeshShape::Humanoid, 48 + 91 + 4 * 104,
                                                     24 + 120 + 4 * 144, 0, false}),
                         shapeCaseName);

TEST(MeshFactoryTest, SizesAndSegmentsScaleTheShapes) {
    const auto boxMesh = built(MeshShape::Box, {2, 4, 6});
    EXPECT_TRUE(math::approximatelyEqual(boxMesh->bounds().size(), {2, 4, 6}));
    EXPECT_TRUE(math::approximatelyEqual(boxMesh->bounds().center, Vector3::zero));
    const auto capsuleMesh = built(MeshShape::Capsule, {1, 3, 0}, 8);
    // The depth was given as 0, yet the capsule comes out round, as deep as it is wide.
    EXPECT_TRUE(math::approximatelyEqual(capsuleMesh->bounds().size(), {1, 3, 1}, 1e-4f));
    const auto cylinderMesh = built(MeshShape::Cylinder, {0, 0, 0}, 6);
    // Six segments give 7 vertices per side ring, the seam being doubled, and 1 + 6 per cap: 28 in
    // all.
    EXPECT_EQ(cylinderMesh->vertexCount(), 2 * 7 + 2 * 7);
    const auto quadMesh = built(MeshShape::Quad, {3, 2, 0});
    EXPECT_TRUE(math::approximatelyEqual(quadMesh->bounds().size(), {3, 2, 0}));
    EXPECT_EQ(quadMesh->normals()[0], Vector3::back);
    const auto humanoidMesh = built(MeshShape::Humanoid, {0, 1.8f, 0});
    EXPECT_NEAR(humanoidMesh->bounds().max().y, 1.79f, 0.02f);
    EXPECT_NEAR(humanoidMesh->bounds().min().y, 0.0f, 0.02f);
}

TEST(MeshTest, ValidateNamesWhatIsWrong) {
    struct Case {
        const char* what;
        void (*spoil)(Mesh&);
        const char* message;
    };
    // Each row breaks one rule of a box with 36 indices and 24 vertices. One more index makes 37,
    // which 3 does not divide; a sub-mesh grown by 3 covers 39 of 36.
    const Case cases[] = {
        {"index out of range", [](Mesh& m) { m.editIndices()[4] = 9999; }, "out of range"},
        {"partial triangle", [](Mesh& m) { m.editIndices().push_back(0); }, "whole number"},
        {"normals missing", [](Mesh& m) { m.editNormals().pop_back(); }, "normals"},
        {"sub-mesh too long", [](Mesh& m) { m.editSubMeshes()[0].indexCount += 3; }, "sub-mesh"},
        {"short blend shape", [](Mesh& m) { m.editBlendShapes()[0].deltaPositions.pop_back(); },
         "blend shape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto mesh = std::make_unique<Mesh>();
        // Built afresh for each row so that damage does not add up; one blend shape is needed
        // because the last row edits shape 0.
        testing::buildBlendShapeBox(*mesh, 1);
        c.spoil(*mesh);
        EXPECT_NE(mesh->validate().find(c.message), std::string::npos) << mesh->validate();
    }
}

TEST(MeshTest, RecalculatedNormalsFaceTheClockwiseSide) {
    Mesh mesh;
    mesh.setPositions({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});
    mesh.setIndices({0, 1, 2});
    mesh.recalculateNormals();
    // From the first corner the edges are (0, 2, 0) and (2, 2, 0); their cross product is (0, 0,
    // -4), which has the direction of back.
    EXPECT_TRUE(math::approximatelyEqual(mesh.normals()[1], Vector3::back));
    EXPECT_TRUE(mesh.validate().empty());
}

TEST(MeshTest, BlendShapeBoundsCoverFullWeights) {
    Mesh mesh;
    mesh.setPositions({{0, 0, 0}, {1, 0, 0}});
    mesh.addBlendShape("Up", {{0, 0, 0}, {0, 3, 0}});
    // The plain bounds ignore blend shapes; only blendShapeBounds() includes the second vertex
    // raised from 0 to 3.
    EXPECT_EQ(mesh.bounds().max().y, 0.0f);
    EXPECT_EQ(mesh.blendShapeBounds().max().y, 3.0f);
    EXPECT_EQ(mesh.blendShapeIndex("Up"), 0);
    EXPECT_EQ(mesh.blendShapeIndex("Down"), -1);
}

class SkinnedMeshTest : public testing::RenderFixture {
protected:
    SkinnedMeshRenderer& makeSkinned(Mesh& mesh) {
        return core::SceneObject::create("skinned").addComponent<SkinnedMeshRenderer>(&mesh);
    }
};

TEST_F(SkinnedMeshTest, BakedMeshIsRebakedOnlyAfterAChange) {
    SkinnedMeshRenderer& renderer = makeSkinned(testing::blendShapeBox(3));
    const Mesh& first = renderer.bakedMesh();
    // Stored as a number because the baked mesh is updated in place, so first would show the new
    // version too.
    const std::uint32_t version = first.version();
    EXPECT_EQ(renderer.bakedMesh().version(), version);
    renderer.setBlendShapeWeight(2, 50);
    EXPECT_GT(renderer.bakedMesh().version(), version);
    // The address stays the same across a rebake, so callers may hold on to the reference.
    EXPECT_EQ(&renderer.bakedMesh(), &first);
}

TEST_F(SkinnedMeshTest, OutOfRangeIndicesWarnOnceAndAreIgnored) {
    // Must exist before the calls below, or their warning would go uncounted.
    log::ScopedLogCapture capture;
    SkinnedMeshRenderer& renderer = makeSkinned(testing::blendShapeBox(1));
    renderer.setBlendShapeWeight(2, 10);
    renderer.setBlendShapeWeight(-1, 10);
    // With one shape only index 0 is valid. Two writes and this read all miss, yet together they
    // log a single warning, and the read gives 0.
    EXPECT_EQ(renderer.blendShapeWeight(5), 0.0f);
    EXPECT_EQ(capture.count(log::Severity::Warning), 1u);
    EXPECT_EQ(renderer.blendShapeWeights().size(), 1u);
    EXPECT_EQ(renderer.blendShapeWeights()[0], 0.0f);
}

TEST_F(SkinnedMeshTest, ShapeDescriptionBuildsTheMeshWhenLoaded) {
    Mesh& mesh = world().createDataAsset<Mesh>();
    mesh.shape = MeshShape::Box;
    mesh.shapeSize = {2, 2, 2};
    // Setting the fields builds nothing by itself; this call turns the description into vertices,
    // and later edits of the fields need rebuild().
    mesh.notifyLoaded();
    EXPECT_EQ(mesh.vertexCount(), 24);
    EXPECT_TRUE(math::approximatelyEqual(mesh.bounds().size(), {2, 2, 2}));
    const std::uint32_t version = mesh.version();
    mesh.shapeSize = {1, 1, 1};
    mesh.rebuild();
    EXPECT_GT(mesh.version(), version);
    EXPECT_TRUE(math::approximatelyEqual(mesh.bounds().size(), {1, 1, 1}));
}

} // namespace
} // namespace engine::render
