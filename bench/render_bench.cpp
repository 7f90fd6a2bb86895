// Costs of the render model's per-frame work: collecting a scene for a camera, simulating
// particles, baking a blend-shaped mesh.
#include "_Game/Scripts/Ladder/LadderStepMesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Engine.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine::render;
using engine::core::SceneObject;
using engine::math::Color;
using engine::object::Ref;

void BM_CollectScene(benchmark::State& state) {
    // The engine and its scene come first: SceneObject::create is given no world, so one has to be
    // in place before objects are made.
    engine::runtime::Engine engine;
    engine.world().scenes().createScene("Bench");
    auto& world = engine.world();
    SceneObject& cameraObject = SceneObject::create("Camera");
    cameraObject.transform().setPosition({0, 10, -40});
    Camera& camera = cameraObject.addComponent<Camera>();
    auto& lit = world.createDataAsset<Material>(Color::gray);
    auto& glass = world.createDataAsset<Material>(Color::cyan, ShaderKind::Transparent);
    Mesh& box = MeshFactory::box();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        SceneObject& object = SceneObject::create("Box");
        // Lays the boxes out in rows of 40, one unit apart: box 85 lands at x = 5 - 20 = -15, y =
        // 2. With 1000 boxes the grid has 25 rows, y 0 to 24.
        object.transform().setPosition(
            {static_cast<float>(i % 40) - 20.0f, static_cast<float>(i / 40), 0.0f});
        object.addComponent<MeshFilter>(Ref<Mesh>(&box));
        // Every fourth box is transparent, so 1000 boxes split into 250 glass and 750 lit ones and
        // collect meets both kinds.
        object.addComponent<MeshRenderer>().setSharedMaterial(i % 4 == 0 ? &glass : &lit);
    }
    RenderScene scene;
    // One untimed pass first, so that what the scene sets up on its first collect stays out of the
    // figures. The loop must reuse this same scene for that to hold.
    scene.collect(camera);
    for (auto _ : state) {
        scene.collect(camera);
        benchmark::DoNotOptimize(scene.opaque().data());
    }
    // Counts boxes, not collects, so the report also gives a rate per object.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CollectScene)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SimulateParticles(benchmark::State& state) {
    engine::runtime::Engine engine;
    engine.world().scenes().createScene("Bench");
    auto& system = SceneObject::create("Sparks").addComponent<ParticleSystem>();
    const int count = static_cast<int>(state.range(0));
    // Set before emit so that the cap matches the number of particles requested below.
    system.setMaxParticles(count);
    // Long enough that no particle expires during the run: at 1/60 s a step, 1e6 seconds last 60
    // million steps. With a short lifetime the later iterations would simulate fewer particles
    // than SetItemsProcessed counts.
    system.startLifetime = 1e6f;
    system.gravityModifier = 1.0f;
    system.emit(count);
    for (auto _ : state) {
        system.simulate(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SimulateParticles)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BakeLadderStep(benchmark::State& state) {
    engine::runtime::Engine engine;
    engine.world().scenes().createScene("Bench");
    auto& step =
        SceneObject::create("Step").addComponent<SkinnedMeshRenderer>(&LadderStepMesh::create());
    // Lives outside the loop so that every bake writes into the same mesh, instead of timing the
    // construction of a new one.
    Mesh baked;
    float weight = 0.0f;
    for (auto _ : state) {
        // Steps through 1, 2, ... 100, 0, 1, so the weight differs from the previous iteration's
        // each time and no bake repeats the last pose.
        weight = weight >= 100.0f ? 0.0f : weight + 1.0f;
        step.setBlendShapeWeight(LadderStepMesh::kSpikesShape, weight);
        step.bakeMesh(baked);
        benchmark::DoNotOptimize(baked.positions().data());
    }
}
BENCHMARK(BM_BakeLadderStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
