/*
 * Checks how the kit comes up: the start-up hook, the registry that loads the configuration and
 * builds the adapter, and what is chosen when resources are absent or name another adapter. The
 * registry builds its parts on use after a Reset, so assets, types and overrides have to be set
 * before anything is asked of it. Tests on the fixture get set-up and clean-up done for them; the
 * plain ones build their own engine to control the scene or the asset folder, and reset the
 * registry themselves.
 */
#include "publisher-kit/PublisherKitStartup.h"

#include "KitFixture.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "publisher-kit/CorvaneCustomConstants.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementManager.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementSetting.h"
#include "publisher-kit/Internal/Advertisement/DebugAdvertisementManager.h"
#include "publisher-kit/Internal/Configuration/GameInfos.h"
#include "publisher-kit/PomelSDK/Advertisement/AdvertisementManager.h"
#include "publisher-kit/PomelSDK/Analytics/AnalyticsManager.h"
#include "publisher-kit/PomelSDK/CorvaneSDK.h"
#include "publisher-kit/PomelSDK/CrossPromotion.h"
#include "publisher-kit/PomelSDK/SDKSetup.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace Corvane;
using engine::core::SceneObject;
using engine::core::StartupHooks;

class PublisherKitStartupTest : public kittest::KitFixture {};

TEST_F(PublisherKitStartupTest, StartupHookCreatesTheKitObjectOnceWithItsManagers) {
    // The hook list is static, so leftovers from elsewhere would run too; it is emptied again at
    // the end.
    StartupHooks::clear();
    installPublisherKitStartup();
    // Installed twice and then set up once more by hand, yet a single kit object is expected
    // below.
    installPublisherKitStartup();
    StartupHooks::runPending();
    PomelSDK::SDKSetup::SetupSDK(); // a second run finds the object and stops
    frames(1);

    auto sdks = engine_.world().findAll<PomelSDK::CorvaneSDK>();
    ASSERT_EQ(sdks.size(), 1u);
    SceneObject& object = sdks[0]->sceneObject();
    EXPECT_EQ(object.name(), "CorvaneSDK");
    EXPECT_TRUE(object.isKeptAcrossLoads());
    EXPECT_EQ(PomelSDK::CorvaneSDK::Instance().get(), sdks[0]);
    // Added in order after the entry component: cross-promotion, advertisement, analytics.
    auto components = object.components();
    // Stops here on a wrong count, since the fixed indices below depend on it.
    ASSERT_EQ(components.size(), 5u); // transform and entry first
    EXPECT_NE(dynamic_cast<PomelSDK::CrossPromotion*>(components[2]), nullptr);
    EXPECT_EQ(components[3], PomelSDK::CorvaneSDK::Advertisement().get());
    EXPECT_EQ(components[4], PomelSDK::CorvaneSDK::Analytics().get());
    // Advertisement was initialised: the default (debug) adapter is ready.
    EXPECT_TRUE(Internal::CorvaneInternal::Advertisement()->IsSdkInitialized());
    StartupHooks::clear();
}

TEST_F(PublisherKitStartupTest, RegistryLoadsThePackagedConfigurationBeforeTheAdapter) {
    auto* infos = Internal::CorvaneInternal::ConfigurationObject();
    ASSERT_NE(infos, nullptr);
    // The adapter built during the registry's initialisation sees the configuration.
    auto* adapter = Internal::CorvaneInternal::Advertisement()->Adapter();
    ASSERT_NE(adapter, nullptr);
    EXPECT_NE(dynamic_cast<Internal::Advertisement::DebugAdvertisementManager*>(adapter), nullptr);
    // The same pointer, not merely equal content: the adapter holds the registry's own object.
    EXPECT_EQ(adapter->Configuration(), infos);
    EXPECT_EQ(adapter->ConfigurationType(), Internal::Configuration::ConfigType::Android);
    // Addresses are compared, so the method must return the member itself and not a copy of it.
    EXPECT_EQ(&infos->GetConfigurationForCurrentPlatform(), &infos->AndroidConfiguration);
}

