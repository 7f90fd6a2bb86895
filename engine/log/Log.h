#pragma once

#include "engine/log/LogEntry.h"
#include "engine/log/Severity.h"

#include <cstdint>
#include <exception>
#include <fmt/core.h>
#include <functional>
#include <string_view>

namespace engine::log {

// Handle returned by Log::subscribe; None is never handed out.
enum class SubscriptionId : std::uint64_t { None = 0 };

// The engine's log. Every message goes to the stderr sink (one line "[severity] message") and
// to each subscriber, synchronously and in subscription order.
//
// Rules it keeps:
//  - Messages are never truncated.
//  - Subscribing or unsubscribing from inside a subscriber is safe; the change applies from the
//    next message on.
//  - A message logged while subscribers are being called (a subscriber that logs) is printed to
//    stderr but not handed to subscribers, so logging can't recurse.
//  - Error, Exception and Assertion messages carry a stack trace; Info and Warning don't unless
//    setStackTracesFor turns them on.
//  - An exception thrown by a subscriber is reported on stderr and swallowed; logging never
//    throws because of a subscriber.
// Main thread only, like the rest of the engine.
class Log {
public:
    using Subscriber = std::function<void(const LogEntry&)>;

    static void write(Severity severity, std::string_view message);

    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void exception(const std::exception& e);
    // Logs "<context>: <what()>".
    static void exception(const std::exception& e, std::string_view context);
    // Logs at Assertion severity when condition is false; never aborts.
    static void assertion(bool condition, std::string_view message);

    // fmt-style variants: Log::info("x = {}", x). At least one argument is required, so a plain
    // message (even one containing braces) always takes the verbatim overload above.
    template <typename Arg, typename... Rest>
    static void info(fmt::format_string<Arg, Rest...> format, Arg&& arg, Rest&&... rest) {
        writeFormatted(Severity::Info, format, fmt::make_format_args(arg, rest...));
    }
    template <typename Arg, typename... Rest>
    static void warning(fmt::format_string<Arg, Rest...> format, Arg&& arg, Rest&&... rest) {
        writeFormatted(Severity::Warning, format, fmt::make_format_args(arg, rest...));
    }
    template <typename Arg, typename... Rest>
    static void error(fmt::format_string<Arg, Rest...> format, Arg&& arg, Rest&&... rest) {
        writeFormatted(Severity::Error, format, fmt::make_format_args(arg, rest...));
    }
    template <typename Arg, typename... Rest>
    static void exception(const std::exception& e, fmt::format_string<Arg, Rest...> format,
                          Arg&& arg, Rest&&... rest) {
        exceptionFormatted(e, format, fmt::make_format_args(arg, rest...));
    }
    template <typename Arg, typename... Rest>
    static void assertion(bool condition, fmt::format_string<Arg, Rest...> format, Arg&& arg,
                          Rest&&... rest) {
        if (!condition) {
            writeFormatted(Severity::Assertion, format, fmt::make_format_args(arg, rest...));
        }
    }

    static SubscriptionId subscribe(Subscriber subscriber);
    // Unknown or already removed ids are ignored.
    static void unsubscribe(SubscriptionId id);

    // The stderr sink is on by default and prints every severity.
    static void setStderrEnabled(bool enabled);
    static bool stderrEnabled();
    static void setStderrMinimum(Severity minimum);
    static Severity stderrMinimum();

    static void setStackTracesFor(Severity severity, bool enabled);
    static bool stackTracesFor(Severity severity);

private:
    static void writeFormatted(Severity severity, fmt::string_view format, fmt::format_args args);
    static void exceptionFormatted(const std::exception& e, fmt::string_view format,
                                   fmt::format_args args);
};

} // namespace engine::log
