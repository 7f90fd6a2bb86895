/*
 * Plays the collector's side of the protocol on a loopback port, answering from a script so that
 * tests can provoke each kind of outcome. A background thread accepts one connection at a time,
 * reads a full HTTP request, records it and replies with the step at the same position in the
 * script. The test's thread looks at the recorded requests and may release a held answer; a mutex
 * guards that shared state. Every wait has a limit, so a test that goes wrong ends instead of
 * hanging.
 */
#include "tests/services/analytics/LoopbackCollector.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <fmt/format.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace services::analytics::test {

namespace {

constexpr auto kLifetime = std::chrono::seconds(60);
// Also the longest time an idle server takes to notice that it should stop.
constexpr int kPollMs = 20;
constexpr int kReadTimeoutMs = 5000;
constexpr auto kHoldLimit = std::chrono::seconds(10);

// Reads until `text` holds a complete request head and body; false on close or time-out.
bool readRequest(int connection, std::string& text, std::size_t& headEnd, std::size_t& bodyLength) {
    // Stays npos until the blank line after the headers has arrived, which may take several reads.
    headEnd = std::string::npos;
    bodyLength = 0;
    char buffer[4096];
    for (;;) {
        if (headEnd == std::string::npos) {
            const std::size_t end = text.find("\r\n\r\n");
            if (end != std::string::npos) {
                headEnd = end + 4;
                std::string head = text.substr(0, headEnd);
                // Header names are case-insensitive, so the search runs on a lower-case copy;
                // `text` itself stays as received.
                std::transform(head.begin(), head.end(), head.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                const std::size_t at = head.find("\r\ncontent-length:");
                if (at != std::string::npos) {
                    // 17 is the length of the searched text: two line-end characters plus the 15
                    // of "content-length:". std::stoul skips the blank before the number and stops
                    // at the line end.
                    bodyLength = std::stoul(head.substr(at + 17));
                }
            }
        }
        // Without a length header the body counts as empty. A head of 120 bytes and a body of 30
        // is complete at 150 bytes.
        if (headEnd != std::string::npos && text.size() >= headEnd + bodyLength) {
            return true;
        }
        pollfd wait{connection, POLLIN, 0};
        // The limit applies to each wait for more data, not to the request as a whole.
        if (::poll(&wait, 1, kReadTimeoutMs) <= 0) {
            return false;
        }
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

LoopbackCollector::Request parse(const std::string& text, std::size_t headEnd,
                                 std::size_t bodyLength) {
    LoopbackCollector::Request request;
    const std::size_t lineEnd = text.find("\r\n");
    const std::string requestLine = text.substr(0, lineEnd);
    const std::size_t space1 = requestLine.find(' ');
    const std::size_t space2 = requestLine.find(' ', space1 + 1);
    request.method = requestLine.substr(0, space1);
    // For "POST /collect HTTP/1.1" the spaces are at 4 and 13, so 8 characters from position 5
    // give "/collect".
    request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
    std::size_t at = lineEnd + 2;
    // The last two bytes of the head are its empty line, which holds no header.
    while (at < headEnd - 2) {
        const std::size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        std::size_t valueStart = colon + 1;
        while (valueStart < line.size() && line[valueStart] == ' ') {
            ++valueStart;
        }
        // A header that occurs twice keeps its last value.
        request.headers[name] = line.substr(valueStart);
    }
    request.body = text.substr(headEnd, bodyLength);
    return request;
}

// send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection closed
// by the peer into an error return, where a SIGPIPE would end the test process.
void sendAll(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n =
            ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

std::string response(int status, const std::string& body) {
    return fmt::format("HTTP/1.1 {} {}\r\nContent-Type: application/json\r\nContent-Length: "
                       "{}\r\nConnection: close\r\n\r\n{}",
                       status, status == 200 ? "OK" : "Internal Server Error", body.size(), body);
}

std::vector<std::int64_t> seqsOf(const std::string& body) {
    std::vector<std::int64_t> seqs;
    // Parsing with exceptions turned off yields a discarded value for bad JSON, which is not an
    // object, so the result is an empty list.
    const nlohmann::json batch = nlohmann::json::parse(body, nullptr, false);
    if (batch.is_object() && batch.contains("events")) {
        for (const auto& event : batch["events"]) {
            seqs.push_back(event.at("seq").get<std::int64_t>());
        }
    }
    return seqs;
}

} // namespace

LoopbackCollector::LoopbackCollector(std::vector<Step> script) : script_(std::move(script)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) {
        throw std::runtime_error("socket failed");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so parallel test runs do not collide; getsockname()
    // below reads which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // Started last, because the thread uses the listener as soon as it runs.
    thread_ = std::thread([this] { serve(); });
}

LoopbackCollector::~LoopbackCollector() {
    {
        // Setting the flag under the mutex keeps a held answer from missing the wake-up between
        // checking its condition and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    // The thread still polls the listener until it ends, so the join comes before the close.
    thread_.join();
    ::close(listener_);
}

std::string LoopbackCollector::url() const {
    return fmt::format("http://127.0.0.1:{}/collect", port_);
}

std::size_t LoopbackCollector::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::vector<LoopbackCollector::Request> LoopbackCollector::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackCollector::release() {
    {
        std::lock_guard lock(mutex_);
        releasedFlag_ = true;
    }
    released_.notify_all();
}

// Handling connections one after another keeps requests_ in the order of arrival, which the script
// relies on. While one answer is held, no other connection is accepted.
void LoopbackCollector::serve() {
    const auto giveUp = std::chrono::steady_clock::now() + kLifetime;
    std::size_t served = 0;
    while (!stopping_ && served < kMaxRequests && std::chrono::steady_clock::now() < giveUp) {
        pollfd wait{listener_, POLLIN, 0};
        if (::poll(&wait, 1, kPollMs) <= 0) {
            continue;
        }
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        handle(connection);
        ::close(connection);
        // Counts connections, even those whose request could not be read; the script position
        // advances only with complete requests.
        ++served;
    }
}

void LoopbackCollector::handle(int connection) {
    std::string text;
    std::size_t headEnd = 0;
    std::size_t bodyLength = 0;
    if (!readRequest(connection, text, headEnd, bodyLength)) {
        return;
    }
    Request request = parse(text, headEnd, bodyLength);
    const std::vector<std::int64_t> seqs = seqsOf(request.body);
    std::size_t index = 0;
    {
        std::lock_guard lock(mutex_);
        index = requests_.size();
        // Recorded before any answer goes out, so requestCount() already includes a request that
        // is being held.
        requests_.push_back(std::move(request));
    }
    // Requests beyond the end of the script get a default Step.
    const Step step = index < script_.size() ? script_[index] : Step{};
    switch (step.reply) {
    case Reply::Hold: {
        std::unique_lock lock(mutex_);
        // Waiting gives up the mutex, so release() and the request getters still work meanwhile.
        // After a release, a stop or the time limit, the case goes on to acknowledge.
        released_.wait_for(lock, kHoldLimit, [this] { return releasedFlag_ || stopping_.load(); });
    }
        [[fallthrough]];
    case Reply::Ack: {
        // Accepts the first `count` events of the batch: a count of 2 for five events takes the
        // first two and leaves the other three unmentioned.
        const std::size_t count = std::min(step.count, seqs.size());
        const nlohmann::json accepted(std::vector<std::int64_t>(
            seqs.begin(), seqs.begin() + static_cast<std::ptrdiff_t>(count)));
        sendAll(connection, response(200, nlohmann::json{{"accepted", accepted}}.dump()));
        break;
    }
    case Reply::Reject:
        sendAll(
            connection,
            response(
                200,
                nlohmann::json{{"accepted", nlohmann::json::array()}, {"rejected", seqs}}.dump()));
        break;
    case Reply::Fail:
        sendAll(connection, response(500, "collector trouble"));
        break;
    case Reply::Drop:
        // Nothing is sent; serve() closes the connection, and the client sees it end without an
        // answer.
        break;
    case Reply::Garbage:
        sendAll(connection, response(200, "thanks!"));
        break;
    }
    ++answered_;
}

} // namespace services::analytics::test
