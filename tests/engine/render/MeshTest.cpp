/*
 * Checks the generated meshes and the blend-shape baking that works on them. The first half builds
 * shapes with built(), outside any world, and measures the geometry: counts, winding, normals,
 * texture coordinates and closedness. The second half needs a running engine, so SkinnedMeshTest
 * puts a mesh on a renderer, sets weights as percentages and reads the result back through
 * bakeMesh() or bakedMesh(). Several tests rest on one rule: a triangle faces the side from which
 * its corners run clockwise.
 */
#include "engine/render/Mesh.h"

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

std::unique_ptr<Mesh> built(MeshShape shape, const Vector3& size = {}, int segments = 0) {
    auto mesh = std::make_unique<Mesh>();
    MeshFactory::build(*mesh, shape, size, segments);
    return mesh;
}

float triangleArea(const Mesh& mesh, int t) {
    const auto p = mesh.positions();
    const auto i = mesh.indices();
    const Vector3& a = p[i[3 * t]];
    return 0.5f * Vector3::cross(p[i[3 * t + 1]] - a, p[i[3 * t + 2]] - a).magnitude();
}

// Every directed edge between welded positions is used once and its reverse once: the surface
// is closed and all its triangles are wound the same way.
bool isClosedAndConsistentlyWound(const Mesh& mesh) {
    // Vertices that share a place but differ in normal or texture coordinates, such as the corners
    // of a box, must count as one point here, or the faces would look like islands with open
    // borders. Rounding to steps of 0.0001 gives them one key: 0.5 and 0.50001 both become 5000.
    std::map<std::tuple<long, long, long>, int> weld;
    std::vector<int> id;
    for (const Vector3& p : mesh.positions()) {
        const auto key = std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                                         std::lround(p.z * 1e4f));
        id.push_back(weld.emplace(key, static_cast<int>(weld.size())).first->second);
    }
    std::map<std::pair<int, int>, int> edges;
    const auto indices = mesh.indices();
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const int a = id[indices[t + k]];
            const int b = id[indices[t + (k + 1) % 3]];
            // An edge whose ends weld to one point would be its own reverse, and several of them
            // at that point would fail the count, so it is left out.
            if (a != b) {
                ++edges[{a, b}];
            }
        }
    }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        // A missing reverse means an open border. A count of two means that two triangles run
        // along the edge in the same direction, so one may be flipped.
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
    bool closedConvex; // closed surface with outward normals around the origin
};

// The enum value is the index, so the names must stay in the order of the MeshShape enumerators,
// without gaps.
const char* nameOf(MeshShape shape) {
    static const char* names[] = {"None", "Box",   "Cylinder",   "Sphere", "Capsule",
                                  "Quad", "Plane", "LadderStep", "Gate",   "Humanoid"};
    return names[static_cast<int>(shape)];
}

std::string shapeCaseName(const ::testing::TestParamInfo<ShapeCase>& param) {
    return nameOf(param.param.shape);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase; without it, failures would print raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << nameOf(c.shape);
}

class ProceduralMeshTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ProceduralMeshTest, IsConsistent) {
    const ShapeCase& c = GetParam();
    const auto owned = built(c.shape);
    const Mesh& mesh = *owned;
    EXPECT_EQ(mesh.validate(), "");
    EXPECT_EQ(mesh.vertexCount(), c.vertices);
    EXPECT_EQ(mesh.triangleCount(), c.triangles);
    EXPECT_EQ(mesh.blendShapeCount(), c.blendShapes);
    ASSERT_EQ(mesh.subMeshCount(), 1);
    EXPECT_EQ(mesh.subMeshes()[0].indexCount, static_cast<std::uint32_t>(mesh.indexCount()));
    ASSERT_EQ(mesh.normals().size(), mesh.positions().size());
    ASSERT_EQ(mesh.uvs().size(), mesh.positions().size());

