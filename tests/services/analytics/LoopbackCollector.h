#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services::analytics::test {

// A tiny HTTP collector on 127.0.0.1 (ephemeral port) for tests. Each request takes the next
// step of its script (then Ack once the script is used up). It serves at most kMaxRequests
// requests and stops on its own after kLifetime, so a broken client cannot hang a test.
class LoopbackCollector {
public:
    enum class Reply {
        Ack,     // 200 {"accepted":[every seq of the batch]} (or the first `count`)
        Reject,  // 200 {"accepted":[],"rejected":[every seq]}
        Fail,    // 500 with a text body
        Drop,    // closes the connection without answering
        Garbage, // 200 with a body that is not an acknowledgement
        Hold,    // waits for release() (or a few seconds), then acks like Ack
    };
    struct Step {
        Reply reply = Reply::Ack;
        std::size_t count = SIZE_MAX; // Ack: how many of the batch's events to accept
    };
    struct Request {
        std::string method;
        std::string target;
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
    };

    static constexpr std::size_t kMaxRequests = 32;

    explicit LoopbackCollector(std::vector<Step> script = {});
    ~LoopbackCollector();
    LoopbackCollector(const LoopbackCollector&) = delete;
    LoopbackCollector& operator=(const LoopbackCollector&) = delete;

    std::string url() const;
    std::size_t requestCount() const;
    std::vector<Request> requests() const;
    // Number of requests whose reply was sent in full (or dropped on purpose).
    std::size_t answeredCount() const { return answered_.load(); }
    // Lets a held request be answered.
    void release();

private:
    void serve();
    void handle(int connection);

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::vector<Step> script_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::atomic<std::size_t> answered_ = 0;
    std::condition_variable released_;
    bool releasedFlag_ = false; // guarded by mutex_
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

} // namespace services::analytics::test
