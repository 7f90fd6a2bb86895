#pragma once

// A climbing frame's scene, built in the current world without any graphics: a ladder of 100
// steps (every tenth a danger step whose spikes move), its two rails, five level chunks around
// it (walls, ledges, props and glass panes in two alternating themes, a gate on top of each)
// and three particle systems, seen by one camera. Shared by gl_bench and the renderer's tests,
// so that the figures the benchmark reports are the ones the tests hold.
#include "_Game/Scripts/Ladder/GateMesh.h"
#include "_Game/Scripts/Ladder/LadderStepMesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <vector>

namespace climb::bench {

class LadderScene {
public:
    static constexpr int kSteps = 100;
    static constexpr int kDangerEvery = 10;
    static constexpr int kChunks = 5;
    static constexpr float kStepSpacing = 0.3f;
    static constexpr float kChunkHeight = kSteps * kStepSpacing / kChunks;

    // Everything hangs under root(), so a benchmark can switch the scene off as a whole.
    explicit LadderScene(engine::core::World& world) : world_(world) {
        root_ = &engine::core::SceneObject::create("Ladder scene");
        buildCamera();
        buildLadder();
        for (int c = 0; c < kChunks; ++c) {
            buildChunk(c);
        }
        buildParticles();
    }

    engine::core::SceneObject& root() { return *root_; }
    engine::render::Camera& camera() { return *camera_; }
    const std::vector<engine::render::SkinnedMeshRenderer*>& dangerSteps() const {
        return dangerSteps_;
    }

    // Puts the particles back where they were made (disabling a system clears it): every system
    // restarts from its seed, emits its count and moves for a second.
    void fillParticles() {
        for (const Emitter& e : particles_) {
            e.system->play();
            e.system->emit(e.count);
            e.system->simulate(1.0f);
        }
    }

    // The danger steps' spikes at the weights of animation frame `frame`: each step its own,
    // every one changed from the frame before and none 0 (which would draw the plain mesh), so
    // that every frame sends the same.
    void moveSpikes(int frame) {
        for (std::size_t i = 0; i < dangerSteps_.size(); ++i) {
            float weight = static_cast<float>(1 + (frame * 7 + static_cast<int>(i) * 13) % 100);
            dangerSteps_[i]->setBlendShapeWeight(LadderStepMesh::kSpikesShape, weight);
        }
    }

private:
    using Color = engine::math::Color;
    using Vector3 = engine::math::Vector3;
    using SceneObject = engine::core::SceneObject;
    using ShaderKind = engine::render::ShaderKind;

    engine::render::Material& material(const Color& color, ShaderKind shader = ShaderKind::Lit) {
        auto& m = world_.createDataAsset<engine::render::Material>(color, shader);
        m.notifyLoaded();
        return m;
    }

    SceneObject& place(const char* name, const Vector3& position, const Vector3& scale = {1, 1, 1},
                       const Vector3& euler = {}) {
        SceneObject& object = SceneObject::create(name);
        object.transform().setParent(&root_->transform(), false);
        object.transform().setPosition(position);
        object.transform().setRotation(engine::math::Quaternion::euler(euler));
        object.transform().setLocalScale(scale);
        return object;
    }

    void meshObject(const char* name, engine::render::Mesh& mesh,
                    engine::render::Material& material, const Vector3& position,
                    const Vector3& scale = {1, 1, 1}, const Vector3& euler = {}) {
        SceneObject& object = place(name, position, scale, euler);
        object.addComponent<engine::render::MeshFilter>(
            engine::object::Ref<engine::render::Mesh>(mesh));
        object.addComponent<engine::render::MeshRenderer>().setSharedMaterial(&material);
    }

    void buildCamera() {
        SceneObject& cameraObject = place("Camera", {0, 15, -30});
        camera_ = &cameraObject.addComponent<engine::render::Camera>();
        camera_->backgroundColor = {0.12f, 0.14f, 0.2f, 1.0f};
        place("Sun", {}, {1, 1, 1}, {50, -30, 0}).addComponent<engine::render::Light>();
        box_ = &engine::render::MeshFactory::box();
    }

    void buildLadder() {
        auto& step = LadderStepMesh::create();
        auto& wood = material({0.75f, 0.6f, 0.4f});
        auto& danger = material({0.9f, 0.2f, 0.2f});
        auto& steel = material({0.7f, 0.75f, 0.8f});
        for (int i = 0; i < kSteps; ++i) {
            Vector3 position{0, 0.3f + static_cast<float>(i) * kStepSpacing, 0};
            if (i % kDangerEvery == kDangerEvery - 1) {
                SceneObject& object = place("Danger step", position);
                auto& skinned = object.addComponent<engine::render::SkinnedMeshRenderer>(
                    engine::object::Ref<engine::render::Mesh>(step));
                skinned.setSharedMaterial(&danger);
                dangerSteps_.push_back(&skinned);
            } else {
                meshObject("Step", step, wood, position);
            }
        }
        const float height = kSteps * kStepSpacing + 0.6f;
        for (float x : {-0.85f, 0.85f}) {
            meshObject("Rail", *box_, steel, {x, height / 2, 0}, {0.1f, height, 0.1f});
        }
        moveSpikes(0);
    }

