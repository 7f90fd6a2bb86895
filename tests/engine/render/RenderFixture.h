/*
 * Base for tests that need drawable objects in a running engine: materials are created as assets
 * of the engine's world, and boxes are scene objects carrying a mesh filter and a renderer. Screen
 * and render settings are reached through static calls, so they are reset on both sides of a test
 * and a change made in one does not leak into the next.
 */
#pragma once

#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/math/MathTestPrinters.h"
#include "tests/engine/support/EngineFixture.h"

#include <string>

namespace engine::testing {

// A running engine with the headless screen and render settings at their defaults.
class RenderFixture : public EngineFixture {
protected:
    RenderFixture() {
        device::Screen::reset();
        render::RenderSettings::reset();
    }
    // Runs before the base destructor, so the engine still exists during these resets.
    ~RenderFixture() override {
        device::Screen::reset();
        render::RenderSettings::reset();
    }

    render::Material& makeMaterial(const math::Color& color,
                                   render::ShaderKind shader = render::ShaderKind::Lit) {
        auto& material = world().createDataAsset<render::Material>(color, shader);
        material.notifyLoaded();
        return material;
    }

    // A unit box drawn with `material` at `position`.
    render::MeshRenderer& makeBox(const std::string& name, const math::Vector3& position,
                                  render::Material* material) {
        core::SceneObject& object = core::SceneObject::create(name);
        object.transform().setPosition(position);
        // The first box fetches the mesh and later ones reuse the pointer, so the boxes of one
        // test share a single mesh.
        if (boxMesh_ == nullptr) {
            boxMesh_ = &render::MeshFactory::box();
        }
        object.addComponent<render::MeshFilter>(object::Ref<render::Mesh>(boxMesh_));
        auto& renderer = object.addComponent<render::MeshRenderer>();
        renderer.setSharedMaterial(material);
        return renderer;
    }

private:
    render::Mesh* boxMesh_ = nullptr;
};

} // namespace engine::testing
