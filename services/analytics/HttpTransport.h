#pragma once

#include "services/analytics/HttpRequest.h"
#include "services/analytics/HttpResult.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>

namespace services::analytics {

// Runs HTTP POSTs with libcurl on one worker thread, one request at a time, so the frame loop
// never waits for the network. The main thread posts a request and later takes the result;
// nothing is called back from the worker. Only http and https are allowed, redirects are not
// followed.
class HttpTransport {
public:
    struct Options {
        long timeoutMs = 15000;
        long connectTimeoutMs = 5000;
        std::size_t maxResponseBytes = 1 << 20; // a longer answer counts as a failure
    };

    explicit HttpTransport(Options options);
    // Cancels a transfer in progress and joins the worker.
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Hands a request to the worker; false (and nothing happens) while a request is still
    // pending, i.e. posted and its result not yet taken.
    bool post(HttpRequest request);
    bool pending() const { return pending_; }
    // The result of the pending request once the worker has finished it, else nothing.
    // Does not allocate when there is nothing to take.
    std::optional<HttpResult> takeResult();

private:
    void run();
    HttpResult perform(const HttpRequest& request);

    Options options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<HttpRequest> request_; // guarded by mutex_
    std::optional<HttpResult> result_;   // guarded by mutex_
    std::atomic<bool> stopping_ = false;
    bool pending_ = false; // main thread only
    std::thread worker_;
};

} // namespace services::analytics
