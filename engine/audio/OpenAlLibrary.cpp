#include "engine/audio/OpenAlLibrary.h"

#include <dlfcn.h>

namespace engine::audio {

namespace {

constexpr const char* kLibraryFile = "libopenal.so.1";

struct Loaded {
    OpenAlLibrary library;
    std::string failure; // empty: every function found
};

Loaded loadLibrary() {
    Loaded loaded;
    void* handle = ::dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        loaded.failure = reason != nullptr ? reason : kLibraryFile;
        return loaded;
    }
    OpenAlLibrary& al = loaded.library;
#define CLIMB_OPENAL_LOOKUP(function)                                                              \
    al.function = reinterpret_cast<decltype(al.function)>(::dlsym(handle, #function));             \
    if (al.function == nullptr) {                                                                  \
        loaded.failure = std::string(kLibraryFile) + " has no " #function;                         \
        return loaded;                                                                             \
    }
    CLIMB_OPENAL_FUNCTIONS(CLIMB_OPENAL_LOOKUP)
#undef CLIMB_OPENAL_LOOKUP
    return loaded;
}

} // namespace

const OpenAlLibrary* OpenAlLibrary::load(std::string& failure) {
    static const Loaded loaded = loadLibrary();
    if (!loaded.failure.empty()) {
        failure = "OpenAL is not available: " + loaded.failure;
        return nullptr;
    }
    return &loaded.library;
}

} // namespace engine::audio
