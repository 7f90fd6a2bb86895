/*
 * Checks a version record and a set of screen metrics, both read through static members. The
 * version test simulates successive runs of one application: each run opens a new preference store
 * on the same file and builds a fresh engine, so what one run writes is what the next compares
 * with. The device tests set the screen's size and dpi by hand, then read the metrics or step
 * frames and count the ratio events. Those statics outlive a single test, so the fixtures reset
 * the application, the screen and the event's listeners.
 */
#include "CorvaneTools/ToolkitTypes.h"
#include "CorvaneTools/core/Helpers/AppVersion.h"
#include "CorvaneTools/core/Helpers/Device.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/support/EngineFixture.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using CorvaneTools::Core::Helpers::AppVersion;
using CorvaneTools::Core::Helpers::Device;
using engine::core::SceneObject;
using engine::device::Application;
using engine::device::Screen;

// ---- AppVersion -----------------------------------------------------------------------------

class AppVersionTest : public ::testing::Test {
protected:
    void SetUp() override {
        CorvaneTools::registerToolkitTypes();
        // Named after the running test, so that tests of this fixture do not read each other's
        // stored version.
        prefsFile_ = std::filesystem::path(CLIMB_TEST_BINARY_DIR) / "app-version-test" /
                     (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                      ".sqlite");
        std::filesystem::create_directories(prefsFile_.parent_path());
        // SQLite can keep "-wal" and "-shm" companions beside the main file. Leftovers from an
        // earlier run could bring back a stored version and spoil the first-launch step, so all
        // three go; removing a file that does not exist is no error.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(prefsFile_.string() + suffix);
        }
    }
    void TearDown() override { Application::reset(); }

    // What one run leaves behind: the static values read after its frames, and the pairs handed to
    // the callbacks, in call order.
    struct Launch {
        std::string previous;
        std::string current;
        bool updated;
        std::vector<std::pair<std::string, std::string>> calls;
    };

    // One run of the application: its own preference store opened on the same file, an engine,
    // and the version record created on an object that becomes active after `subscribe` ran.
    Launch launch(const std::string& version) {
        engine::prefs::PreferenceStore store(prefsFile_);
        engine::prefs::Prefs::install(&store);
        Application::setVersion(version);
        Launch result;
        {
            // The inner scope destroys the engine before the statics are read and before the store
            // it worked on goes away.
            engine::runtime::Engine engine(std::make_unique<engine::time::FixedStepClock>(0.1));
            SceneObject& object = engine.world().createSceneObject(
                "CorvaneTools.Core.Helpers.AppVersion", &engine.world().scenes().persistentScene());
            // Inactive while the component is added, so its creation step waits for
            // setActive(true) and the callback below is registered in time.
            object.setActive(false);
            AppVersion& record = object.addComponent<AppVersion>();
            record.WhenUpdated([&](const std::string& previous, const std::string& current) {
                result.calls.emplace_back(previous, current);
            });
            object.setActive(true);
            EXPECT_EQ(AppVersion::Instance(), &record);
            EXPECT_TRUE(record.whenUpdated.empty()) << "emptied by the creation step";

            // Added after the creation step: never called.
            record.WhenUpdated([&](const std::string&, const std::string&) {
                result.calls.emplace_back("late", "late");
            });
            // Two frames give the late callback a chance to run; if it did, the extra pair
            // {"late", "late"} would fail the comparison of calls in the test.
            engine.runFrames(2);
        }
        result.previous = AppVersion::previousVersion;
        result.current = AppVersion::currentVersion;
        result.updated = AppVersion::hasBeenUpdated;
        // The installed pointer refers to a local store, so it is withdrawn before that store is
        // destroyed on return.
        engine::prefs::Prefs::install(nullptr);
        return result;
    }

    std::filesystem::path prefsFile_;
};

TEST_F(AppVersionTest, ComparesWithThePreviousLaunchAndStoresTheCurrentVersion) {
    struct Step {
        const char* version;
        const char* expectedPrevious;
        bool expectedUpdated;
    };
    // The order matters, since each run is compared with the version stored by the one before. The
    // third finds 1.0.0 while running 1.2.0 and counts as updated; a missing value reads as 0.0.0,
    // so a first launch counts as updated too.
    const Step steps[] = {
        {"1.0.0", "0.0.0", true},  // first launch: nothing stored yet
        {"1.0.0", "1.0.0", false}, // same version again
        {"1.2.0", "1.0.0", true},  // an update
        {"1.2.0", "1.2.0", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.version);
        Launch run = launch(step.version);
        EXPECT_EQ(run.previous, step.expectedPrevious);
        EXPECT_EQ(run.current, step.version);
        EXPECT_EQ(run.updated, step.expectedUpdated);
        // One call per update and none for a repeated version: the third run expects {"1.0.0",
        // "1.2.0"}, the fourth an empty list.
        std::vector<std::pair<std::string, std::string>> expectedCalls;
        if (step.expectedUpdated) {
            expectedCalls.emplace_back(step.expectedPrevious, step.version);
        }
        EXPECT_EQ(run.calls, expectedCalls);
    }
    // A store opened afresh on the file shows that the version was written out, not just held by
    // the last run's store.
    engine::prefs::PreferenceStore store(prefsFile_);
    EXPECT_EQ(store.getString("AppVersion"), "1.2.0");
}

