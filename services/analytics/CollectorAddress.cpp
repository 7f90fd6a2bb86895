/*
 * Decides whether a collector address may be used by letting libcurl's URL parser split it and
 * then testing the parts. The checks run in a fixed order (library, syntax, scheme, host,
 * credentials, loopback), and the first that fails supplies the returned text. Handles and strings
 * from libcurl are released through the file-wide library pointer, which is therefore set before
 * either is created.
 */
#include "services/analytics/CollectorAddress.h"

#include "services/analytics/CurlLibrary.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <memory>
#include <netinet/in.h>
#include <strings.h>

namespace services::analytics {

namespace {

// Set by each check before it parses; once loaded, libcurl stays for the life of the process.
const CurlLibrary* curlLibrary = nullptr;

struct UrlDeleter {
    void operator()(CURLU* url) const { curlLibrary->url_cleanup(url); }
};

struct CurlTextDeleter {
    void operator()(char* text) const { curlLibrary->free(text); }
};

using CurlText = std::unique_ptr<char, CurlTextDeleter>;

// The part, or null when the address has none.
CurlText partOf(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curlLibrary->url_get(url, part, &text, 0) != CURLUE_OK) {
        return nullptr;
    }
    return CurlText(text);
}

// Takes the host as libcurl returns it and decides by its spelling alone. No name is looked up, so
// a name other than localhost counts as remote even if it resolves to this machine.
bool isLoopback(std::string_view host) {
    if (::strcasecmp(std::string(host).c_str(), "localhost") == 0) {
        return true; // libcurl resolves it to the loopback addresses without asking DNS
    }
    in_addr v4{};
    if (::inet_pton(AF_INET, std::string(host).c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    // An IPv6 host keeps its square brackets, which inet_pton does not accept, so "[::1]" is cut
    // to "::1" first.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr v6{};
        const std::string inner(host.substr(1, host.size() - 2));
        return ::inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

} // namespace

std::string CollectorAddress::problem(std::string_view text) {
    std::string failure;
    curlLibrary = CurlLibrary::load(failure);
    if (curlLibrary == nullptr) {
        return "the address cannot be checked: " + failure;
    }
    std::unique_ptr<CURLU, UrlDeleter> url(curlLibrary->url());
    if (!url) {
        return "the address cannot be checked (out of memory)";
    }
    const std::string owned(text);
    // Without CURLU_DEFAULT_SCHEME or CURLU_GUESS_SCHEME an address must name its scheme.
    const CURLUcode parsed = curlLibrary->url_set(url.get(), CURLUPART_URL, owned.c_str(), 0);
    if (parsed != CURLUE_OK) {
        return fmt::format("\"{}\" is not a valid address ({})", text,
                           curlLibrary->url_strerror(parsed));
    }
    const CurlText scheme = partOf(url.get(), CURLUPART_SCHEME);
    const std::string_view schemeName = scheme ? scheme.get() : "";
    if (schemeName != "https" && schemeName != "http") {
        return fmt::format("the scheme \"{}\" is not supported (https, or http to this machine)",
                           schemeName);
    }
    const CurlText host = partOf(url.get(), CURLUPART_HOST);
    if (!host || *host.get() == '\0') {
        return fmt::format("\"{}\" names no host", text);
    }
    if (partOf(url.get(), CURLUPART_USER) || partOf(url.get(), CURLUPART_PASSWORD)) {
        return "the address must not carry a user name or password";
    }
    // The loopback test applies only to http; https may go to any host.
    if (schemeName == "http" && !isLoopback(host.get())) {
        return fmt::format("plain http is allowed only to this machine (localhost, 127.0.0.1, "
                           "[::1]); use https for {}",
                           host.get());
    }
    return {};
}

} // namespace services::analytics
