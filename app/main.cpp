/*
 * Turns the command line into a RunOptions value and picks one way to run. The one-shot jobs are
 * tried first and end the program with their own exit code: listing types, exporting a queue,
 * checking data. Otherwise the same options go to the headless runner or to the window, and the
 * screenshot mode is a window run with a few options filled in. The asset folder is resolved
 * between the exports and the data check, because what follows reads it from the options.
 */
#include "AppBootstrap.h"
#include "AssetLocator.h"
#include "DataCheck.h"
#include "HeadlessRunner.h"
#include "QueueExport.h"
#include "RunOptions.h"
#include "WindowModule.h"
#include "engine/device/Application.h"
#include "engine/reflect/TypeListing.h"
#include "engine/runtime/Engine.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <fmt/core.h>
#include <iostream>
#include <map>

namespace {

// Registration has to precede the listing, which walks the registered types. The engine is
// constructed for the listing's sake and no scene is played in it.
int listRegisteredTypes() {
    AppBootstrap::registerTypes();
    // Defaults come from fresh instances, which may look for the running engine.
    engine::runtime::Engine engine;
    engine::reflect::TypeListing::write(std::cout);
    return 0;
}

// Gives 2 when preparation fails, before any file is looked at, and otherwise the result of the
// check. Preparation takes the headless setting as already made, so that call stays first.
int checkDataFiles(const RunOptions& options) {
    engine::device::Application::setHeadless(true);
    AppBootstrap bootstrap(options);
    if (!bootstrap.prepare()) {
        return 2;
    }
    int exitCode = 0;
    {
        // The inner scope destroys the engine before bootstrap.finish() runs. The exit code is
        // declared outside it to outlive the engine.
        engine::runtime::Engine engine;
        exitCode = DataCheck::run(engine, options.assetsDir);
    }
    bootstrap.finish();
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"climb: a one-finger ladder-climbing game.\n"
                 "Hold to place steps above the climber, release to let danger steps pass.\n"
                 "Without options it plays the first scene of assets/BuildScenes.json."};
    app.set_version_flag("--version", std::string(engine::device::Application::engineVersion()));