    const auto positions = mesh.positions();
    const auto normals = mesh.normals();
    const auto indices = mesh.indices();
    for (const Vector3& n : normals) {
        ASSERT_NEAR(n.magnitude(), 1.0f, 1e-4f);
    }
    for (int t = 0; t < mesh.triangleCount(); ++t) {
        ASSERT_GT(triangleArea(mesh, t), 1e-7f) << "triangle " << t;
        // Clockwise seen from the side the normals point to.
        const Vector3& a = positions[indices[3 * t]];
        const Vector3 face =
            Vector3::cross(positions[indices[3 * t + 1]] - a, positions[indices[3 * t + 2]] - a);
        // Left unnormalised because just the sign of the dot product counts. On a smooth shape no
        // single corner normal need match the flat face, so the three are added.
        const Vector3 facing =
            normals[indices[3 * t]] + normals[indices[3 * t + 1]] + normals[indices[3 * t + 2]];
        ASSERT_GT(Vector3::dot(face, facing), 0.0f) << "triangle " << t;
    }
    for (const math::Vector2& uv : mesh.uvs()) {
        ASSERT_GE(uv.x, 0.0f);
        ASSERT_LE(uv.x, 1.0f);
        ASSERT_GE(uv.y, 0.0f);
        ASSERT_LE(uv.y, 1.0f);
    }
    for (const Vector3& p : positions) {
        ASSERT_TRUE(mesh.bounds().contains(p));
    }
    if (c.closedConvex) {
        EXPECT_TRUE(isClosedAndConsistentlyWound(mesh));
        // With the origin inside a convex shape, an outward normal points the same way as its
        // vertex position. For a cylinder's top cap the product is half the height.
        for (std::size_t v = 0; v < positions.size(); ++v) {
            ASSERT_GT(Vector3::dot(normals[v], positions[v]), 0.0f) << "vertex " << v;
        }
    }
}

TEST_P(ProceduralMeshTest, IsDeterministic) {
    const auto meshA = built(GetParam().shape);
    const auto meshB = built(GetParam().shape);
    const Mesh& a = *meshA;
    const Mesh& b = *meshB;
    // The four-iterator form also fails on different lengths. Floats are compared without
    // tolerance, since two builds must give equal values.
    EXPECT_TRUE(std::equal(a.positions().begin(), a.positions().end(), b.positions().begin(),
                           b.positions().end()));
    EXPECT_TRUE(
        std::equal(a.normals().begin(), a.normals().end(), b.normals().begin(), b.normals().end()));
    EXPECT_TRUE(
        std::equal(a.indices().begin(), a.indices().end(), b.indices().begin(), b.indices().end()));
}

// The counts follow from the construction. A box has 6 faces x 4 corners = 24 vertices, as faces
// with different normals share none. The plane is a grid of 11 x 11 = 121 points and 10 x 10 cells
// of 2 triangles. In the humanoid, the sphere has two fans of 12 and 4 bands of 24 = 120
// triangles, and a capsule 24 + 5 x 24 = 144. Flat shapes and those built from several parts are
// marked false, because the closed and outward checks do not fit them.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ProceduralMeshTest,
    ::testing::Values(ShapeCase{MeshShape::Box, 24, 12, 0, true},
                      ShapeCase{MeshShape::Quad, 4, 2, 0, false},
                      ShapeCase{MeshShape::Plane, 121, 200, 0, false},
                      // side 2 x 25 + caps 2 x (1 + 24); side 48 + caps 48
                      ShapeCase{MeshShape::Cylinder, 100, 96, 0, true},
                      // 13 rings x 25; two pole fans of 24 + 10 bands of 48
                      ShapeCase{MeshShape::Sphere, 325, 528, 0, true},
                      // 14 rings x 25; two pole fans + 11 bands
                      ShapeCase{MeshShape::Capsule, 350, 576, 0, true},
                      // rung 2 x 13 + 2 x 13, two boxes of 24, 20 spikes of 4 faces
                      ShapeCase{MeshShape::LadderStep, 52 + 48 + 240, 48 + 24 + 80, 3, false},
                      // two doors and four frame bars
                      ShapeCase{MeshShape::Gate, 144, 72, 1, false},
                      // two boxes, a 7 x 13 sphere, four 8 x 13 capsules
                      ShapeCase{MeshShape::Humanoid, 48 + 91 + 4 * 104, 24 + 120 + 4 * 144, 0,
                                false}),
    shapeCaseName);

