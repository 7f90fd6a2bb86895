/*
 * Checks that registering the engine's types makes a sample from the core, physics, render, UI,
 * camera and audio modules findable by name, and that registering twice is harmless.
 */
#include "engine/EngineTypes.h"

#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

namespace {

using engine::reflect::TypeRegistry;

// Each test runs in its own process, so nothing but registerEngineTypes() registered these.
TEST(EngineTypes, EveryModuleIsRegisteredByNameOnceOnly) {
    engine::registerEngineTypes();
    // Taken after the first call; an equal count after the second shows that no type was added
    // again.
    const std::size_t count = TypeRegistry::all().size();
    for (const char* name :
         {"engine.core.Transform", "engine.physics.Rigidbody", "engine.physics.HingeJoint",
          "engine.render.Camera", "engine.render.ParticleSystem", "engine.ui.RectTransform",
          "engine.ui.Canvas", "engine.vcam.VirtualCamera", "engine.vcam.CameraBrain",
          "engine.audio.AudioSource", "engine.audio.AudioListener"}) {
        EXPECT_NE(TypeRegistry::find(name), nullptr) << name;
    }
    engine::registerEngineTypes();
    EXPECT_EQ(TypeRegistry::all().size(), count);
}

} // namespace
