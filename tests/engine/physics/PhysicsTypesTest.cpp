/*
 * Checks that physics components can be created and changed through reflection: built from a scene
 * file, edited by field name while simulated, and found in the type registry. The fixture
 * registers the types and writes a small project into a temporary directory, which the first test
 * loads as its assets. The tests then step the simulation, because a field that merely reads back
 * correctly does not prove that the physics world received it.
 */
#include "engine/physics/PhysicsTypes.h"

#include "PhysicsFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/reflect/Reflection.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using math::Vector3;
using physics::BoxCollider;
using physics::Rigidbody;

// Uses both full type names and short ones such as "Rigidbody", so loading has to accept either.
// The hinge refers to the crate's body by its component id. Keep the order of the objects, since
// the test picks them by index.
constexpr const char* kScene = R"({
  "objects": [
    {"id": "floor", "name": "floor", "position": [0, -1, 0],
     "components": [{"type": "engine.physics.BoxCollider",
                     "fields": {"size": [20, 1, 20], "center": [0, 0.5, 0]}}]},
    {"id": "crate", "name": "crate", "position": [0, 3, 0],
     "components": [{"type": "engine.physics.Rigidbody", "id": "crateBody",
                     "fields": {"mass": 2, "angularDrag": 0.5, "constraints": 56}},
                    {"type": "BoxCollider", "fields": {"size": [1, 2, 1]}}]},
    {"id": "lid", "name": "lid", "position": [3, 5, 0],
     "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}},
                    {"type": "CapsuleCollider",
                     "fields": {"radius": 0.25, "height": 1.5, "direction": 0,
                                "isTrigger": true}},
                    {"type": "HingeJoint",
                     "fields": {"connectedBody": {"ref": "crateBody"}, "axis": [0, 0, 1],
                                "useLimits": true, "minAngle": -10, "maxAngle": 20}}]}
  ]
})";

class PhysicsTypes : public PhysicsFixture {
protected:
    // Registration comes first, as the scene's components are looked up by type name. The build
    // list gives the path of the scene that the test later loads by the name "Pit".
    PhysicsTypes() {
        physics::registerPhysicsTypes();
        root_.write("BuildScenes.json", R"({"scenes": ["scenes/Pit.scene.json"]})");
        root_.write("scenes/Pit.scene.json", kScene);
    }

    climb::test::TempDir root_{"climb-physics"};
};

TEST_F(PhysicsTypes, ASceneFileBuildsWorkingBodiesCollidersAndJoints) {
    engine_.useAssets(root_.path());
    world().scenes().loadScene("Pit");
    frames(1);
    core::Scene* scene = world().scenes().activeScene();
    ASSERT_NE(scene, nullptr);
    // Root objects come in file order: 0 is the floor, 1 the crate, 2 the lid.
    core::SceneObject* crate = scene->rootObjects()[1];
    core::SceneObject* lid = scene->rootObjects()[2];
    auto* body = crate->getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass(), 2.0f);
    EXPECT_EQ(body->angularDrag(), 0.5f);
    EXPECT_EQ(body->constraints(), physics::RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(crate->getComponent<BoxCollider>()->size(), (Vector3{1.0f, 2.0f, 1.0f}));
    auto* capsule = lid->getComponent<physics::CapsuleCollider>();
    EXPECT_TRUE(capsule->isTrigger());
    EXPECT_EQ(capsule->direction(), 0);
    EXPECT_TRUE(lid->getComponent<Rigidbody>()->isKinematic());
    auto* hinge = lid->getComponent<physics::HingeJoint>();
    // The reference must resolve to the very component on the crate, so pointers are compared.
    EXPECT_EQ(hinge->connectedBody(), body);
    EXPECT_EQ(hinge->minAngle(), -10.0f);
    EXPECT_TRUE(hinge->isConnected());

    // The hinge ties the crate to the lid, which is kinematic and would hold it up.
    hinge->setEnabled(false); // let the crate fall freely
    // 2 s of simulation, while the drop from y = 3 takes about 0.64 s. The crate is 2 high, so its
    // centre comes to rest at 1.
    frames(100);
    // The floor's top is at y = 0 (its centre is raised by half its height).
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsTypes, FieldsSetThroughTheRegistryReachTheSimulationAtOnce) {
    auto& slab = floor();
    auto& body = box("box", {0.0f, 2.0f, 0.0f});
    // Lets the box drop from 2 and settle on the floor, with its centre half a unit above the top.
    frames(100);
    ASSERT_NEAR(body.transform().position().y, 0.5f, 0.02f);
    // Overwrites the live component in place. The slab keeps its centre at y = -0.5 and grows to 3
    // high, so its top rises to -0.5 + 1.5 = 1 and a box resting on it would have its centre at
    // 1.5.
    reflect::overwriteFromJsonText(*slab.getComponent<BoxCollider>(),
                                   R"({"size": [20, 3, 20], "isTrigger": false})");
    reflect::setFieldAs<bool>(body, "useGravity", false);
    reflect::setFieldAs<float>(body, "mass", 4.0f);
    EXPECT_FALSE(body.useGravity());
    EXPECT_EQ(body.mass(), 4.0f);
    frames(60);
    // Pushed up by the grown floor, and no gravity to bring it back down.
    EXPECT_GT(body.transform().position().y, 1.4f);
}

TEST_F(PhysicsTypes, RegistersEveryComponentUnderItsFullName) {
    for (const char* name :
         {"engine.physics.Rigidbody", "engine.physics.Collider", "engine.physics.BoxCollider",
          "engine.physics.SphereCollider", "engine.physics.CapsuleCollider", "engine.physics.Joint",
          "engine.physics.HingeJoint", "engine.physics.ConeTwistJoint"}) {
        EXPECT_NE(reflect::TypeRegistry::find(name), nullptr) << name;
    }
    // The shared base is registered too, but marked abstract: finding a type does not mean a
    // component of it can be made.
    EXPECT_TRUE(reflect::TypeRegistry::find("engine.physics.Collider")->isAbstract());
}

} // namespace
} // namespace engine::testing
