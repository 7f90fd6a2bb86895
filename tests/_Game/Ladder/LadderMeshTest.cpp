#include "_Game/Scripts/GameTypes.h"
#include "_Game/Scripts/Ladder/GateMesh.h"
#include "_Game/Scripts/Ladder/LadderStepMesh.h"
#include "engine/reflect/Reflection.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/MeshChecks.h"
#include "tests/engine/support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::math::Vector3;
using engine::render::BlendShape;
using engine::render::Mesh;
using engine::render::SkinnedMeshRenderer;

class LadderMeshTest : public engine::testing::EngineFixture {
protected:
    SkinnedMeshRenderer& makeSkinned(Mesh& mesh) {
        return engine::core::SceneObject::create("skinned").addComponent<SkinnedMeshRenderer>(
            &mesh);
    }
};

bool samePositions(const Mesh& a, const Mesh& b) {
    return std::equal(a.positions().begin(), a.positions().end(), b.positions().begin(),
                      b.positions().end());
}

TEST_F(LadderMeshTest, MeshesAreWellFormedDeterministicAndRebuildable) {
    struct Case {
        const char* name;
        Mesh& (*make)();
        int vertices;
        int triangles;
        int blendShapes;
    };
    const Case cases[] = {
        // rung 2 x 13 + 2 x 13, two boxes of 24, 20 spikes of 4 faces
        {"ladder step", []() -> Mesh& { return LadderStepMesh::create(); }, 52 + 48 + 240,
         48 + 24 + 80, 3},
        // two doors and four frame bars
        {"gate", []() -> Mesh& { return GateMesh::create(); }, 144, 72, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh& mesh = c.make();
        engine::testing::expectWellFormed(mesh);
        EXPECT_EQ(mesh.vertexCount(), c.vertices);
        EXPECT_EQ(mesh.triangleCount(), c.triangles);
        EXPECT_EQ(mesh.blendShapeCount(), c.blendShapes);
        EXPECT_TRUE(samePositions(mesh, c.make()));
        const std::uint32_t version = mesh.version();
        Mesh copy;
        copy.copyFrom(mesh);
        mesh.rebuild();
        EXPECT_GT(mesh.version(), version);
        EXPECT_TRUE(samePositions(mesh, copy));
    }
}

// Largest distance from the rung's axis among vertices of the rung's middle part (away from
// the end brackets).
float spikeReach(const Mesh& mesh, float length) {
    float reach = 0.0f;
    for (const Vector3& p : mesh.positions()) {
        if (std::fabs(p.x) < 0.45f * length) {
            reach = std::max(reach, std::sqrt(p.y * p.y + p.z * p.z));
        }
    }
    return reach;
}

TEST_F(LadderMeshTest, StepSpikesComeOutWithTheirBlendShape) {
    Mesh& step = LadderStepMesh::create(1.6f, 0.06f);
    EXPECT_EQ(step.blendShape(LadderStepMesh::kBendShape).name, "Bend");
    EXPECT_EQ(step.blendShape(LadderStepMesh::kSwellShape).name, "Swell");
    EXPECT_EQ(step.blendShape(LadderStepMesh::kSpikesShape).name, "Spikes");
    SkinnedMeshRenderer& renderer = makeSkinned(step);
    ASSERT_EQ(renderer.blendShapeCount(), 3);

    struct Case {
        float weight;
        float reach; // in rung radii: folded spikes reach their base corners, tips come out
                     // to 0.8 + 2.2 * weight / 100
    };
    const Case cases[] = {{0, std::sqrt(0.8f * 0.8f + 0.45f * 0.45f)}, {50, 1.9f}, {100, 3.0f}};
    Mesh baked;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        renderer.setBlendShapeWeight(LadderStepMesh::kSpikesShape, c.weight);
        EXPECT_EQ(renderer.blendShapeWeight(LadderStepMesh::kSpikesShape), c.weight);
        renderer.bakeMesh(baked);
        EXPECT_EQ(baked.validate(), "");
        EXPECT_EQ(baked.blendShapeCount(), 0);
        EXPECT_NEAR(spikeReach(baked, 1.6f), c.reach * 0.06f, 1e-4f);
        const BlendShape& spikes = step.blendShape(LadderStepMesh::kSpikesShape);
        for (int v = 0; v < step.vertexCount(); ++v) {
            const Vector3 expected =
                step.positions()[v] + spikes.deltaPositions[v] * (c.weight / 100);
            ASSERT_TRUE(engine::math::approximatelyEqual(baked.positions()[v], expected));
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

TEST_F(LadderMeshTest, GateDoorsSlideOpenWithTheirBlendShape) {
    Mesh& gate = GateMesh::create(2.0f, 1.2f);
    EXPECT_EQ(gate.blendShape(GateMesh::kOpenShape).name, "Open");
    SkinnedMeshRenderer& renderer = makeSkinned(gate);
    // Distance from the centre line to the nearest door edge inside the opening.
    auto innerEdge = [&](float weight) {
        renderer.setBlendShapeWeight(GateMesh::kOpenShape, weight);
        float nearest = 100.0f;
        for (const Vector3& p : renderer.bakedMesh().positions()) {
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

// A mesh asset file naming the game's type builds the mesh from its fields when it loads.
TEST_F(LadderMeshTest, AnAssetOfTheGamesTypeBuildsItselfFromItsFields) {
    registerGameTypes();
    auto& step = world().createDataAsset<LadderStepMesh>();
    engine::reflect::overwriteFromJson(step, nlohmann::json{{"length", 3.2}});
    step.notifyLoaded();
    EXPECT_EQ(step.vertexCount(), 52 + 48 + 240);
    EXPECT_NEAR(step.bounds().size().x, 3.2f + 4 * 0.06f, 1e-4f) << "rung and both brackets";
}

} // namespace
