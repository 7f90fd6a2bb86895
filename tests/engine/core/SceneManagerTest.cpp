/*
 * Drives scene loading and unloading through the engine world, with a fake loader that builds
 * objects in code instead of reading scene files. A test asks for a load, calls frames() to let it
 * move on, then checks the open scenes. Each Marker writes its create and destroy callbacks to
 * g_events, so a test can compare their order as well as their number. Failures are provoked by
 * words in the scene path and checked through the captured log.
 */
#include "../support/EngineFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine::core;
using namespace engine::object;
using engine::testing::EngineFixture;

namespace {

// Shared by every Marker. The fixture clears it before each test, and a test clears it again just
// before the part it wants to measure.
std::vector<std::string> g_events;

class Marker : public Component {
public:
    // Static, so the count outlives a test in the same process; the fixture constructor sets it
    // back to 0.
    static inline int created = 0;
    void onCreate() override {
        ++created;
        g_events.push_back("create " + sceneObject().name());
    }
    void onDestroy() override { g_events.push_back("destroy " + sceneObject().name()); }
};

// Builds two marked objects per scene; a path containing "bad" fails halfway through.
class FakeLoader : public SceneLoader {
public:
    int prepared = 0;
    // Throws for a "missing" path before anything is counted or built. The PreparedScene can stay
    // empty because build() works from the scene's name and path alone.
    std::unique_ptr<PreparedScene> prepare(const std::string& path) override {
        if (path.find("missing") != std::string::npos) {
            throw std::runtime_error(path + ": file not found");
        }
        ++prepared;
        return std::make_unique<PreparedScene>();
    }
    // For a "bad" path the "-a" object and its Marker already exist when the exception leaves, so
    // the manager has a half-built scene to get rid of.
    void build(PreparedScene&, Scene& scene) override {
        SceneObject::create(scene.name() + "-a", &scene).addComponent<Marker>();
        if (scene.path().find("bad") != std::string::npos) {
            throw std::runtime_error(scene.path() + ": $.objects[1]: broken");
        }
        SceneObject::create(scene.name() + "-b", &scene).addComponent<Marker>();
    }
};

class SceneManagerTest : public EngineFixture {
protected:
    // The order of the list gives the build indices: Menu 0, Game 1, bad 2, missing 3. The body
    // runs after the loader member is constructed, so the address passed on is that of a live
    // object.
    SceneManagerTest() {
        Marker::created = 0;
        g_events.clear();
        scenes().setLoader(&loader);
        scenes().setBuildScenes({"scenes/Menu.scene.json", "scenes/Game.scene.json",
                                 "scenes/bad.scene.json", "scenes/missing.scene.json"});
    }
    SceneManager& scenes() { return world().scenes(); }
    FakeLoader loader;
};

TEST_F(SceneManagerTest, BuildListResolvesIndexPathAndName) {
    EXPECT_EQ(scenes().sceneCountInBuild(), 4);
    EXPECT_EQ(scenes().scenePathByBuildIndex(1), "scenes/Game.scene.json");
    // An index past the four entries gives an empty path, not an exception.
    EXPECT_EQ(scenes().scenePathByBuildIndex(9), "");
    EXPECT_EQ(SceneManager::sceneNameFromPath("a/b/Game.scene.json"), "Game");
}

TEST_F(SceneManagerTest, ReplacingLoadCompletesNextFrameAndKeepsPersistentObjects) {
    SceneObject& kept = SceneObject::create("kept");
    kept.keepAcrossLoads();
    // Held through a Ref because a plain reference could not be tested once the load has destroyed
    // the object.
    Ref<SceneObject> doomed(SceneObject::create("doomed"));
    scenes().loadScene("Game");
    // loadScene() only requests the load; the old scene stays active until the next frame.
    EXPECT_EQ(scenes().activeScene()->name(), "Test");
    frames(1);
    ASSERT_NE(scenes().activeScene(), nullptr);
    EXPECT_EQ(scenes().activeScene()->name(), "Game");
    EXPECT_EQ(scenes().activeScene()->buildIndex(), 1);
    EXPECT_EQ(scenes().sceneCount(), 1);
    EXPECT_FALSE(doomed);
    EXPECT_TRUE(Ref<SceneObject>(kept));
    // One Marker each for "Game-a" and "Game-b".
    EXPECT_EQ(Marker::created, 2);
}

TEST_F(SceneManagerTest, AsyncAdditiveLoadReportsProgressAcrossFrames) {
    auto op = scenes().loadSceneAsync(0, LoadMode::Additive);
    int completions = 0;
    op->completed = [&](SceneOperation&) {
        ++completions;
    };
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->progress(), 0.0f);
    frames(1);
    EXPECT_FALSE(op->isDone());
    // The first frame raises the progress, but no Marker has woken up yet; the second frame
    // finishes the load.
    EXPECT_GT(op->progress(), 0.0f);
    EXPECT_EQ(Marker::created, 0);
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scenes().sceneCount(), 2);
    EXPECT_EQ(scenes().activeScene()->name(), "Test");
    ASSERT_NE(op->scene(), nullptr);
    EXPECT_EQ(op->scene()->rootCount(), 2);

    // The scene reference is taken while the scene is still open and must not be used after the
    // unload.
    auto unload = scenes().unloadSceneAsync(*op->scene());
    frames(1);
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(scenes().sceneCount(), 1);
}