TEST(MeshFactoryTest, SizesAndSegmentsScaleTheShapes) {
    const auto boxMesh = built(MeshShape::Box, {2, 4, 6});
    EXPECT_TRUE(math::approximatelyEqual(boxMesh->bounds().size(), {2, 4, 6}));
    EXPECT_TRUE(math::approximatelyEqual(boxMesh->bounds().center, Vector3::zero));
    const auto capsuleMesh = built(MeshShape::Capsule, {1, 3, 0}, 8);
    EXPECT_TRUE(math::approximatelyEqual(capsuleMesh->bounds().size(), {1, 3, 1}, 1e-4f));
    // Six segments give side rings of 7 vertices, the last at the place of the first, and caps of
    // a centre plus 6: 14 + 14 = 28.
    const auto cylinderMesh = built(MeshShape::Cylinder, {0, 0, 0}, 6);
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
        // A fresh mesh for each row keeps one damage from hiding the next. The gate has a blend
        // shape, which the last row needs, and 72 x 3 = 216 indices: one more breaks the last
        // triangle, and a sub-mesh of 219 runs past the end.
        const auto mesh = built(MeshShape::Gate);
        c.spoil(*mesh);
        EXPECT_NE(mesh->validate().find(c.message), std::string::npos) << mesh->validate();
    }
}

TEST(MeshTest, RecalculatedNormalsFaceTheClockwiseSide) {
    Mesh mesh;
    // From the first corner the edges are (0, 2, 0) and (2, 2, 0). Their cross product is (0, 0,
    // -4), so the normal points to -z.
    mesh.setPositions({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});
    mesh.setIndices({0, 1, 2});
    mesh.recalculateNormals();
    EXPECT_TRUE(math::approximatelyEqual(mesh.normals()[1], Vector3::back));
    EXPECT_TRUE(mesh.validate().empty());
}

TEST(MeshTest, BlendShapeBoundsCoverFullWeights) {
    Mesh mesh;
    // At full weight the second vertex rises from (1, 0, 0) to (1, 3, 0); bounds() leaves that out
    // and blendShapeBounds() includes it.
    mesh.setPositions({{0, 0, 0}, {1, 0, 0}});
    mesh.addBlendShape("Up", {{0, 0, 0}, {0, 3, 0}});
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

// Largest distance from the rung's axis among vertices of the rung's middle part (away from
// the end brackets).
float spikeReach(const Mesh& mesh, float length) {
    float reach = 0.0f;
    for (const Vector3& p : mesh.positions()) {
        // The rung's own end rings lie beyond this limit too. If they counted, the result could
        // not drop below one radius and the folded case would fail.
        if (std::fabs(p.x) < 0.45f * length) {
            reach = std::max(reach, std::sqrt(p.y * p.y + p.z * p.z));
        }
    }
    return reach;
}

TEST_F(SkinnedMeshTest, StepSpikesComeOutWithBlendShapeTwo) {
    Mesh& step = MeshFactory::ladderStep(1.6f, 0.06f);
    EXPECT_EQ(step.blendShape(MeshFactory::kStepSpikesShape).name, "Spikes");
    SkinnedMeshRenderer& renderer = makeSkinned(step);
    ASSERT_EQ(renderer.blendShapeCount(), 3);

    struct Case {
        float weight;
        float reach; // in rung radii: folded spikes reach their base corners, tips come out
                     // to 0.8 + 2.2 * weight / 100
    };
    // With a radius of 0.06 the reaches are about 0.055, 0.114 and 0.18. The folded value is the
    // distance to a base corner, the root of 0.64 + 0.2025 = 0.918 radii, because the tip at 0.8
    // lies nearer to the axis.
    const Case cases[] = {{0, std::sqrt(0.8f * 0.8f + 0.45f * 0.45f)}, {50, 1.9f}, {100, 3.0f}};
    // Refilled in each round, so after the loop it holds the last row. The tilt check needs that
    // row to be weight 100.
    Mesh baked;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        renderer.setBlendShapeWeight(MeshFactory::kStepSpikesShape, c.weight);
        EXPECT_EQ(renderer.blendShapeWeight(MeshFactory::kStepSpikesShape), c.weight);
        renderer.bakeMesh(baked);
        EXPECT_EQ(baked.validate(), "");
        EXPECT_EQ(baked.blendShapeCount(), 0);
        EXPECT_NEAR(spikeReach(baked, 1.6f), c.reach * 0.06f, 1e-4f);
        const BlendShape& spikes = step.blendShape(MeshFactory::kStepSpikesShape);
        for (int v = 0; v < step.vertexCount(); ++v) {
            // Weights are percentages: at 50 a vertex moves by half its delta.
            const Vector3 expected =
                step.positions()[v] + spikes.deltaPositions[v] * (c.weight / 100);
            ASSERT_TRUE(math::approximatelyEqual(baked.positions()[v], expected));
            ASSERT_NEAR(baked.normals()[v].magnitude(), 1.0f, 1e-4f);
        }
        EXPECT_TRUE(step.blendShapeBounds().contains(baked.bounds().max()));
    }
    // At full weight the spike faces turn away from the straight-out direction.
    int tilted = 0;
    for (int v = 0; v < step.vertexCount(); ++v) {
        tilted += std::fabs(baked.normals()[v].x) > 0.3f ? 1 : 0;
    }
    EXPECT_GT(tilted, 0);
}