    RunOptions options;
    auto* headlessFlag = app.add_flag("--headless", options.headless,
                                      "run without a window at a fixed frame step (tests, bots)");
    app.add_option("--screenshot", options.screenshot,
                   "render offscreen at the fixed step and write the last frame (see --frames) "
                   "to this PNG file, then quit")
        ->excludes(headlessFlag);
    app.add_option("--scene", options.scene, "scene to play, by name or path (e.g. EngineDemo)");
    // Parsed into a plain number, as are the export paths and the adapter below into locals, and
    // moved into the options after parsing. The check refuses 0 and negative counts.
    long long frames = 0;
    auto* framesOption =
        app.add_option("--frames", frames,
                       "stop after this many frames (default: until the game quits)")
            ->check(CLI::PositiveNumber);
    app.add_option("--step", options.step,
                   "seconds per frame in headless and screenshot runs (default 1/60)")
        ->check(CLI::PositiveNumber);
    app.add_option("--seed", options.seed, "seed of the random source, for repeatable runs");
    app.add_option("--data-dir", options.dataDir,
                   "folder for preferences and saves (default: ~/.local/share/climb)");
    app.add_option("--assets", options.assetsDir,
                   "asset folder (default: the repository's assets/)");
    app.add_option(
           "--input", options.inputScript,
           "scripted input file (JSON: {\"events\": [{\"frame\": 10, \"type\": \"press\", ...}]})")
        ->check(CLI::ExistingFile);
    app.add_option("--analytics-config", options.analyticsConfig,
                   "analytics keys file that replaces the configured keys (JSON: "
                   "{\"AnalyticsGameKey\": ..., \"AnalyticsSecretKey\": ...}; default: the "
                   "keys of assets/Resources/CorvaneSettings.asset.json)")
        ->check(CLI::ExistingFile);
    app.add_option("--collector", options.collectorUrl,
                   "https address (or http to this machine) the analytics events are sent to "
                   "(default: only queued)");
    app.add_option("--remote-values", options.remoteValues,
                   "remote configuration values (JSON: {\"configs\": {\"Key\": \"value\"}, "
                   "\"abTest\": {\"id\": ..., \"variant\": ...}})")
        ->check(CLI::ExistingFile);
    using Corvane::Internal::Advertisement::AdvertisementAdapterKind;
    // The transformer replaces the typed name with its enumerator and ignores case, so "simulated"
    // and "Simulated" choose the same adapter; a name outside the map is a parse error.
    const std::map<std::string, AdvertisementAdapterKind> adNetworks{
        {"None", AdvertisementAdapterKind::None},
        {"Debug", AdvertisementAdapterKind::Debug},
        {"Simulated", AdvertisementAdapterKind::Simulated}};
    // This starting value does not act as the default: it is copied into the options only when
    // --ad-network was given.
    AdvertisementAdapterKind adNetwork = AdvertisementAdapterKind::Debug;
    auto* adNetworkOption =
        app.add_option("--ad-network", adNetwork,
                       "advertisement adapter: None, Debug (panels on screen) or Simulated (a "
                       "simulated mediation network; default: "
                       "assets/Resources/CorvaneAdvertisement.asset.json)")
            ->transform(CLI::CheckedTransformer(adNetworks, CLI::ignore_case));
    std::filesystem::path analyticsExport;
    auto* analyticsExportOption = app.add_option(
        "--export-analytics", analyticsExport,
        "write the queued analytics events of the data folder to this file as JSON lines, then "
        "exit (plays nothing)");
    std::filesystem::path attributionExport;
    app.add_option("--export-attribution", attributionExport,
                   "write the queued attribution events of the data folder to this file as JSON "
                   "lines, then exit (plays nothing)")
        ->excludes(analyticsExportOption);

    bool listTypes = false;
    app.add_flag("--list-types", listTypes,
                 "print every class that scene, template and asset files can name, with its "
                 "fields, their types and defaults, then exit");
    bool checkData = false;
    app.add_flag("--check-data", checkData,
                 "read every scene, template, data asset and input script under the asset "
                 "folder, print those refused and why, then exit (2 if any is refused)");

    // The macro returns from main by itself on a bad argument, and also after printing the text
    // for --help or --version, so the lines below see a valid command line.
    CLI11_PARSE(app, argc, argv);
    // The order of these tests decides between modes given together: with --list-types and
    // --check-data both present, the types are listed and the data is not checked.
    if (listTypes) {
        return listRegisteredTypes();
    }
    // An empty path means the option was not given. The exports need the data folder alone, so
    // they come before the search for assets.
    if (!analyticsExport.empty()) {
        return exportAnalyticsQueue(options.dataDir, analyticsExport);
    }
    if (!attributionExport.empty()) {
        return exportAttributionQueue(options.dataDir, attributionExport);
    }
    // Copied only if the option was used, so that an unset count stays distinguishable from a
    // number. The screenshot branch below relies on that.
    if (*framesOption) {
        options.frames = frames;
    }
    if (*adNetworkOption) {
        options.adNetwork = adNetwork;
    }
    // The program's own path goes along with the requested folder as a second input to the search.
    options.assetsDir = locateAssets(options.assetsDir, argv[0]);
    if (checkData) {
        return checkDataFiles(options);
    }
    if (options.headless) {
        return HeadlessRunner(options).run();
    }
    // A screenshot without --frames means one frame; with --frames 30 the thirtieth is written.
    // The variable must be set before the window run starts SDL, and the last argument 0 lets a
    // value already in the environment win.
    if (!options.screenshot.empty()) {
        if (!options.frames) {
            options.frames = 1;
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 0); // no window on screen unless asked for
    }
    return runInWindow(options);
}
