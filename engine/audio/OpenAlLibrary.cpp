/*
 * Opens OpenAL Soft at run time and looks up each listed function by name, stopping at the first
 * that fails and keeping the reason.
 */
#include "engine/audio/OpenAlLibrary.h"

#include "engine/device/SystemLibrary.h"

namespace engine::audio {

namespace {

struct Loaded {
    OpenAlLibrary library;
    std::string failure; // empty: every function found
};

Loaded loadLibrary() {
    Loaded loaded;
    device::SystemLibrary file;
    if (!file.open("libopenal.so.1", loaded.failure)) {
        return loaded;
    }
    OpenAlLibrary& al = loaded.library;
// The function's name serves both as the symbol text and as the member whose pointer type is
// requested.
#define CLIMB_OPENAL_LOOKUP(function)                                                              \
    if (!(al.function = file.find<decltype(al.function)>(#function, loaded.failure))) {            \
        return loaded;                                                                             \
    }
    CLIMB_OPENAL_FUNCTIONS(CLIMB_OPENAL_LOOKUP)
#undef CLIMB_OPENAL_LOOKUP
    return loaded;
}

} // namespace

const OpenAlLibrary* OpenAlLibrary::load(std::string& failure) {
    // Runs on the first call only; later calls repeat its result, a failure included.
    static const Loaded loaded = loadLibrary();
    if (!loaded.failure.empty()) {
        failure = "OpenAL is not available: " + loaded.failure;
        return nullptr;
    }
    return &loaded.library;
}

} // namespace engine::audio
