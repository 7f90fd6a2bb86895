#include "HeadlessRunner.h"

#include "AppBootstrap.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Application.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <fmt/core.h>

int HeadlessRunner::run() {
    using engine::log::Log;
    namespace device = engine::device;

    device::Application::setHeadless(true);
    device::Application::setPlatform(device::Platform::Headless);
    AppBootstrap bootstrap(options_);
    if (!bootstrap.prepare()) {
        return 2;
    }

    int exitCode = 0;
    {
        engine::core::Engine engine(std::make_unique<engine::time::FixedStepClock>(options_.step));
        std::optional<std::string> scene = bootstrap.startEngine(engine);
        if (!scene) {
            return 2;
        }
        auto load = engine.world().scenes().loadSceneAsync(*scene);
        long long frame = 0;
        while (!device::Application::quitRequested() &&
               (!options_.frames || frame < *options_.frames)) {
            engine.runFrame();
            ++frame;
            if (load->isDone() && load->failed()) {
                exitCode = 1;
                break;
            }
        }
        fmt::print("played {} frames ({:.2f} s of game time) of scene '{}'\n", frame,
                   engine::time::Time::time(), *scene);
        device::Application::notifyQuitting();
        bootstrap.stopEngine();
    }
    bootstrap.finish();
    return exitCode;
}
