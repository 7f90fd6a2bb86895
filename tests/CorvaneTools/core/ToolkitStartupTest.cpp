/*
 * Runs the toolkit's start-up against an engine that reads the repository's assets, and checks
 * what exists afterwards. Installing puts named hooks in a static list, and running the pending
 * hooks creates the auto-initialized singletons and loads the data assets named by a type
 * attribute. Because hooks and preferences live outside the engine, the fixture clears them around
 * a test. The last tests cover lifetime: singletons stay through a replacing scene load, yet their
 * registrations end with the engine that held them.
 */
#include "CorvaneTools/ToolkitStartup.h"

#include "CorvaneTools/ToolkitTypes.h"
#include "CorvaneTools/core/BuildHelpers/BuildSetting.h"
#include "CorvaneTools/core/BuildHelpers/ScriptingSymbolManaged.h"
#include "CorvaneTools/core/DesignPatterns/SingletonAutoInitialize.h"
#include "CorvaneTools/core/DesignPatterns/SingletonDataAsset.h"
#include "CorvaneTools/core/DesignPatterns/SingletonDataAssetAttribute.h"
#include "CorvaneTools/core/DesignPatterns/StateMachineUpdater.h"
#include "CorvaneTools/core/Helpers/AppVersion.h"
#include "CorvaneTools/core/Helpers/Device.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupHooks.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/runtime/Engine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace corvane_startup_tests {

using namespace CorvaneTools::Core;
using namespace CorvaneTools::Core::DesignPatterns;
using engine::object::Ref;

// A test-only auto-initialized class: found by the start-up creation once registered.
class ProbeAutoInitialized : public SingletonAutoInitialize<ProbeAutoInitialized> {
public:
    CLIMB_REFLECTED(ProbeAutoInitialized);
    // Static, so it keeps its value from test to test in the same process; SetUp sets it back to
    // zero.
    static inline int created = 0;

protected:
    void onCreate() override {
        SingletonAutoInitialize::onCreate();
        ++created;
    }
};
CLIMB_REFLECT(ProbeAutoInitialized) {
    type.base<SingletonAutoInitialize<ProbeAutoInitialized>>();
}

// A data asset whose resource is absent, and one without an attribute (never loaded).
class ProbeMissingAsset : public SingletonDataAsset<ProbeMissingAsset> {
public:
    CLIMB_REFLECTED(ProbeMissingAsset);
};
CLIMB_REFLECT(ProbeMissingAsset) {
    type.base<SingletonDataAsset<ProbeMissingAsset>>().typeAttr(
        SingletonDataAssetAttribute::kKey, SingletonDataAssetAttribute("NoSuchResource").toValue());
}

class ProbeUnnamedAsset : public SingletonDataAsset<ProbeUnnamedAsset> {
public:
    CLIMB_REFLECTED(ProbeUnnamedAsset);
};
CLIMB_REFLECT(ProbeUnnamedAsset) {
    type.base<SingletonDataAsset<ProbeUnnamedAsset>>();
}

namespace {

using engine::core::StartupHooks;

// Start-up as the app runs it: an engine reading the repository's assets, no scene yet.
class ToolkitStartupTest : public ::testing::Test {
protected:
    // Every frame advances game time by 0.1 s whatever the real time taken, so results don't
    // depend on the speed of the machine.
    ToolkitStartupTest() : engine_(std::make_unique<engine::time::FixedStepClock>(0.1)) {
        engine_.useAssets(std::filesystem::path(CLIMB_SOURCE_DIR) / "assets");
    }
    void SetUp() override {
        // Hooks left over from another test would make has() and runPending() report on that
        // test's work instead of this one's.
        StartupHooks::clear();
        // The probes have to be registered before the hooks run, since start-up creation finds its
        // classes through the type registry.
        engine::reflect::registerTypes<ProbeAutoInitialized, ProbeMissingAsset,
                                       ProbeUnnamedAsset>();
        ProbeAutoInitialized::created = 0;
    }
    void TearDown() override {
        StartupHooks::clear();
        // Stored preferences are reached without the engine, so the version key is deleted by hand
        // to keep one test's value from reaching the next.
        engine::prefs::Prefs::deleteKey(Helpers::AppVersion::kPreferenceKey);
    }

    // Installing comes first: runPending() only has something to run once the hooks are in the
    // list.
    void runStartup() {
        CorvaneTools::installToolkitStartup();
        StartupHooks::runPending();
    }

    // A failed ASSERT here returns from this helper only, and the calling test goes on with its
    // next line. The null check comes first because the later lines dereference the instance.
    // Finding exactly one T in the world rules out a second copy beside the registered one.
    template <class T>
    void expectPersistentNamedInstance() {
        Ref<T> instance = T::Instance();
        ASSERT_TRUE(instance) << engine::reflect::TypeRegistry::get<T>().name();
        EXPECT_EQ(instance->sceneObject().name(), engine::reflect::TypeRegistry::get<T>().name());
        EXPECT_TRUE(instance->sceneObject().isKeptAcrossLoads());
        EXPECT_TRUE(instance->sceneObject().activeInHierarchy());
        EXPECT_EQ(engine_.world().findAll<T>().size(), 1u);
    }

