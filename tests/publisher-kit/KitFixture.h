/*
 * Gives the kit's tests a running engine and an adapter they can steer. The fixture clears the
 * kit's registry and stops its services on the way in and out, because that state is static and
 * would pass from one test to the next. The fake adapter queues show requests and leaves them
 * unanswered until a test completes them.
 */
#pragma once

#include "engine/core/SceneManager.h"
#include "engine/core/StartupHooks.h"
#include "engine/device/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ManualWallClock.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementBase.h"
#include "publisher-kit/Internal/CorvaneInternal.h"
#include "publisher-kit/PublisherKitTypes.h"
#include "services/analytics/AnalyticsService.h"
#include "services/attribution/AttributionService.h"
#include "services/social/SocialService.h"
#include "tests/support/TempDataFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kittest {

// A running engine (0.1 s frames) reading the repository's assets, one active scene, a manual
// wall clock, and the kit's registry emptied before and after each test.
class KitFixture : public ::testing::Test {
public:
    // The kit's analytics start the services, which keep their queues in the data folder.
    static void stopServices() {
        services::analytics::AnalyticsService::shutdown();
        services::attribution::AttributionService::shutdown();
        services::social::SocialService::shutdown();
    }

protected:
    // seconds() divides by this step and adds a half before cutting off the fraction: 0.3 / 0.1
    // comes out just below 3 and still gives 3 frames.
    static constexpr double kStep = 0.1;

    KitFixture()
        : engine_(std::make_unique<engine::time::FixedStepClock>(kStep)), clock_scope_(clock_) {
        engine_.useAssets(std::filesystem::path(CLIMB_SOURCE_DIR) / "assets");
        engine_.world().scenes().createScene("Test");
        Corvane::registerPublisherKitTypes();
        Corvane::Internal::CorvaneInternal::Reset();
        stopServices();
    }
    ~KitFixture() override {
        // Runs before the members are destroyed, so the services stop while their data folder
        // still exists.
        Corvane::Internal::CorvaneInternal::Reset();
        stopServices();
    }

    void frames(int count) { engine_.runFrames(count); }
    // Frames covering `seconds` of game time.
    void seconds(double s) { frames(static_cast<int>(s / kStep + 0.5)); }

    // Declared ahead of the engine so that it outlives it; clock_ likewise has to come before the
    // scope that refers to it.
    climb::test::TempDataFolder dataFolder_;
    engine::runtime::Engine engine_;
    engine::time::ManualWallClock clock_;
    engine::time::ScopedWallClock clock_scope_;
};

// An adapter that records requests and answers when the test says so.
class FakeAdapter : public Corvane::Internal::Advertisement::AdvertisementBase {
public:
    int initializeCalls = 0;
    int interstitials = 0;
    int rewardedVideos = 0;
    int bannersShown = 0;
    int bannersHidden = 0;
    bool available = true;
    // Interstitials and rewarded videos share this one queue, in request order.
    std::vector<ResultCallback> pending;
    std::vector<Callback> pendingBanners;

    void Initialize() override { ++initializeCalls; }
    bool IsInterstitialAvailable() override { return available; }
    void ShowInterstitial(ResultCallback onShown) override {
        ++interstitials;
        pending.push_back(std::move(onShown));
    }
    bool IsRewardedVideoAvailable() override { return available; }
    void ShowRewardedVideo(ResultCallback onRewardedFinished) override {
        ++rewardedVideos;
        pending.push_back(std::move(onRewardedFinished));
    }
    void ShowBanner(Callback onShown) override {
        ++bannersShown;
        pendingBanners.push_back(std::move(onShown));
    }
    void HideBanner(Callback onHidden) override {
        ++bannersHidden;
        // Unlike the show requests, hiding is answered at once.
        if (onHidden) {
            onHidden();
        }
    }
    void ShowTestSuite() override {}
    void RefreshUserConsent(bool) override {}

    // Completes the oldest full-screen request.
    void finish(bool result) {
        // Needs a pending request. The callback leaves the queue before it runs, so it can make a
        // new request without disturbing this one.
        auto callback = std::move(pending.front());
        pending.erase(pending.begin());
        if (callback) {
            callback(result);
        }
    }
    void finishBanners() {
        // Taken out first: a banner requested from within a callback goes to the emptied list and
        // waits for the next call.
        auto banners = std::move(pendingBanners);
        for (auto& callback : banners) {
            if (callback) {
                callback();
            }
        }
    }
};

} // namespace kittest
