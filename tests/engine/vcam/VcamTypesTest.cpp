/*
 * Checks that the virtual camera types are registered under their names, bases and field names,
 * and that JSON text loads into live objects. The fixture registers the types in its constructor,
 * before the lookups and the JSON loading in the tests. Loading overwrites an existing object, so
 * the tests give only some of the fields and check that the others keep their defaults.
 */
#include "engine/vcam/VcamTypes.h"

#include "VcamFixture.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Reflection.h"
#include "engine/vcam/BlendSettings.h"
#include "engine/vcam/NoiseSettings.h"

#include <gtest/gtest.h>
#include <vector>

namespace engine::vcam {
namespace {

class VcamTypesTest : public testing::VcamFixture {
protected:
    VcamTypesTest() { registerTypes(); }
};

TEST_F(VcamTypesTest, TypesAreFoundByNameUnderTheCoreBases) {
    using reflect::TypeRegistry;
    struct Case {
        const char* type;
        const reflect::TypeInfo& base;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"VirtualCamera",
         TypeRegistry::get<core::Component>(),
         {"priority", "follow", "lookAt", "lookAtOffset", "lens", "body", "noise"}},
        {"CameraBrain",
         TypeRegistry::get<core::Component>(),
         {"defaultBlend", "customBlends", "ignoreTimeScale", "cameraActivated"}},
        {"NoiseSettings", TypeRegistry::get<core::DataAsset>(), {"position", "rotation"}},
        {"BlendSettings", TypeRegistry::get<core::DataAsset>(), {"blends"}},
    };
    // A missing type ends the test, since its fields are read through the pointer; a missing field
    // is only reported, so one run lists them all for that type.
    for (const Case& c : cases) {
        const reflect::TypeInfo* type = TypeRegistry::find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_TRUE(type->isA(c.base)) << c.type;
        for (const char* field : c.fields) {
            EXPECT_NE(type->findField(field), nullptr) << c.type << "." << field;
        }
    }
    EXPECT_EQ(TypeRegistry::find("CameraBrain")->executionOrder(), CameraBrain::kExecutionOrder);
}

TEST_F(VcamTypesTest, CamerasBrainsAndProfilesLoadFromJson) {
    auto& profile = world().createDataAsset<NoiseSettings>();
    reflect::overwriteFromJsonText(profile, R"({
        "position": [{"amplitude": [0.5, 0.25, 0], "frequency": [2, 3, 1]}],
        "rotation": [{"amplitude": [0, 1, 0]}]})");
    ASSERT_EQ(profile.position.size(), 1u);
    EXPECT_EQ(profile.position[0].frequency, math::Vector3(2, 3, 1));
    ASSERT_EQ(profile.rotation.size(), 1u);
    // The rotation layer above gives no frequency, so the new element keeps its default of one on
    // each axis.
    EXPECT_EQ(profile.rotation[0].frequency, math::Vector3::one);

    VirtualCamera& camera = makeCamera("Gameplay", 0);
    reflect::overwriteFromJsonText(camera, R"({
        "priority": 3,
        "lens": {"fieldOfView": 50},
        "body": {"cameraDistance": 7, "damping": [0, 0, 1.5]},
        "noise": {"amplitudeGain": 0, "frequencyGain": 2}})");
    EXPECT_EQ(camera.priority, 3);
    EXPECT_FLOAT_EQ(camera.lens.fieldOfView, 50.0f);
    // The JSON names only fieldOfView inside lens. A nested object is merged field by field and
    // not replaced, so the far plane keeps its default of 1000.
    EXPECT_FLOAT_EQ(camera.lens.farClipPlane, 1000.0f);
    EXPECT_FLOAT_EQ(camera.body.cameraDistance, 7.0f);
    EXPECT_EQ(camera.body.damping, math::Vector3(0, 0, 1.5f));
    EXPECT_FLOAT_EQ(camera.noise.amplitudeGain, 0.0f);
    EXPECT_FLOAT_EQ(camera.noise.frequencyGain, 2.0f);

    reflect::overwriteFromJsonText(brain(), R"({
        "defaultBlend": {"style": "HardOut", "duration": 0.5,
                         "curve": [[0, 0, 0, 0], [1, 1, 0, 0]]},
        "ignoreTimeScale": true})");
    EXPECT_EQ(brain().defaultBlend.style, BlendStyle::HardOut);
    EXPECT_FLOAT_EQ(brain().defaultBlend.duration, 0.5f);
    // Each key is written as an array of four numbers, so the two inner arrays make two keys. The
    // style is written by its name.
    EXPECT_EQ(brain().defaultBlend.curve.keyCount(), 2);
    EXPECT_TRUE(brain().ignoreTimeScale);

    auto& blends = world().createDataAsset<BlendSettings>();
    reflect::overwriteFromJsonText(blends, R"({
        "blends": [{"from": "Menu", "blend": {"style": "Cut"}}]})");
    ASSERT_EQ(blends.blends.size(), 1u);
    // The entry leaves out the incoming camera, which then defaults to any camera. That is why the
    // lookup from Menu to Gameplay finds it.
    EXPECT_EQ(blends.blends[0].to, CustomBlend::kAnyCamera);
    ASSERT_NE(blends.find("Menu", "Gameplay"), nullptr);
    EXPECT_TRUE(blends.find("Menu", "Gameplay")->isCut());
}

} // namespace
} // namespace engine::vcam
