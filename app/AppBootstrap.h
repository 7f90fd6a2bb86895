#pragma once

#include "RunOptions.h"

#include <memory>
#include <optional>
#include <string>

namespace engine::core {
class Engine;
}
namespace engine::prefs {
class PreferenceStore;
}

// The set-up every runner (headless, window) does around the game, in one place:
//
//   AppBootstrap bootstrap(options);
//   if (!bootstrap.prepare()) return 2;      // before the engine exists
//   engine::core::Engine engine(...);
//   auto scene = bootstrap.startEngine(engine); // engine running, no scene loaded yet
//   if (!scene) return 2;
//   ... load *scene, run frames ...
//   bootstrap.finish();                      // after the engine is gone (the destructor too)
//
// prepare(): the persistent data folder, the shared random seed, the preference store, the
// type registrations of every layer (engine, services, toolkit, game, demo), the toolkit's
// start-up hooks and the analytics service (keys from the configuration file, collector and
// remote values from the options). startEngine(): points the engine at the assets, plays the
// input script, picks the scene to play and runs the start-up hooks (the toolkit's singletons
// and data assets, the analytics pump on a persistent object).
class AppBootstrap {
public:
    explicit AppBootstrap(RunOptions options);
    ~AppBootstrap();
    AppBootstrap(const AppBootstrap&) = delete;
    AppBootstrap& operator=(const AppBootstrap&) = delete;

    // False, with the reason logged, when the run can't go on (an unreadable analytics
    // configuration).
    bool prepare();
    // The scene to play, or none (the reason logged) when the assets, the input script or the
    // build's scene list can't be used.
    std::optional<std::string> startEngine(engine::core::Engine& engine);
    // Stores the preferences, uninstalls the store and closes the analytics service. Runs
    // once; call it after the engine has been destroyed.
    void finish();

    const RunOptions& options() const { return options_; }

private:
    bool startAnalytics();

    RunOptions options_;
    std::unique_ptr<engine::prefs::PreferenceStore> store_;
    bool finished_ = false;
};
