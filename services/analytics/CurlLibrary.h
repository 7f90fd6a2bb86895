#pragma once

#include <curl/curl.h>
#include <string>

// The libcurl calls HttpTransport and CollectorAddress make, as (member, function).
#define CLIMB_CURL_FUNCTIONS(X)                                                                    \
    X(global_init, curl_global_init)                                                               \
    X(easy_init, curl_easy_init)                                                                   \
    X(easy_cleanup, curl_easy_cleanup)                                                             \
    X(easy_setopt, curl_easy_setopt)                                                               \
    X(easy_perform, curl_easy_perform)                                                             \
    X(easy_getinfo, curl_easy_getinfo)                                                             \
    X(easy_strerror, curl_easy_strerror)                                                           \
    X(slist_append, curl_slist_append)                                                             \
    X(slist_free_all, curl_slist_free_all)                                                         \
    X(url, curl_url)                                                                               \
    X(url_set, curl_url_set)                                                                       \
    X(url_get, curl_url_get)                                                                       \
    X(url_cleanup, curl_url_cleanup)                                                               \
    X(url_strerror, curl_url_strerror)                                                             \
    X(free, curl_free)

namespace services::analytics {

// libcurl opened with dlopen by the first transport or address check, that is only in runs that
// send to a collector: the others load neither it nor its TLS, name resolution and compression
// stack. Members are the functions without their "curl_" prefix: `curl.easy_perform(handle)`. Calls
// through them skip curl.h's compile-time option checks: give easy_setopt exactly a long, a
// pointer or a curl_off_t, as each option wants.
struct CurlLibrary {
#define CLIMB_CURL_MEMBER(member, function) decltype(&::function) member = nullptr;
    CLIMB_CURL_FUNCTIONS(CLIMB_CURL_MEMBER)
#undef CLIMB_CURL_MEMBER

    // Loaded and globally initialised once, kept for the life of the process. Null, with the
    // reason in `failure`, when the library or one of its functions is missing.
    static const CurlLibrary* load(std::string& failure);
};

} // namespace services::analytics
