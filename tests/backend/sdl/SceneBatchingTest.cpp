#include "GlFixture.h"
#include "_Game/Scripts/Ladder/LadderStepMesh.h"
#include "bench/support/LadderScene.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <vector>

namespace engine::testing {
namespace {

using math::Color;
using math::Vector3;

const Color kBackground{0.1f, 0.2f, 0.4f, 1.0f};
// Bytes of a blend-shaped vertex's rewritten position and normal.
constexpr std::uint64_t kStreamVertexBytes = 6 * sizeof(float);

class SceneBatchingTest : public GlFixture {
protected:
    // A small unlit box of `material` at `position`.
    render::MeshRenderer& smallBox(const Vector3& position, render::Material& material) {
        render::MeshRenderer& box = makeBox("Box", position, &material);
        box.transform().setLocalScale({0.4f, 0.4f, 0.4f});
        return box;
    }

    // Window pixel of a world point on the plane z = 0 (camera from makeCamera).
    static int pixelX(float x) { return kWidth / 2 + static_cast<int>(x * kPixelsPerUnit); }
    static int pixelY(float y) { return kHeight / 2 + static_cast<int>(y * kPixelsPerUnit); }
    // 60° vertical field of view at 5 units: 2 * 5 * tan(30°) units over the window's height.
    static constexpr float kPixelsPerUnit = kHeight / 5.7735f;