    // One stretch of the shaft: back wall, side walls, ledges, props and glass in its theme,
    // and the gate on top (the lowest one open).
    void buildChunk(int index) {
        if (themes_.empty()) {
            themes_.push_back({&material({0.45f, 0.5f, 0.6f}), &material({0.15f, 0.75f, 0.75f})});
            themes_.push_back({&material({0.55f, 0.45f, 0.4f}), &material({0.95f, 0.6f, 0.15f})});
            ledge_ = &material({0.55f, 0.58f, 0.66f});
            glass_ = &material({0.3f, 0.9f, 0.5f, 0.3f}, ShaderKind::Transparent);
            gateMaterial_ = &material({0.6f, 0.35f, 0.9f});
            gate_ = &GateMesh::create(4.0f, 3.0f);
            cylinder_ = &engine::render::MeshFactory::cylinder(0.15f, 1.0f, 16);
        }
        const Theme& theme = themes_[static_cast<std::size_t>(index % 2)];
        const float base = static_cast<float>(index) * kChunkHeight;
        const float mid = base + kChunkHeight / 2;
        meshObject("Back wall", *box_, *theme.wall, {0, mid, 2.2f}, {6, kChunkHeight, 0.3f});
        for (float x : {-3.0f, 3.0f}) {
            meshObject("Side wall", *box_, *theme.wall, {x, mid, 0}, {0.3f, kChunkHeight, 4.4f});
            meshObject("Ledge", *box_, *ledge_, {x * 0.9f, base + 1.5f, 0.5f}, {0.6f, 0.15f, 2});
            meshObject("Ledge", *box_, *ledge_, {x * 0.9f, base + 4.5f, 0.5f}, {0.6f, 0.15f, 2});
        }
        for (int p = 0; p < 4; ++p) {
            float x = p % 2 == 0 ? -2.2f : 2.2f;
            float y = base + 1.8f + static_cast<float>(p) * 1.1f;
            meshObject("Crate", *box_, *theme.prop, {x, y, 1.2f}, {0.7f, 0.7f, 0.7f},
                       {0, static_cast<float>(p * 25), 0});
        }
        meshObject("Pipe", *cylinder_, *ledge_, {-2.5f, mid, 1.8f}, {1, kChunkHeight, 1});
        meshObject("Pipe", *cylinder_, *ledge_, {2.5f, mid, 1.8f}, {1, kChunkHeight, 1});
        for (float x : {-1.6f, 1.6f}) {
            meshObject("Glass", *box_, *glass_, {x, mid, -1.0f}, {1.2f, 2.0f, 0.05f});
        }
        SceneObject& gate = place("Gate", {0, base + kChunkHeight, 0});
        auto& skinned = gate.addComponent<engine::render::SkinnedMeshRenderer>(
            engine::object::Ref<engine::render::Mesh>(*gate_));
        skinned.setSharedMaterial(gateMaterial_);
        skinned.setBlendShapeWeight(GateMesh::kOpenShape, index == 0 ? 100.0f : 0.0f);
    }

    // Dust drifting up the shaft, sparks at a danger step, embers near the top: seeded, filled
    // once and then left where they are (benchmarks draw without simulating).
    void buildParticles() {
        struct ParticleSetup {
            const char* name;
            Vector3 position;
            Color color;
            ShaderKind shader;
            int count;
            float size;
        };
        const ParticleSetup setups[] = {
            {"Dust",
             {0, 8, -0.5f},
             {0.8f, 0.8f, 0.7f, 0.5f},
             ShaderKind::ParticlesAlpha,
             80,
             0.25f},
            {"Sparks",
             {0, 9.3f, -0.3f},
             {1, 0.85f, 0.4f, 1},
             ShaderKind::ParticlesAdditive,
             60,
             0.15f},
            {"Embers", {0, 24, -0.5f}, {1, 0.4f, 0.2f, 0.8f}, ShaderKind::ParticlesAlpha, 40, 0.2f},
        };
        std::uint32_t seed = 1;
        for (const ParticleSetup& setup : setups) {
            SceneObject& object = place(setup.name, setup.position);
            auto& system = object.addComponent<engine::render::ParticleSystem>();
            system.playOnEnable = false;
            system.autoRandomSeed = false;
            system.randomSeed = seed++;
            system.shape = engine::render::ParticleShape::Sphere;
            system.shapeRadius = 2.0f;
            system.startSpeed = engine::render::MinMaxFloat{0.1f, 0.6f};
            system.startLifetime = engine::render::MinMaxFloat{1000.0f};
            system.startSize = engine::render::MinMaxFloat{setup.size};
            system.startColor = engine::render::MinMaxColor{setup.color};
            system.emissionRate = 0.0f;
            system.material = &material(setup.color, setup.shader);
            particles_.push_back({&system, setup.count});
        }
        fillParticles();
    }

    struct Emitter {
        engine::render::ParticleSystem* system;
        int count;
    };
    struct Theme {
        engine::render::Material* wall;
        engine::render::Material* prop;
    };

    engine::core::World& world_;
    SceneObject* root_ = nullptr;
    engine::render::Camera* camera_ = nullptr;
    engine::render::Mesh* box_ = nullptr;
    engine::render::Mesh* gate_ = nullptr;
    engine::render::Mesh* cylinder_ = nullptr;
    std::vector<Theme> themes_;
    engine::render::Material* ledge_ = nullptr;
    engine::render::Material* glass_ = nullptr;
    engine::render::Material* gateMaterial_ = nullptr;
    std::vector<engine::render::SkinnedMeshRenderer*> dangerSteps_;
    std::vector<Emitter> particles_;
};

} // namespace climb::bench