    engine::runtime::Engine engine_;
};

// Installing twice and running once must still give one onCreate() call; a count of 2 would mean
// the second install had led to another creation.
TEST_F(ToolkitStartupTest, InstallsEachHookOnce) {
    CorvaneTools::installToolkitStartup();
    CorvaneTools::installToolkitStartup();
    EXPECT_TRUE(StartupHooks::has("CorvaneTools.SingletonAutoInitialize"));
    EXPECT_TRUE(StartupHooks::has("CorvaneTools.SingletonDataAsset"));
    StartupHooks::runPending();
    EXPECT_EQ(ProbeAutoInitialized::created, 1);
}

TEST_F(ToolkitStartupTest, CreatesEveryAutoInitializedSingletonBeforeTheFirstScene) {
    runStartup();
    expectPersistentNamedInstance<StateMachineUpdater>();
    expectPersistentNamedInstance<Helpers::AppVersion>();
    expectPersistentNamedInstance<Helpers::Device>();
    expectPersistentNamedInstance<ProbeAutoInitialized>();
    // Scene objects take the full reflected type name, with dots between the namespaces, so
    // renaming a namespace changes this string.
    EXPECT_EQ(StateMachineUpdater::Instance()->sceneObject().name(),
              "CorvaneTools.Core.DesignPatterns.StateMachineUpdater");
    // No scene was made up to hold them.
    EXPECT_EQ(engine_.world().scenes().sceneCount(), 0);
    EXPECT_EQ(Helpers::AppVersion::kExecutionOrder, -1100);
    EXPECT_EQ(Helpers::Device::Instance()->executionOrder(), -1100);
    EXPECT_EQ(StateMachineUpdater::Instance()->executionOrder(), -1100);
}

TEST_F(ToolkitStartupTest, LoadsSingletonDataAssetsFromPackagedResources) {
    runStartup();
    Ref<BuildHelpers::BuildSetting> setting = BuildHelpers::BuildSetting::Instance();
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->BuildType(), BuildHelpers::BuildTypes::Development);
    // Compares addresses: Instance() has to be the very object the asset database hands out for
    // that path, not a copy with equal fields.
    EXPECT_EQ(setting.get(),
              engine::assets::AssetDatabase::current().load("Resources/BuildHelpersSetting"));
    EXPECT_TRUE(BuildHelpers::ScriptingSymbolManaged::Instance());
    // Both an absent resource and a missing attribute end in a null instance, and start-up still
    // carries on to load the other assets.
    EXPECT_FALSE(ProbeMissingAsset::Instance());
    EXPECT_FALSE(ProbeUnnamedAsset::Instance());
}

TEST_F(ToolkitStartupTest, AutoInitializedSingletonsSurviveAReplacingSceneLoad) {
    runStartup();
    // Holding the reference from before the loads lets the end of the test tell a surviving
    // updater from one created anew.
    Ref<StateMachineUpdater> updater = StateMachineUpdater::Instance();
    // Scenes of one object each.
    struct OneObjectLoader final : engine::core::SceneLoader {
        std::unique_ptr<engine::core::PreparedScene> prepare(const std::string&) override {
            return std::make_unique<engine::core::PreparedScene>();
        }
        // Adds one object to the scene it is given, whatever scene name was asked for.
        void build(engine::core::PreparedScene&, engine::core::Scene& scene) override {
            engine::core::World::current().createSceneObject("Content", &scene);
        }
    } loader;
    auto& scenes = engine_.world().scenes();
    scenes.setLoader(&loader);
    scenes.setBuildScenes({"Level.scene.json"});
    scenes.loadScene("Level");
    engine_.runFrames(1);
    ASSERT_EQ(scenes.sceneCount(), 1);
    // The first load went from no scene to one. This one replaces it: the count stays at 1 instead
    // of rising to 2, and that is the moment an object not kept across loads would be lost.
    scenes.loadScene("Level");
    engine_.runFrames(1);
    ASSERT_EQ(scenes.sceneCount(), 1);
    EXPECT_TRUE(updater);
    EXPECT_EQ(StateMachineUpdater::Instance(), updater);
}

// Builds its own engines instead of using the fixture, because it needs one to end before the next
// begins.
TEST(SingletonRegistrationTest, InstancesEndWithTheirEngine) {
    CorvaneTools::registerToolkitTypes();
    {
        engine::runtime::Engine engine(std::make_unique<engine::time::FixedStepClock>(0.1));
        SingletonAutoInitializeBase::createAll();
        ASSERT_TRUE(StateMachineUpdater::Instance());
        // No hook loads the asset here, so Initialize() is called directly to register it as the
        // instance.
        engine.world().createDataAsset<BuildHelpers::BuildSetting>().Initialize();
        ASSERT_TRUE(BuildHelpers::BuildSetting::Instance());
    }
    // A later engine reuses object ids; the old registrations must not resolve into it.
    engine::runtime::Engine engine(std::make_unique<engine::time::FixedStepClock>(0.1));
    engine.world().scenes().createScene("Later");
    // Fills the new world with objects so that ids used by the first engine are likely to be taken
    // again.
    for (int i = 0; i < 8; ++i) {
        engine::core::SceneObject::create("Filler").addComponent<Helpers::Device>();
    }
    // Compares the id and not just the truth of the reference: a stale id that happens to match no
    // live object would also read as null, while an empty id shows that the registration itself is
    // gone.
    EXPECT_EQ(StateMachineUpdater::Instance().id(), engine::object::ObjectId{});
    EXPECT_EQ(BuildHelpers::BuildSetting::Instance().id(), engine::object::ObjectId{});
    engine::prefs::Prefs::deleteKey(Helpers::AppVersion::kPreferenceKey);
}

} // namespace
} // namespace corvane_startup_tests