    // A case of a table: its camera and objects hang under one root, switched off after it.
    core::SceneObject& caseRoot(const Color& background) {
        core::SceneObject& root = core::SceneObject::create("Case");
        makeCamera(background).transform().setParent(&root.transform(), false);
        return root;
    }
    static core::SceneObject& inCase(core::SceneObject& root, const char* name, float z) {
        core::SceneObject& object = core::SceneObject::create(name);
        object.transform().setParent(&root.transform(), false);
        object.transform().setPosition({0, 0, z});
        return object;
    }
};

// Opaque renderers sharing a mesh and material are one draw wherever they are in depth, each
// instance still drawn in its place; a renderer's own material copy draws apart.
TEST_F(SceneBatchingTest, OpaqueRenderersSharingMeshAndMaterialDrawOnce) {
    makeCamera(kBackground);
    render::Material& red = makeMaterial(Color::red, render::ShaderKind::Unlit);
    render::Material& green = makeMaterial(Color::green, render::ShaderKind::Unlit);
    // Near to far the materials alternate: sorted by depth they interleave.
    const float xs[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
    std::vector<render::MeshRenderer*> boxes;
    for (int i = 0; i < 5; ++i) {
        boxes.push_back(&smallBox({xs[i], 0, static_cast<float>(i) * 0.3f}, i % 2 ? green : red));
    }
    auto expectColours = [&](const char* when) {
        for (int i = 0; i < 5; ++i) {
            // Boxes further away look smaller but keep their centres on the view's axis rows.
            float scale = 5.0f / (5.0f + static_cast<float>(i) * 0.3f);
            EXPECT_TRUE(colorNear(pixel(pixelX(xs[i] * scale), pixelY(0)),
                                  i % 2 ? Color::green : Color::red))
                << when << ", box " << i;
        }
    };
    draw();
    EXPECT_EQ(renderer_->stats().sceneDrawCalls, 2);
    expectColours("shared");

    boxes[2]->material(); // its own copy, same colour
    draw();
    EXPECT_EQ(renderer_->stats().sceneDrawCalls, 3);
    expectColours("own copy");
}

// Blended items keep their back-to-front order: only neighbours in it share a draw, and the
// picture is the blend in that order.
TEST_F(SceneBatchingTest, BlendedItemsShareADrawOnlyWithNeighbours) {
    const Color red{1, 0, 0, 0.5f};
    const Color blue{0, 0, 1, 0.5f};
    struct Case {
        const char* name;
        bool redFirst[3]; // far to near
        int drawCalls;
    };
    const Case cases[] = {
        {"red blue red", {true, false, true}, 3},
        {"red red blue", {true, true, false}, 2},
        {"blue red red", {false, true, true}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::SceneObject& root = caseRoot(kBackground);
        render::Material& redGlass = makeMaterial(red, render::ShaderKind::ParticlesAlpha);
        render::Material& blueGlass = makeMaterial(blue, render::ShaderKind::ParticlesAlpha);
        render::Mesh& quad = render::MeshFactory::quad(2, 2);
        Color expected = kBackground;
        for (int i = 0; i < 3; ++i) {
            core::SceneObject& object = inCase(root, "Pane", 2.0f - static_cast<float>(i));
            object.addComponent<render::MeshFilter>(object::Ref<render::Mesh>(quad));
            const Color& colour = c.redFirst[i] ? red : blue;
            object.addComponent<render::MeshRenderer>().setSharedMaterial(
                c.redFirst[i] ? &redGlass : &blueGlass);
            expected = Color::lerp(expected, colour, colour.a);
        }
        draw();
        EXPECT_EQ(renderer_->stats().sceneDrawCalls, c.drawCalls);
        EXPECT_TRUE(colorNear(pixel(kWidth / 2, kHeight / 2), expected, 0.01f));
        root.setActive(false);
    }
}

// Neighbouring particle systems that blend and sample alike are one draw.
TEST_F(SceneBatchingTest, AlikeNeighbouringParticleSystemsDrawOnce) {
    struct Case {
        const char* name;
        bool additive[3]; // far to near
        int drawCalls;
    };
    const Case cases[] = {
        {"alpha alpha additive", {false, false, true}, 2},
        {"alpha additive alpha", {false, true, false}, 3},
        {"additive additive additive", {true, true, true}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::SceneObject& root = caseRoot(Color::black);
        render::Material& alpha = makeMaterial(Color::yellow, render::ShaderKind::ParticlesAlpha);
        render::Material& additive =
            makeMaterial(Color::yellow, render::ShaderKind::ParticlesAdditive);
        for (int i = 0; i < 3; ++i) {
            core::SceneObject& object = inCase(root, "Sparks", 2.0f - static_cast<float>(i));
            auto& particles = object.addComponent<render::ParticleSystem>();
            particles.playOnEnable = false;
            particles.startSpeed = 0.0f;
            particles.startLifetime = 100.0f;
            particles.shape = render::ParticleShape::Point;
            particles.material = c.additive[i] ? &additive : &alpha;
            particles.emit(2);
        }
        draw();
        EXPECT_EQ(renderer_->stats().sceneDrawCalls, c.drawCalls);
        EXPECT_GT(pixel(kWidth / 2, kHeight / 2).r, 0.5f);
        root.setActive(false);
    }
}

// A weight change rewrites only the positions and normals of the vertices its shape moves, and
// leaves the other shapes' work in place.
TEST_F(SceneBatchingTest, BlendShapeChangeUploadsOnlyTheVerticesItMoves) {
    makeCamera(kBackground);
    render::MeshBuilder builder;
    builder.addBox(math::Matrix4x4::translate({-0.8f, 0, 0}), {0.6f, 0.6f, 0.6f});
    const std::uint32_t split = builder.vertexCount();
    builder.addBox(math::Matrix4x4::translate({0.8f, 0, 0}), {0.6f, 0.6f, 0.6f});
    const std::uint32_t count = builder.vertexCount();
    const int left = builder.addBlendShape("LeftUp");
    const int right = builder.addBlendShape("RightUp");
    builder.addBlendDeltas(left, 0, split, [](const Vector3&) { return Vector3{0, 1.2f, 0}; });
    builder.addBlendDeltas(right, split, count, [](const Vector3&) { return Vector3{0, 1.2f, 0}; });
    auto& mesh = world().createDataAsset<render::Mesh>();
    builder.build(mesh);
    auto& skinned = core::SceneObject::create("Skinned").addComponent<render::SkinnedMeshRenderer>(
        object::Ref<render::Mesh>(mesh));
    skinned.setSharedMaterial(&makeMaterial(Color::red, render::ShaderKind::Unlit));
    draw(); // the plain mesh and the instance go up

    const std::uint64_t half = split * kStreamVertexBytes;
    const std::uint64_t whole = count * kStreamVertexBytes;
    const std::uint64_t indices = mesh.indices().size() * sizeof(std::uint32_t);
    struct Step {
        const char* name;
        float left, right;
        std::uint64_t bytes;
        bool leftUp, rightUp;
    };
    const Step steps[] = {
        // The first bend uploads the copy: uv and colour, positions and normals, indices.
        {"left up", 100, 0, 2 * whole + indices, true, false},
        {"right up too", 100, 100, half, true, true},
        {"left down", 0, 100, half, false, true},
        {"unchanged", 0, 100, 0, false, true},
        {"both down: the plain mesh", 0, 0, 0, false, false},
        {"right up again: the copy still holds it", 0, 100, 0, false, true},
        {"both half", 50, 50, whole, false, false},
    };
    for (const Step& step : steps) {
        skinned.setBlendShapeWeight(left, step.left);
        skinned.setBlendShapeWeight(right, step.right);
        draw();
        EXPECT_EQ(renderer_->stats().sceneUploadBytes, step.bytes) << step.name;
        if (step.left == 50) {
            // Half way: each box's centre 0.6 up, on its old top edge.
            EXPECT_TRUE(colorNear(pixel(pixelX(-0.8f), pixelY(0.6f)), Color::red)) << step.name;
            EXPECT_TRUE(colorNear(pixel(pixelX(0.8f), pixelY(0.6f)), Color::red)) << step.name;
            continue;
        }
        for (auto [x, up] : {std::pair{-0.8f, step.leftUp}, std::pair{0.8f, step.rightUp}}) {
            EXPECT_EQ(colorNear(pixel(pixelX(x), pixelY(1.2f)), Color::red), up)
                << step.name << ", box at " << x;
            EXPECT_EQ(colorNear(pixel(pixelX(x), pixelY(0)), Color::red), !up)
                << step.name << ", box at " << x;
        }
    }
}

// The benchmark's climbing frame: 100 ladder steps, chunks, gates and particles in 23 draws
// (steps, rails, two wall themes, ledges, two crate themes, pipes, closed gates, the open
// gate, each danger step with its own spikes, the glass panes, the additive sparks, and the
// dust with the embers), and a frame sends only the particle quads and what the moving spikes
// change.
TEST_F(SceneBatchingTest, LadderFrameFigures) {
    climb::bench::LadderScene ladder(world());
    renderer_->renderFrame(kWidth, kHeight);
    EXPECT_EQ(renderer_->stats().sceneDrawCalls, 23);

    std::uint64_t particleBytes = 0;
    for (const render::ParticleSystem* system : render::ParticleSystem::all()) {
        particleBytes +=
            static_cast<std::uint64_t>(system->particleCount()) * 4 * 9 * sizeof(float);
    }
    renderer_->renderFrame(kWidth, kHeight);
    EXPECT_EQ(renderer_->stats().sceneUploadBytes, particleBytes) << "a still frame";

    // The vertices whose position or normal the spikes change, of every danger step.
    const render::Mesh& step = *ladder.dangerSteps().front()->mesh();
    const render::BlendShape& spikes = step.blendShape(LadderStepMesh::kSpikesShape);
    std::size_t first = spikes.deltaPositions.size(), end = 0;
    for (std::size_t i = 0; i < spikes.deltaPositions.size(); ++i) {
        bool moves = spikes.deltaPositions[i] != Vector3{} ||
                     (i < spikes.deltaNormals.size() && spikes.deltaNormals[i] != Vector3{});
        if (moves) {
            first = std::min(first, i);
            end = i + 1;
        }
    }
    ASSERT_LT(end - first, static_cast<std::size_t>(step.vertexCount()));
    ladder.moveSpikes(1);
    renderer_->renderFrame(kWidth, kHeight);
    EXPECT_EQ(renderer_->stats().sceneDrawCalls, 23);
    EXPECT_EQ(renderer_->stats().sceneUploadBytes,
              particleBytes + ladder.dangerSteps().size() * (end - first) * kStreamVertexBytes);
}

} // namespace
} // namespace engine::testing