// Start-up runs before the first scene: everything goes to the kept-across-loads scene and no
// stray scene is made.
TEST(PublisherKitBeforeTheFirstSceneTest, BuildsInTheKeptAcrossLoadsScene) {
    // Declared first so that the folder outlives the engine and is still there when the services
    // stop.
    climb::test::TempDataFolder data; // the kit's analytics start services that keep queues
    // A plain engine rather than the fixture, which creates a scene in its constructor and so
    // could not show the state before the first one.
    engine::runtime::Engine engine(std::make_unique<engine::time::FixedStepClock>(0.1));
    engine.useAssets(std::filesystem::path(CLIMB_SOURCE_DIR) / "assets");
    registerPublisherKitTypes();
    Internal::CorvaneInternal::Reset();
    PomelSDK::SDKSetup::SetupSDK();
    EXPECT_EQ(engine.world().scenes().activeScene(), nullptr);
    auto sdk = PomelSDK::CorvaneSDK::Instance();
    ASSERT_TRUE(sdk);
    engine::core::Scene* persistent = &engine.world().scenes().persistentScene();
    EXPECT_EQ(sdk->sceneObject().scene(), persistent);
    auto background = PomelSDK::CorvaneSDK::Advertisement()->BannerBackground;
    ASSERT_TRUE(background);
    EXPECT_EQ(background->scene(), persistent);
    // The background is a root object, not a child of the kit object.
    EXPECT_EQ(background->transform().parent(), nullptr);
    Internal::CorvaneInternal::Reset();
    kittest::KitFixture::stopServices();
}

// An app without the kit's resources: no configuration, default constants, debug adapter.
TEST(PublisherKitWithoutResourcesTest, FallsBackToDefaults) {
    engine::runtime::Engine engine(std::make_unique<engine::time::FixedStepClock>(0.1));
    climb::test::TempDir dir("climb-kit-empty-assets");
    const std::filesystem::path root = dir.path();
    // The folder exists but is empty, so a lookup of a kit resource finds nothing.
    std::filesystem::create_directories(root / "Resources");
    engine.useAssets(root);
    engine.world().scenes().createScene("Test");
    registerPublisherKitTypes();
    Internal::CorvaneInternal::Reset();
    EXPECT_EQ(Internal::CorvaneInternal::ConfigurationObject(), nullptr);
    CorvaneCustomConstants* constants = Internal::CorvaneInternal::ConfigurationConstants();
    ASSERT_NE(constants, nullptr);
    // With no resource to read, these are the values the constants object starts with.
    EXPECT_EQ(constants->InterstitialDelay, 30);
    EXPECT_EQ(constants->BannerHeight, 168);
    EXPECT_EQ(Internal::Advertisement::AdvertisementSetting::ConfiguredKind(),
              Internal::Advertisement::AdvertisementAdapterKind::Debug);
    Internal::CorvaneInternal::Reset();
}

TEST(PublisherKitAdapterSettingTest, NoneBuildsAManagerWithoutAdapter) {
    engine::runtime::Engine engine(std::make_unique<engine::time::FixedStepClock>(0.1));
    climb::test::TempDir dir("climb-kit-none-adapter");
    const std::filesystem::path root = dir.path();
    std::filesystem::create_directories(root / "Resources");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the engine is pointed at the folder.
    std::ofstream(root / "Resources/CorvaneAdvertisement.asset.json")
        << R"({"type": "Corvane.Internal.Advertisement.AdvertisementSetting",
               "fields": {"adapter": "None"}})";
    engine.useAssets(root);
    engine.world().scenes().createScene("Test");
    registerPublisherKitTypes();
    Internal::CorvaneInternal::Reset();
    EXPECT_EQ(Internal::CorvaneInternal::Advertisement()->Adapter(), nullptr);
    // Drops the manager built without an adapter; the next access then builds a new one under the
    // override.
    Internal::CorvaneInternal::Reset();

    // A run's override wins over the resource until it is taken back.
    using Internal::Advertisement::AdvertisementAdapterKind;
    using Internal::Advertisement::AdvertisementSetting;
    AdvertisementSetting::OverrideKind(AdvertisementAdapterKind::Debug);
    EXPECT_EQ(AdvertisementSetting::ConfiguredKind(), AdvertisementAdapterKind::Debug);
    EXPECT_NE(Internal::CorvaneInternal::Advertisement()->Adapter(), nullptr);
    Internal::CorvaneInternal::Reset();
    // Takes the override back so that it does not reach later tests; the resource in the folder
    // decides again.
    AdvertisementSetting::OverrideKind(std::nullopt);
    EXPECT_EQ(AdvertisementSetting::ConfiguredKind(), AdvertisementAdapterKind::None);
}

} // namespace