TEST_F(SceneManagerTest, FailedLoadsLeaveNothingBehindAndSayWhy) {
    struct Case {
        const char* name;
        const char* expectedInMessage;
    };
    // The three names fail at different stages: "bad" in build() with one object made, "missing"
    // in prepare(), and "Nowhere" because the scene list has no such name.
    for (Case c : {Case{"bad", "$.objects[1]: broken"}, Case{"missing", "file not found"},
                   Case{"Nowhere", "not in the build's scene list"}}) {
        engine::log::ScopedLogCapture capture;
        auto op = scenes().loadSceneAsync(c.name, LoadMode::Additive);
        frames(2);
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed());
        EXPECT_EQ(scenes().sceneCount(), 1) << c.name;
        EXPECT_EQ(scene().rootCount(), 0) << c.name;
        // Stays 0 even for "bad", whose first Marker was added before the throw: onCreate() does
        // not run for a scene that failed to build.
        EXPECT_EQ(Marker::created, 0) << c.name;
        ASSERT_FALSE(capture.entries().empty()) << c.name;
        EXPECT_NE(capture.entries().back().message.find(c.expectedInMessage), std::string::npos)
            << capture.entries().back().message;
    }
}

// The new scene is built before the open ones go, but it wakes up only after they are gone, so
// that nothing of the old scene meets the new one's creation steps.
TEST_F(SceneManagerTest, ReplacingLoadTearsTheOpenScenesDownBeforeTheNewOneWakesUp) {
    scenes().loadScene("Menu");
    frames(1);
    // Drops Menu's own creation events, so the list below holds just the swap.
    g_events.clear();
    scenes().loadScene("Game");
    frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"destroy Menu-a", "destroy Menu-b",
                                                  "create Game-a", "create Game-b"}));
    EXPECT_EQ(scenes().sceneCount(), 1);
    EXPECT_EQ(scenes().activeScene()->name(), "Game");
}

// A replacing load whose scene fails to build leaves the game where it was.
TEST_F(SceneManagerTest, FailedReplacingLoadKeepsTheOpenScenes) {
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "async" : "sync");
        Scene* before = scenes().activeScene();
        Ref<SceneObject> object(SceneObject::create("kept"));
        g_events.clear();
        engine::log::ScopedLogCapture capture;
        if (async) {
            auto op = scenes().loadSceneAsync("bad");
            frames(2);
            EXPECT_TRUE(op->failed());
        } else {
            scenes().loadScene("bad");
            frames(1);
        }
        EXPECT_EQ(scenes().sceneCount(), 1);
        EXPECT_EQ(scenes().activeScene(), before);
        EXPECT_TRUE(object);
        // Neither a create nor a destroy may show up for "bad-a", the object built before the
        // throw.
        EXPECT_TRUE(g_events.empty());
        ASSERT_FALSE(capture.entries().empty());
        EXPECT_NE(capture.entries().back().message.find("$.objects[1]: broken"), std::string::npos);
    }
}

} // namespace