// ---- Device ---------------------------------------------------------------------------------

class DeviceTest : public engine::testing::EngineFixture {
protected:
    void SetUp() override {
        CorvaneTools::registerToolkitTypes();
        Screen::reset();
        Device::OnRatioChanged.clear();
    }
    void TearDown() override {
        // A handler may capture locals of the test body by reference, so none may stay subscribed
        // after it.
        Device::OnRatioChanged.clear();
        Screen::reset();
    }
};

TEST_F(DeviceTest, RatioChangesAreNoticedOnceEach) {
    // Set before the component exists, so 720 / 1280 = 0.5625 is the starting ratio and the first
    // frames have no change to report.
    Screen::setSize(720, 1280);
    SceneObject::create("Device").addComponent<Device>();
    EXPECT_FLOAT_EQ(Device::Ratio(), 720.0f / 1280.0f);

    int changes = 0;
    float seen = 0.0f;
    // Named, because the same delegate is passed to += here and to remove() further down.
    const CorvaneTools::Core::Delegate<> onChange([&] {
        ++changes;
        seen = Device::Ratio();
    });
    Device::OnRatioChanged += onChange;
    frames(2);
    EXPECT_EQ(changes, 0);

    Screen::setSize(1280, 720);
    frames(1);
    EXPECT_EQ(changes, 1);
    // Stored from inside the handler, so the new ratio is already readable while the event is
    // being raised.
    EXPECT_FLOAT_EQ(seen, 1280.0f / 720.0f);
    EXPECT_FLOAT_EQ(Device::b_ratio, 1280.0f / 720.0f);
    frames(3);
    EXPECT_EQ(changes, 1);

    // Same ratio at another size: no change.
    Screen::setSize(640, 360);
    frames(1);
    EXPECT_EQ(changes, 1);

    // Removing the handler ends the calls only: the ratio itself goes back to 0.5625 with the
    // screen.
    EXPECT_TRUE(Device::OnRatioChanged.remove(onChange));
    Screen::setSize(720, 1280);
    frames(1);
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(Device::Ratio(), 720.0f / 1280.0f);
}

TEST_F(DeviceTest, MetricsFollowTheScreen) {
    struct Case {
        int width, height, nativeWidth;
        float dpi;
        float downScale, resolutionDpi;
    };
    // The down-scale is the rendered width over the native one, and it scales the dpi: 540 / 1080
    // = 0.5 and 480 * 0.5 = 240.
    const Case cases[] = {
        {720, 1280, 720, 320.0f, 1.0f, 320.0f},
        {540, 960, 1080, 480.0f, 0.5f, 240.0f}, // rendering below the display's resolution
        {720, 1280, 720, 0.0f, 1.0f, 160.0f},   // unknown dpi: the fallback
        {1536, 2048, 1536, 264.0f, 1.0f, 264.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " @" << c.dpi);
        Screen::setSize(c.width, c.height);
        // The native height keeps the case's proportions, 1080 * 960 / 540 = 1920. Multiplying
        // first matters with integers: 960 / 540 alone would be cut to 1.
        Screen::setNativeSize(c.nativeWidth, c.nativeWidth * c.height / c.width);
        Screen::setDpi(c.dpi);
        const float diagonal =
            std::sqrt(static_cast<float>(c.width * c.width + c.height * c.height));
        EXPECT_FLOAT_EQ(Device::ResolutionDownScale(), c.downScale);
        EXPECT_FLOAT_EQ(Device::ResolutionDpi(), c.resolutionDpi);
        // An inch is 2.54 cm, so 240 dpi come to about 94.5 pixels per centimetre.
        EXPECT_FLOAT_EQ(Device::PxPerCm(), c.resolutionDpi / 2.54f);
        EXPECT_FLOAT_EQ(Device::FixedTargetDpi(), c.resolutionDpi);
        EXPECT_FLOAT_EQ(Device::DeviceDiagonal(), diagonal);
        // The diagonal in pixels times the dots per inch is far above 6.5 for any real screen.
        EXPECT_TRUE(Device::IsPhone());
        EXPECT_FALSE(Device::IsTablet());
    }
}

} // namespace
