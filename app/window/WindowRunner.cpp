/*
 * Plays one scene in an SDL window, or draws a fixed number of frames hidden and saves a picture.
 * Lifetimes nest: fonts and window outlive the renderer, which outlives the engine, and the
 * bootstrap is finished after the engine has gone. Each frame comes back from playScene through a
 * callback that draws, swaps and waits. Exit code 2 stands for failed preparation or no scene to
 * play, 3 for fonts or window that would not open, 4 for a picture that could not be written.
 */
#include "window/WindowRunner.h"

#include "AppBootstrap.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/FrameLimiter.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlInputSource.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/device/ScreenCapture.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockSource.h"
#include "engine/ui/FontMetrics.h"

#include <fmt/core.h>
#include <optional>

namespace {

namespace device = engine::device;
namespace sdl = engine::backend::sdl;
using engine::log::Log;

// Undoes the process-wide installations of a run, however it ends.
struct Installed {
    ~Installed() {
        device::ScreenCapture::setProvider(nullptr);
        engine::ui::FontMetrics::install(nullptr);
    }
};

} // namespace

int WindowRunner::run() {
    bool screenshot = !options_.screenshot.empty();
    device::Application::setHeadless(false);
    device::Application::setPlatform(device::Platform::Desktop);
    AppBootstrap bootstrap(options_);
    if (!bootstrap.prepare()) {
        return 2;
    }
    // Optionals allow both to be constructed inside the try block below and still live until the
    // end of the run.
    std::optional<sdl::FontLibrary> fonts;
    std::optional<sdl::SdlWindow> window;
    Installed installed; // undone before the fonts and the window go

    try {
        fonts.emplace(options_.assetsDir);
        sdl::WindowOptions look;
        // A screenshot run stays hidden and does not wait for the display, since its time comes
        // from the step and not from the wall clock.
        look.hidden = screenshot;
        look.vsync = !screenshot;
        window.emplace(look);
    } catch (const std::exception& error) {
        Log::error("cannot open the window: {}", error.what());
        return 3;
    }
    // Hands out a pointer into the optional above, so the fonts must stay put for as long as it is
    // installed.
    engine::ui::FontMetrics::install(&*fonts);
    device::Screen::setSize(window->drawableWidth(), window->drawableHeight());

    int exitCode = 0;
    {
        // Needs the window to be open already, as its drawing goes there. Being declared ahead of
        // the engine, it is destroyed after it.
        sdl::GlRenderer renderer(options_.assetsDir, *fonts);
        std::unique_ptr<engine::time::ClockSource> clock;
        // With a fixed step, game time depends on the frame count alone: 60 frames at 1/60 make
        // one second, however long the drawing takes.
        if (screenshot) {
            clock = std::make_unique<engine::time::FixedStepClock>(options_.step);
        } else {
            clock = std::make_unique<engine::time::RealClock>();
        }
        engine::runtime::Engine engine(std::move(clock));
        engine.input().setMouseDrivesTouch(true);
        sdl::SdlInputSource input;
        input.connect(&engine.input());
        engine.addInputSource(input);
        // The lambda holds the renderer by reference, which is why the provider is taken out again
        // at the end of this block, before the renderer is destroyed.
        device::ScreenCapture::setProvider([&renderer](const device::CaptureRequest& request) {
            return renderer.capture(request.file, device::Screen::width(), device::Screen::height(),
                                    request.superSize);
        });

        std::optional<std::string> scene = bootstrap.startEngine(engine);
        if (!scene) {
            return 2;
        }
        sdl::FrameLimiter limiter;
        long long frames = 0;
        // The callback runs once per frame played. The count it keeps serves the message printed
        // after a screenshot.
        exitCode = bootstrap.playScene(engine, *scene, [&] {
            ++frames;
            renderer.renderFrame(device::Screen::width(), device::Screen::height());
            window->swap();
            if (!screenshot) {
                limiter.wait(device::Application::targetFrameRate());
            }
        });
        // Taken while the renderer and the engine still exist, and skipped when the game ended
        // with an error, whose exit code is then kept.
        if (screenshot && exitCode == 0) {
            if (renderer.capture(options_.screenshot, device::Screen::width(),
                                 device::Screen::height())) {
                fmt::print("wrote {} ({}x{}, frame {}, {} driver)\n", options_.screenshot.string(),
                           device::Screen::width(), device::Screen::height(), frames,
                           window->driverName());
            } else {
                Log::error("could not write the screenshot {}", options_.screenshot.string());
                exitCode = 4;
            }
        }
        bootstrap.stopEngine();
        device::ScreenCapture::setProvider(nullptr);
    }
    bootstrap.finish();
    return exitCode;
}

// The module's one entry point, looked up by name (WindowModule.h).
extern "C" int climb_run_window(const RunOptions* options) {
    return WindowRunner(*options).run();
}
