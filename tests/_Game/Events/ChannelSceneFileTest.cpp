/*
 * Writes a small project of channel assets, two scenes and a build list to a temporary directory,
 * loads it into a running engine and checks the wiring that results. A raised channel calls its
 * subscribed listeners, each listener runs the calls bound in its Response, and the ChannelProbe
 * components record what reached them. Channels belong to the asset database and listeners to a
 * scene, so the tests also cover what remains when one of them goes away.
 */
#include "ChannelFixture.h"
#include "_Game/Scripts/Events/FloatEventListener.h"
#include "_Game/Scripts/Events/FloatEventSO.h"
#include "_Game/Scripts/Events/OnGameStartListener.h"
#include "_Game/Scripts/Events/VoidEventListener.h"
#include "_Game/Scripts/Events/VoidEventSO.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::core::SceneObject;

namespace {

// Channels and listeners as the game's scenes describe them: channel assets named by file,
// listener responses bound to operations of scene components by name.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Ladder", "components": [{"type": "ChannelProbe", "id": "ladder"}]},
    {"name": "Camera", "components": [{"type": "ChannelProbe", "id": "camera"}]},
    {"name": "Held listener", "components": [{"type": "FloatEventListener", "fields": {
       "Event": {"asset": "Channels/OnFingerHeld"},
       "Response": {"calls": [
         {"target": {"ref": "ladder"}, "method": "OnHold", "dynamic": true},
         {"target": {"ref": "camera"}, "method": "OnHold", "dynamic": true},
         {"target": {"ref": "ladder"}, "method": "OnHold", "argument": 0.25}]}}}]},
    {"name": "Up listener", "components": [{"type": "VoidEventListener", "fields": {
       "Event": {"asset": "Channels/OnFingerUp"},
       "Response": {"calls": [{"target": {"ref": "ladder"}, "method": "OnRelease"}]}}}]},
    {"name": "Start listener", "components": [{"type": "OnGameStartListener", "fields": {
       "Event": {"asset": "Channels/OnFingerUp"},
       "Response": {"calls": [{"target": {"ref": "camera"}, "method": "OnRelease"}]}}}]}
  ]
})";

class ChannelSceneFileTest : public ChannelFixture {
protected:
    // All files must exist before the engine is pointed at the directory and told to load. The
    // frame at the end lets the scene's listeners wake up and subscribe, which the tests rely on
    // from their first line.
    ChannelSceneFileTest() {
        write("Channels/OnFingerHeld.asset.json",
              R"({"type": "FloatEventSO", "fields": {"Name": "finger held"}})");
        // Gives no fields, so this channel keeps the defaults of its class.
        write("Channels/OnFingerUp.asset.json", R"({"type": "VoidEventSO"})");
        write("scenes/Main.scene.json", kScene);
        // Has no objects; loading it serves to unload Main.
        write("scenes/Empty.scene.json", R"({"objects": []})");
        write("BuildScenes.json",
              R"({"scenes": ["scenes/Main.scene.json", "scenes/Empty.scene.json"]})");
        engine_.useAssets(root_.path());
        world().scenes().loadScene("Main");
        frames(1);
    }
    void write(const std::string& relative, const std::string& text) {
        root_.write(relative, text);
    }

