/*
 * Keeps one process-wide list of named hooks and runs those not yet done, in order of addition.
 * Finished hooks stay listed, so has still finds them.
 */
#include "engine/core/StartupHooks.h"

#include "engine/log/Log.h"

#include <algorithm>

namespace engine::core {

std::vector<StartupHooks::Hook>& StartupHooks::hooks() {
    static std::vector<Hook> all;
    return all;
}

void StartupHooks::add(std::string name, std::function<void()> hook) {
    hooks().push_back({std::move(name), std::move(hook), false});
}

bool StartupHooks::has(const std::string& name) {
    return std::any_of(hooks().begin(), hooks().end(),
                       [&](const Hook& hook) { return hook.name == name; });
}

void StartupHooks::runPending() {
    // By index: a hook may add more.
    for (std::size_t i = 0; i < hooks().size(); ++i) {
        if (hooks()[i].done) {
            continue;
        }
        // Marked before the call, so a hook that throws or calls runPending itself isn't run
        // again.
        hooks()[i].done = true;
        // Copied because a hook that adds another may reallocate the vector.
        std::function<void()> run = hooks()[i].run;
        try {
            run();
        } catch (const std::exception& error) {
            log::Log::exception(error, "start-up hook " + hooks()[i].name);
        }
    }
}

void StartupHooks::clear() {
    hooks().clear();
}

} // namespace engine::core
