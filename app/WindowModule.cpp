#include "WindowModule.h"

#include "engine/log/Log.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kModuleFile = "climb-window.so";
constexpr const char* kEntryPoint = "climb_run_window";

std::filesystem::path modulePath() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(kModuleFile) : executable.parent_path() / kModuleFile;
}

} // namespace

int runInWindow(const RunOptions& options) {
    using engine::log::Log;
    const auto path = modulePath();
    // Loaded once for the life of the process: the GL driver it brings must stay (see
    // engine/backend/sdl/README.md), and it binds to this executable's engine.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        Log::error("cannot open the window: {}", ::dlerror());
        return 3;
    }
    using Entry = int (*)(const RunOptions*);
    auto entry = reinterpret_cast<Entry>(::dlsym(module, kEntryPoint));
    if (entry == nullptr) {
        Log::error("cannot open the window: {} has no {}", path.string(), kEntryPoint);
        return 3;
    }
    return entry(&options);
}