    template <class T>
    T& asset(const char* name) {
        // Assets are named by their path below the root without the ".asset.json" ending, the same
        // form the scene file uses.
        auto* found = dynamic_cast<T*>(engine::assets::AssetDatabase::current().load(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    ChannelProbe& probe(const char* objectName) {
        // Looks through the root objects of the active scene only, so it finds nothing from a
        // scene that has been replaced.
        for (SceneObject* root : world().scenes().activeScene()->rootObjects()) {
            if (root->name() == objectName) {
                return *root->getComponent<ChannelProbe>();
            }
        }
        throw std::runtime_error(std::string("no object ") + objectName);
    }

    climb::test::TempDir root_{"climb-channels"};
};

TEST_F(ChannelSceneFileTest, BoundOperationsReceiveTheRaisedValue) {
    auto& held = asset<FloatEventSO>("Channels/OnFingerHeld");
    EXPECT_EQ(held.Name, "finger held");
    ASSERT_EQ(held.listeners.size(), 1u);

    held.Raise(0.75f);
    // Ladder is bound twice. The dynamic call passes on the raised 0.75, while the other ignores
    // it and sends its fixed argument 0.25. They run in the order of the scene file, and Camera
    // has just the dynamic one.
    EXPECT_EQ(probe("Ladder").calls,
              (std::vector<std::string>{"OnHold(0.750000)", "OnHold(0.250000)"}));
    EXPECT_EQ(probe("Camera").calls, (std::vector<std::string>{"OnHold(0.750000)"}));
}

TEST_F(ChannelSceneFileTest, ListenersNamingOneAssetShareIt) {
    auto& up = asset<VoidEventSO>("Channels/OnFingerUp");
    ASSERT_EQ(up.listeners.size(), 2u);
    // Subscription follows the order of objects in the scene, so "Up listener" is at index 0 and
    // "Start listener" at index 1.
    EXPECT_NE(dynamic_cast<OnGameStartListener*>(up.listeners[1].get()), nullptr);
    // Compares addresses: the listener refers to the very asset that was loaded here by name, not
    // to an equal copy.
    EXPECT_EQ(up.listeners[0]->Event.get(), &up);

    up.Raise();
    EXPECT_EQ(probe("Ladder").calls, (std::vector<std::string>{"OnRelease()"}));
    EXPECT_EQ(probe("Camera").calls, (std::vector<std::string>{"OnRelease()"}));
}

TEST_F(ChannelSceneFileTest, CallsToDestroyedTargetsAreSkipped) {
    auto& held = asset<FloatEventSO>("Channels/OnFingerHeld");
    world().destroy(probe("Ladder").sceneObject());
    // The destruction is carried out during this frame. The bound calls stay in the Response, now
    // with a target that no longer exists.
    frames(1);
    // Opened after the destruction, so it shows whether raising the channel logs anything.
    engine::log::ScopedLogCapture capture;
    held.Raise(1.0f);
    // The dead Ladder call comes first in the list, so this also shows that skipping it does not
    // stop the calls after it.
    EXPECT_EQ(probe("Camera").calls, (std::vector<std::string>{"OnHold(1.000000)"}));
    EXPECT_TRUE(capture.entries().empty());
}

TEST_F(ChannelSceneFileTest, UnloadedScenesLeaveNoListenersBehind) {
    auto& held = asset<FloatEventSO>("Channels/OnFingerHeld");
    auto& up = asset<VoidEventSO>("Channels/OnFingerUp");
    // Replaces Main, so its listeners are destroyed and must take themselves off both channels.
    // The references to the channels remain usable because the assets are not part of the scene.
    world().scenes().loadScene("Empty");
    frames(1);
    EXPECT_TRUE(held.listeners.empty());
    EXPECT_TRUE(up.listeners.empty());
    EXPECT_EQ(&held, &asset<FloatEventSO>("Channels/OnFingerHeld")) << "the asset outlives scenes";
    // Raising a channel that has no listeners must do no harm.
    held.Raise(1.0f);

    world().scenes().loadScene("Main");
    frames(1);
    // One and not two: the reloaded scene subscribes its new listener, and nothing is left over
    // from the first load.
    EXPECT_EQ(held.listeners.size(), 1u);
}

TEST_F(ChannelSceneFileTest, ColourListenersCarryTheirOwnDefaults) {
    auto& up = asset<VoidEventSO>("Channels/OnFingerUp");
    // Index 1 is the start listener. Casting to a reference throws if the type is wrong, so the
    // checks below cannot run on another class.
    auto& start = dynamic_cast<OnGameStartListener&>(*up.listeners[1]);
    // The scene sets only Event and Response on this listener, so both colours come from the class
    // itself.
    EXPECT_EQ(start.textColor, "FFFDD0");
    EXPECT_EQ(start.newColor, "34F541");
    // Copies newColor over textColor, so the text goes from "FFFDD0" to "34F541".
    start.SetTextColor();
    EXPECT_EQ(start.textColor, "34F541");
}

} // namespace