TEST_F(SkinnedMeshTest, GateDoorsSlideOpenWithBlendShapeZero) {
    Mesh& gate = MeshFactory::gate(2.0f, 1.2f);
    SkinnedMeshRenderer& renderer = makeSkinned(gate);
    // Distance from the centre line to the nearest door edge inside the opening.
    auto innerEdge = [&](float weight) {
        renderer.setBlendShapeWeight(MeshFactory::kGateOpenShape, weight);
        float nearest = 100.0f;
        for (const Vector3& p : renderer.bakedMesh().positions()) {
            // Half of the gate's 1.2 is 0.6; the extra 0.01 keeps rounding from excluding vertices
            // on the edge.
            if (std::fabs(p.z) <= 0.61f) {
                nearest = std::min(nearest, std::fabs(p.x));
            }
        }
        return nearest;
    };
    EXPECT_NEAR(innerEdge(0), 0.0f, 1e-5f);   // closed: the doors meet in the middle
    EXPECT_NEAR(innerEdge(50), 0.5f, 1e-5f);  // each door moved half its width
    EXPECT_NEAR(innerEdge(100), 1.0f, 1e-5f); // open: the whole opening is clear
}

TEST_F(SkinnedMeshTest, BakedMeshIsRebakedOnlyAfterAChange) {
    Mesh& step = MeshFactory::ladderStep();
    SkinnedMeshRenderer& renderer = makeSkinned(step);
    const Mesh& first = renderer.bakedMesh();
    // Copied as a number, because `first` refers to the renderer's own baked mesh and changes
    // along with it.
    const std::uint32_t version = first.version();
    EXPECT_EQ(renderer.bakedMesh().version(), version);
    renderer.setBlendShapeWeight(2, 50);
    EXPECT_GT(renderer.bakedMesh().version(), version);
    EXPECT_EQ(&renderer.bakedMesh(), &first);
}

TEST_F(SkinnedMeshTest, OutOfRangeIndicesWarnOnceAndAreIgnored) {
    // Must exist before the calls whose warnings it counts. The gate has one blend shape, so 2, -1
    // and 5 are out of range: the writes change no weight, the read returns 0, and the three
    // together give a single warning.
    log::ScopedLogCapture capture;
    Mesh& gate = MeshFactory::gate();
    SkinnedMeshRenderer& renderer = makeSkinned(gate);
    renderer.setBlendShapeWeight(2, 10);
    renderer.setBlendShapeWeight(-1, 10);
    EXPECT_EQ(renderer.blendShapeWeight(5), 0.0f);
    EXPECT_EQ(capture.count(log::Severity::Warning), 1u);
    EXPECT_EQ(renderer.blendShapeWeights().size(), 1u);
    EXPECT_EQ(renderer.blendShapeWeights()[0], 0.0f);
}

TEST_F(SkinnedMeshTest, ShapeDescriptionBuildsTheMeshWhenLoaded) {
    Mesh& mesh = world().createDataAsset<Mesh>();
    mesh.shape = MeshShape::Box;
    mesh.shapeSize = {2, 2, 2};
    // Builds the geometry from the shape fields. The later edit of shapeSize is applied by
    // rebuild(), which also raises the version.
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
