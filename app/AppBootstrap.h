#pragma once

#include "AnalyticsKeys.h"
#include "RunOptions.h"
#include "engine/time/EngineWallClock.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::runtime {
class Engine;
}
namespace engine::prefs {
class PreferenceStore;
}

// The set-up every runner (headless, window) does around the game, in one place:
//
//   AppBootstrap bootstrap(options);
//   if (!bootstrap.prepare()) return 2;      // before the engine exists
//   engine::runtime::Engine engine(...);
//   auto scene = bootstrap.startEngine(engine); // engine running, no scene loaded yet
//   if (!scene) return 2;
//   int exitCode = bootstrap.playScene(engine, *scene, drawFrame);
//   bootstrap.stopEngine();                  // engine still there
//   bootstrap.finish();                      // after the engine is gone (the destructor too)
//
// prepare(): the persistent data folder, the shared random seed, the preference store, the
// type registrations of every layer (engine, services, toolkit, publisher kit, game, demo),
// the start-up hooks (toolkit, publisher kit, then the app's own: the keys of
// --analytics-config and the advertisement facade's initialisation), the analytics service's
// collector and remote values, and the run's advertisement adapter. startEngine(): points the
// engine at the assets, plays the input script, picks the scene to play and runs the start-up
// hooks; a run at a fixed step (headless, screenshot) gets a wall clock that follows the
// simulated time. stopEngine() lets go of what lives on the engine: the kit's managers and
// that clock.
class AppBootstrap {
public:
    explicit AppBootstrap(RunOptions options);
    ~AppBootstrap();
    AppBootstrap(const AppBootstrap&) = delete;
    AppBootstrap& operator=(const AppBootstrap&) = delete;

    // False, with the reason logged, when the run can't go on (an unreadable analytics keys
    // file).
    bool prepare();
    // The type registrations of every layer (part of prepare()), for tools that only need
    // the registry.
    static void registerTypes();
    // The scene to play, or none (the reason logged) when the assets, the input script or the
    // build's scene list can't be used.
    std::optional<std::string> startEngine(engine::runtime::Engine& engine);
    // Loads `scene` and runs frames (calling `afterFrame` after each) until the game quits or
    // the --frames count is reached; 1 when the scene fails to load, else 0.
    int playScene(engine::runtime::Engine& engine, const std::string& scene,
                  const std::function<void()>& afterFrame = {});
    // Tells the game it is quitting; call it while the engine still runs, after the last frame.
    void stopEngine();
    // Stores the preferences, uninstalls the store and closes the analytics and attribution
    // services. Runs once; call it after the engine has been destroyed.
    void finish();

    const RunOptions& options() const { return options_; }

private:
    bool prepareAnalytics();
    void installStartup();
    void useAnalyticsKeys();

    RunOptions options_;
    std::unique_ptr<engine::prefs::PreferenceStore> store_;
    // The keys of --analytics-config until the kit's configuration has taken them.
    std::optional<AnalyticsKeys> analyticsKeys_;
    std::optional<engine::time::EngineWallClock> simulatedClock_;
    std::optional<engine::time::ScopedWallClock> simulatedClockScope_;
    bool finished_ = false;
};
