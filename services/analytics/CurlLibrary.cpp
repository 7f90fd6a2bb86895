#include "services/analytics/CurlLibrary.h"

#include "engine/device/SystemLibrary.h"

namespace services::analytics {

namespace {

struct Loaded {
    CurlLibrary library;
    std::string failure; // empty: loaded and initialised
};

Loaded loadLibrary() {
    Loaded loaded;
    engine::device::SystemLibrary file;
    if (!file.open("libcurl.so.4", loaded.failure)) {
        return loaded;
    }
    CurlLibrary& curl = loaded.library;
#define CLIMB_CURL_LOOKUP(member, function)                                                        \
    if (!(curl.member = file.find<decltype(curl.member)>(#function, loaded.failure))) {            \
        return loaded;                                                                             \
    }
    CLIMB_CURL_FUNCTIONS(CLIMB_CURL_LOOKUP)
#undef CLIMB_CURL_LOOKUP
    // Never cleaned up: a transport owned by a static may still be joining its worker while
    // other statics are being destroyed.
    if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        loaded.failure = "libcurl could not be initialised";
    }
    return loaded;
}

} // namespace

const CurlLibrary* CurlLibrary::load(std::string& failure) {
    static const Loaded loaded = loadLibrary();
    if (!loaded.failure.empty()) {
        failure = "the HTTP client is not available: " + loaded.failure;
        return nullptr;
    }
    return &loaded.library;
}

} // namespace services::analytics
