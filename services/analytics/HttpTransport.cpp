/*
 * Passes one POST at a time from the main thread to a worker and brings the outcome back through
 * two mutex-guarded slots, one for the request and one for the result. A request moves from post()
 * into run(), through perform(), and its result waits until takeResult() collects it; only then is
 * another post() accepted. The stop flag ends both an idle wait and a running transfer, which lets
 * the destructor join the worker.
 */
#include "services/analytics/HttpTransport.h"

#include "services/analytics/CurlLibrary.h"

#include <fmt/format.h>
#include <memory>
#include <utility>

namespace services::analytics {

namespace {

struct ResponseSink {
    std::string* body;
    std::size_t limit;
};

// The limit is tested before appending, so the body never grows past it: with a limit of 1048576
// and 1048000 bytes held, a chunk of 1000 is refused, while one of 576 still fits.
std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<ResponseSink*>(user);
    const std::size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->limit) {
        return 0; // makes curl stop with a write error
    }
    sink->body->append(data, bytes);
    return bytes;
}

// A non-zero return makes libcurl abort the transfer. This runs on the worker without the mutex,
// which is why the flag is atomic.
int checkCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

struct EasyDeleter {
    const CurlLibrary* curl;
    void operator()(CURL* handle) const { curl->easy_cleanup(handle); }
};
struct HeaderListDeleter {
    const CurlLibrary* curl;
    void operator()(curl_slist* list) const { curl->slist_free_all(list); }
};

} // namespace

HttpTransport::HttpTransport(Options options) : options_(options) {
    // libcurl's global set-up must happen once, from the main thread, before any worker
    // starts; a failure to load is reported by each request.
    std::string failure;
    CurlLibrary::load(failure);
    worker_ = std::thread([this] { run(); });
}

HttpTransport::~HttpTransport() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so the change cannot fall between the worker's test of its wait
        // condition and its going to sleep, where the notification would be lost.
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

bool HttpTransport::post(HttpRequest request) {
    if (pending_) {
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        request_ = std::move(request);
    }
    pending_ = true;
    wake_.notify_one();
    return true;
}

std::optional<HttpResult> HttpTransport::takeResult() {
    if (!pending_) {
        return std::nullopt;
    }
    std::optional<HttpResult> taken;
    {
        std::lock_guard lock(mutex_);
        if (!result_) {
            return std::nullopt;
        }
        taken = std::move(result_);
        // Moving out of an optional leaves it engaged; without the reset the next request would
        // seem finished at once, with a moved-from result.
        result_.reset();
    }
    pending_ = false;
    return taken;
}

void HttpTransport::run() {
    for (;;) {
        HttpRequest request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_.load() || request_.has_value(); });
            if (stopping_) {
                return;
            }
            request = std::move(*request_);
            request_.reset();
        }
        // Runs without the mutex, so the main thread can poll for the result while the transfer is
        // in progress.
        HttpResult result = perform(request);
        std::lock_guard lock(mutex_);
        result_ = std::move(result);
    }
}

HttpResult HttpTransport::perform(const HttpRequest& request) {
    HttpResult result;
    const CurlLibrary* curl = CurlLibrary::load(result.error);
    if (curl == nullptr) {
        return result;
    }
    std::unique_ptr<CURL, EasyDeleter> easy(curl->easy_init(), EasyDeleter{curl});
    if (!easy) {
        result.error = "the HTTP client could not be created";
        return result;
    }
    // "Expect:" turns off curl's wait for a 100-continue answer before larger bodies.
    std::unique_ptr<curl_slist, HeaderListDeleter> headers(curl->slist_append(nullptr, "Expect:"),
                                                           HeaderListDeleter{curl});
    for (const std::string& line : request.headers) {
        if (!headers || curl->slist_append(headers.get(), line.c_str()) == nullptr) {
            result.error = "out of memory for the request headers";
            return result;
        }
    }
    ResponseSink sink{&result.body, options_.maxResponseBytes};
    CURL* handle = easy.get();
    curl->easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl->easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl->easy_setopt(handle, CURLOPT_NOSIGNAL, 1L); // no SIGALRM on a worker thread
    curl->easy_setopt(handle, CURLOPT_POST, 1L);
    // libcurl keeps only this pointer, so the body must outlive the transfer; the explicit size
    // below lets it contain zero bytes.
    curl->easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
    curl->easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                      static_cast<curl_off_t>(request.body.size()));
    curl->easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl->easy_setopt(handle, CURLOPT_WRITEFUNCTION, &collectBody);
    curl->easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    curl->easy_setopt(handle, CURLOPT_TIMEOUT_MS, options_.timeoutMs);
    curl->easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    // libcurl calls the progress function only while this option is 0, so cancelling a transfer
    // depends on it.
    curl->easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl->easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &checkCancelled);
    curl->easy_setopt(handle, CURLOPT_XFERINFODATA, &stopping_);

    const CURLcode code = curl->easy_perform(handle);
    if (code != CURLE_OK) {
        result.body.clear();
        result.error = code == CURLE_ABORTED_BY_CALLBACK ? "cancelled" : curl->easy_strerror(code);
        return result;
    }
    // Any final HTTP status counts as completed, a 404 or an unfollowed redirect included;
    // succeeded() tells them apart.
    curl->easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
    result.completed = true;
    return result;
}

} // namespace services::analytics
