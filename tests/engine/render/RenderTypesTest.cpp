/*
 * These tests check that the render types reach the reflection layer intact. Registered types are
 * looked up by name and compared with a table of expected fields, base types and execution orders.
 * Live objects are then filled from JSON text and read back through their own members and
 * accessors. One case goes further and drives an animator with a controller that was loaded this
 * way, and another copies a material by writing it to JSON and reading that into a second one.
 * Every lookup relies on registration having run first.
 */
#include "engine/render/RenderTypes.h"

#include "RenderFixture.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine::render {
namespace {

class RenderTypesTest : public testing::RenderFixture {
protected:
    // Registration sits in the constructor because googletest builds a new fixture for each test,
    // so the types are known before the body runs. It is therefore called repeatedly in one
    // process.
    RenderTypesTest() { registerRenderTypes(); }
};

TEST_F(RenderTypesTest, TypesAreFoundByNameWithTheirFields) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"Material", {"color", "shader", "texture", "renderQueue"}},
        {"Mesh", {"shape", "shapeSize", "shapeSegments"}},
        {"MeshRenderer", {"materials", "castShadows", "sortingOrder"}},
        {"SkinnedMeshRenderer", {"materials", "mesh", "blendShapeWeights"}},
        {"Camera", {"fieldOfView", "cullingMask", "viewport", "clearMode"}},
        {"ParticleSystem", {"duration", "bursts", "playOnEnable", "maxParticles", "material"}},
        {"Animator", {"controller", "speed"}},
        {"AnimatorController", {"parameters", "states", "transitions", "defaultState"}},
        {"Light", {"color", "intensity"}},
    };
    for (const Case& c : cases) {
        const reflect::TypeInfo* type =
            reflect::TypeRegistry::find(std::string("engine.render.") + c.type);
        // This has to be an ASSERT because the inner loop dereferences the pointer. A missing
        // field is only an EXPECT, so one run lists all the missing fields of a type.
        ASSERT_NE(type, nullptr) << c.type;
        for (const char* field : c.fields) {
            EXPECT_NE(type->findField(field), nullptr) << c.type << "." << field;
        }
    }
}

TEST_F(RenderTypesTest, TypesSitUnderTheCoreBasesWithTheirExecutionOrders) {
    using reflect::TypeRegistry;
    const reflect::TypeInfo& component = TypeRegistry::get<core::Component>();
    const reflect::TypeInfo& asset = TypeRegistry::get<core::DataAsset>();
    EXPECT_TRUE(TypeRegistry::find("engine.render.SkinnedMeshRenderer")
                    ->isA(TypeRegistry::get<Renderer>()));
    EXPECT_TRUE(TypeRegistry::find("engine.render.Camera")->isA(component));
    EXPECT_TRUE(TypeRegistry::find("engine.render.Material")->isA(asset));
    EXPECT_TRUE(TypeRegistry::find("engine.render.AnimatorController")->isA(asset));
    EXPECT_TRUE(TypeRegistry::get<Renderer>().isAbstract());
    EXPECT_EQ(TypeRegistry::find("engine.render.ParticleSystem")->executionOrder(),
              ParticleSystem::kExecutionOrder);
    EXPECT_EQ(TypeRegistry::find("engine.render.Animator")->executionOrder(),
              Animator::kExecutionOrder);
}

TEST_F(RenderTypesTest, ParticleSettingsAndControllersLoadFromJson) {
    auto& system = core::SceneObject::create("confetti").addComponent<ParticleSystem>();
    reflect::overwriteFromJsonText(system, R"({
        "duration": 2, "looping": false, "playOnEnable": true,
        "startColor": {"min": "#FF0000", "max": "#0000FF"},
        "startSpeed": {"min": 2, "max": 4},
        "bursts": [{"time": 0, "count": 30}, {"time": 0.5, "count": 10, "cycles": 2}],
        "shape": "Sphere", "maxParticles": 64})");
    EXPECT_FALSE(system.looping);
    EXPECT_EQ(system.maxParticles(), 64);
    ASSERT_EQ(system.bursts.size(), 2u);
    // Only the second burst gives a cycle count, so index 1 shows that nested array elements are
    // filled in order.
    EXPECT_EQ(system.bursts[1].cycles, 2);
    EXPECT_EQ(system.shape, ParticleShape::Sphere);
    EXPECT_EQ(system.startColor.max, math::Color::blue);

    auto& controller = world().createDataAsset<AnimatorController>();
    reflect::overwriteFromJsonText(controller, R"({
        "parameters": [{"name": "Show", "type": "Trigger"}],
        "states": [{"name": "Hidden"}, {"name": "Shown", "duration": 0.3, "loop": false}],
        "transitions": [{"from": "Hidden", "to": "Shown",
                         "conditions": [{"parameter": "Show", "mode": "If"}]}]})");
    controller.notifyLoaded();
    auto& animator = core::SceneObject::create("menu").addComponent<Animator>(&controller);
    animator.setTrigger("Show");
    // One update of 0.1 seconds is enough for the trigger to take the Hidden to Shown transition,
    // and it is shorter than the 0.3 seconds that Shown lasts.
    animator.update(0.1f);
    EXPECT_TRUE(animator.isInState("Shown"));
}

TEST_F(RenderTypesTest, MaterialRoundTripsThroughJson) {
    Material& m = makeMaterial(math::Color::red, ShaderKind::ParticlesAdditive);
    m.setTexture("spark");
    const nlohmann::json json = reflect::toJson(m);
    // The copy starts out white and without the spark texture, so the matches below can only come
    // from the JSON.
    Material& copy = makeMaterial(math::Color::white);
    reflect::overwriteFromJson(copy, json);
    EXPECT_EQ(copy.color(), math::Color::red);
    EXPECT_EQ(copy.shader(), ShaderKind::ParticlesAdditive);
    EXPECT_EQ(copy.texture(), "spark");
    // The enum is written as its name and not as a number.
    EXPECT_EQ(json["shader"], "ParticlesAdditive");
}

} // namespace
} // namespace engine::render
