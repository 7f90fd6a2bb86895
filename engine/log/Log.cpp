/*
 * Funnels the logging calls into dispatch, which prints to stderr first and then calls the
 * subscribers one after another with a LogEntry. All of it works on one LogState, created on first
 * use and held without any lock. While subscribers run, a DispatchScope keeps the dispatching flag
 * set; subscribe and unsubscribe read that flag to choose between changing the list directly and
 * queueing the change. The queues are merged when the scope ends, so the list being iterated never
 * changes underneath the loop.
 */
#include "engine/log/Log.h"

#include "engine/log/StackTrace.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fmt/format.h>
#include <string>
#include <utility>
#include <vector>

namespace engine::log {

namespace {

struct Subscription {
    SubscriptionId id;
    Log::Subscriber callback;
};

struct LogState {
    std::vector<Subscription> subscribers;
    // Changes requested while subscribers are being called; applied once the call ends.
    std::vector<Subscription> pendingAdds;
    // Holds ids only; an id that matches no subscriber, or is queued twice, has no further effect
    // when the queue is applied.
    std::vector<SubscriptionId> pendingRemovals;
    // Starts at 1 because 0 is SubscriptionId::None. Ids are not reused after an unsubscribe.
    std::uint64_t nextId = 1;
    bool dispatching = false;
    bool stderrEnabled = true;
    Severity stderrMinimum = Severity::Info;
    // Indexed by the numeric value of Severity, so the order here must follow the enum: Info and
    // Warning off, the other three on.
    std::array<bool, kSeverityCount> stackTraces{false, false, true, true, true};
};

// Never destroyed, so logging from static destructors stays valid.
LogState& state() {
    static LogState* const s = new LogState;
    return *s;
}

std::size_t indexOf(Severity severity) {
    return static_cast<std::size_t>(severity);
}

// Writes by explicit length, since a string_view need not end in a NUL. The stream lock is held
// across the separate writes so that output from another thread can't land in the middle of the
// line.
void printLine(Severity severity, std::string_view message) {
    const std::string_view name = severityName(severity);
    ::flockfile(stderr);
    std::fputc('[', stderr);
    std::fwrite(name.data(), 1, name.size(), stderr);
    std::fwrite("] ", 1, 2, stderr);
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    ::funlockfile(stderr);
}

// Runs once dispatching is false again. Adds go to the end of the list in the order they were
// requested, which preserves subscription order.
void applyPendingChanges(LogState& s) {
    if (!s.pendingRemovals.empty()) {
        std::erase_if(s.subscribers, [&](const Subscription& sub) {
            return std::find(s.pendingRemovals.begin(), s.pendingRemovals.end(), sub.id) !=
                   s.pendingRemovals.end();
        });
        s.pendingRemovals.clear();
    }
    for (auto& add : s.pendingAdds) {
        s.subscribers.push_back(std::move(add));
    }
    s.pendingAdds.clear();
}

// Marks a dispatch in progress and applies deferred subscription changes when it ends.
class DispatchScope {
public:
    // Scopes must not nest: an inner one would clear the flag while the outer loop is still
    // iterating. The early return in dispatch ensures this.
    explicit DispatchScope(LogState& s) : state_(s) { state_.dispatching = true; }
    ~DispatchScope() {
        state_.dispatching = false;
        applyPendingChanges(state_);
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    LogState& state_;
};

// Catches per subscriber, so one that throws doesn't stop those after it. The report goes straight
// to printLine and therefore appears even when stderr is disabled or its minimum is higher.
void callSubscriber(const Subscription& sub, const LogEntry& entry) {
    try {
        sub.callback(entry);
    } catch (const std::exception& e) {
        printLine(Severity::Error, fmt::format("log subscriber threw: {}", e.what()));
    } catch (...) {
        printLine(Severity::Error, "log subscriber threw a non-standard exception");
    }
}

// Kept out of line so the stack trace skips a fixed number of logger frames.
__attribute__((noinline)) void dispatch(Severity severity, std::string_view message) {
    LogState& s = state();
    // Relies on the enum's increasing order: with a minimum of Error, Exception and Assertion are
    // printed too, Warning and Info are not.
    if (s.stderrEnabled && severity >= s.stderrMinimum) {
        printLine(severity, message);
    }
    // Comes after printing, so a nested message still reaches stderr. It also skips the cost of a
    // stack trace when nobody would receive it.
    if (s.dispatching || s.subscribers.empty()) {
        return;
    }
    std::string trace;
    if (s.stackTraces[indexOf(severity)]) {
        // The 1 drops dispatch itself in addition to capture.
        trace = StackTrace::capture(1);
    }
    // The entry only views message and trace, so both must outlive the loop below.
    const LogEntry entry{severity, message, trace};
    DispatchScope scope(s);
    // Subscribers added during this call sit in pendingAdds, so this range stays fixed.
    for (const Subscription& sub : s.subscribers) {
        callSubscriber(sub, entry);
    }
}

std::string exceptionMessage(const std::exception& e, std::string_view context) {
    std::string message(context);
    message += ": ";
    message += e.what();
    return message;
}

} // namespace

void Log::write(Severity severity, std::string_view message) {
    dispatch(severity, message);
}

void Log::info(std::string_view message) {
    dispatch(Severity::Info, message);
}

void Log::warning(std::string_view message) {
    dispatch(Severity::Warning, message);
}

void Log::error(std::string_view message) {
    dispatch(Severity::Error, message);
}

void Log::exception(const std::exception& e) {
    dispatch(Severity::Exception, e.what());
}

void Log::exception(const std::exception& e, std::string_view context) {
    dispatch(Severity::Exception, exceptionMessage(e, context));
}

void Log::assertion(bool condition, std::string_view message) {
    if (!condition) {
        dispatch(Severity::Assertion, message);
    }
}

void Log::writeFormatted(Severity severity, fmt::string_view format, fmt::format_args args) {
    fmt::memory_buffer buffer; // inline storage keeps short messages off the heap
    // The view passed on points into this local buffer, which works because dispatch is
    // synchronous.
    fmt::vformat_to(std::back_inserter(buffer), format, args);
    dispatch(severity, std::string_view(buffer.data(), buffer.size()));
}

void Log::exceptionFormatted(const std::exception& e, fmt::string_view format,
                             fmt::format_args args) {
    dispatch(Severity::Exception, exceptionMessage(e, fmt::vformat(format, args)));
}

SubscriptionId Log::subscribe(Subscriber subscriber) {
    LogState& s = state();
    const SubscriptionId id{s.nextId++};
    auto& list = s.dispatching ? s.pendingAdds : s.subscribers;
    list.push_back(Subscription{id, std::move(subscriber)});
    return id;
}

void Log::unsubscribe(SubscriptionId id) {
    LogState& s = state();
    auto matches = [id](const Subscription& sub) {
        return sub.id == id;
    };
    // A subscriber added and removed during the same dispatch is dropped from the queue here and
    // never gets called.
    if (std::erase_if(s.pendingAdds, matches) > 0) {
        return;
    }
    if (s.dispatching) {
        // The callback stays in the list until the dispatch ends, so it can still receive the
        // current message if its turn hasn't come. This also keeps a callback that unsubscribes
        // itself from being destroyed while it runs.
        s.pendingRemovals.push_back(id);
    } else {
        std::erase_if(s.subscribers, matches);
    }
}

void Log::setStderrEnabled(bool enabled) {
    state().stderrEnabled = enabled;
}

bool Log::stderrEnabled() {
    return state().stderrEnabled;
}

void Log::setStderrMinimum(Severity minimum) {
    state().stderrMinimum = minimum;
}

Severity Log::stderrMinimum() {
    return state().stderrMinimum;
}

void Log::setStackTracesFor(Severity severity, bool enabled) {
    state().stackTraces[indexOf(severity)] = enabled;
}

bool Log::stackTracesFor(Severity severity) {
    return state().stackTraces[indexOf(severity)];
}

} // namespace engine::log
