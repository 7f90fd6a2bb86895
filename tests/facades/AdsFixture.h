/*
 * Prepares the world in which the advertisement tests run. Construction puts a controllable
 * adapter under the kit's manager, sets the kit up, then restarts analytics on a queue file in the
 * fixture's own folder. Tests create a facade with makeFacade, steer the network through the
 * adapter pointer, and read back what was queued with designEvents.
 */
#pragma once

#include "CorvaneTools/ToolkitTypes.h"
#include "CorvaneTools/core/BuildHelpers/BuildSetting.h"
#include "engine/core/World.h"
#include "facades/AdsAnalyticsTypes.h"
#include "facades/Advertisement.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementManager.h"
#include "publisher-kit/KitFixture.h"
#include "publisher-kit/PomelSDK/SDKSetup.h"
#include "services/analytics/AnalyticsService.h"
#include "tests/services/analytics/AnalyticsTestSupport.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace adstest {

using CorvaneTools::Core::BuildHelpers::BuildSetting;
using CorvaneTools::Core::BuildHelpers::BuildTypes;
using CorvaneTools::PomelManager::Advertisement;
using services::analytics::AnalyticsService;

// The kit started with a fake network adapter (ready, with advertisements), the analytics
// service queueing into a temporary folder, and a facade built for the given build type.
class AdsFixture : public kittest::KitFixture {
protected:
    AdsFixture() {
        CorvaneTools::registerToolkitTypes();
        CorvaneTools::registerAdsAnalyticsTypes();
        // Ownership moves into the manager and then into the kit, so the raw pointers are taken
        // before each move; afterwards the unique_ptr is null.
        auto fake = std::make_unique<kittest::FakeAdapter>();
        fake_ = fake.get();
        fake_->SetIsInitialized(true);
        auto manager = std::make_unique<Corvane::Internal::Advertisement::AdvertisementManager>(
            std::move(fake));
        internal_ = manager.get();
        Corvane::Internal::CorvaneInternal::UseAdvertisement(std::move(manager));
        Corvane::PomelSDK::SDKSetup::SetupSDK();
        // The service is reached through static calls and outlives a fixture, so it is stopped
        // before being configured with this test's queue file.
        AnalyticsService::shutdown();
        services::analytics::AnalyticsSettings settings;
        settings.queueFile = dir_.path() / "queue.sqlite";
        AnalyticsService::configure(settings);
        AnalyticsService::initialize("test-game", "test-secret");
    }
    // A destructor's body runs before the members are destroyed, so the service stops while dir_
    // still exists.
    ~AdsFixture() override { AnalyticsService::shutdown(); }

    // A facade on its own object, created under a build setting of `type`.
    Advertisement& makeFacade(BuildTypes type = BuildTypes::SoftLaunch,
                              engine::core::SceneObject* object = nullptr) {
        // The setting must exist before the component is added: on an active object the facade
        // takes its switches during creation. Passing an inactive object delays that step until
        // activation, leaving time to edit fields.
        auto& setting = engine_.world().createDataAsset<BuildSetting>();
        setting.buildType = type;
        setting.Initialize();
        if (object == nullptr) {
            object = &engine::core::SceneObject::create("Ads");
        }
        return object->addComponent<Advertisement>();
    }

    // The design events queued so far, oldest first.
    static std::vector<std::string> designEvents() {
        std::ostringstream out;
        AnalyticsService::exportQueue(out);
        std::vector<std::string> ids;
        for (const auto& line : services::analytics::test::parseLines(out.str())) {
            // An event without a category falls back to an empty string and is skipped.
            if (line.at("event").value("category", std::string()) == "design") {
                ids.push_back(line.at("event").value("event_id", std::string()));
            }
        }
        return ids;
    }

    services::analytics::test::TempDir dir_;
    // Non-owning, like internal_.
    kittest::FakeAdapter* fake_;
    Corvane::Internal::Advertisement::AdvertisementManager* internal_;
};

} // namespace adstest
