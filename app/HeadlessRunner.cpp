#include "HeadlessRunner.h"

#include "AppBootstrap.h"
#include "engine/device/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockSource.h"

int HeadlessRunner::run() {
    namespace device = engine::device;

    device::Application::setHeadless(true);
    device::Application::setPlatform(device::Platform::Headless);
    AppBootstrap bootstrap(options_);
    if (!bootstrap.prepare()) {
        return 2;
    }

    int exitCode = 0;
    {
        engine::runtime::Engine engine(
            std::make_unique<engine::time::FixedStepClock>(options_.step));
        std::optional<std::string> scene = bootstrap.startEngine(engine);
        if (!scene) {
            return 2;
        }
        exitCode = bootstrap.playScene(engine, *scene);
        bootstrap.stopEngine();
    }
    bootstrap.finish();
    return exitCode;
}
