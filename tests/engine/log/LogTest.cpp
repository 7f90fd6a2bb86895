/*
 * Exercises the process-wide logger by sending messages through each severity's entry points and
 * reading them back from subscribers, from a ScopedLogCapture and from a redirected stderr.
 * Settings and subscriptions are static state shared by all tests, so the fixture resets the
 * settings and the tests drop their own subscriptions. A ScopedLogCapture also mutes stderr, which
 * is why tests of ordinary printed lines use a bare subscription together with StderrCapture.
 */
#include "engine/log/Log.h"

#include "engine/log/LogCapture.h"
#include "tests/engine/log/StderrCapture.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::log {
namespace {

using test::StderrCapture;

// Restores the global log settings each test may change.
class LogTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends the test early, so changed switches do not leak into the next
    // one. The trace settings of Exception and Assertion are not reset here; a test that changes
    // them has to extend this list.
    void TearDown() override {
        Log::setStderrEnabled(true);
        Log::setStderrMinimum(Severity::Info);
        Log::setStackTracesFor(Severity::Info, false);
        Log::setStackTracesFor(Severity::Warning, false);
        Log::setStackTracesFor(Severity::Error, true);
    }
};

struct SeverityCase {
    Severity severity;
    // A plain function pointer, so the lambdas in the table must stay captureless.
    void (*logIt)(std::string_view);
    const char* stderrLine;
    bool hasTrace;
};

// hasTrace mirrors the trace settings that TearDown() puts back: off for Info and Warning, on for
// Error. Changing one means changing the other.
const SeverityCase kSeverityCases[] = {
    {Severity::Info, [](std::string_view m) { Log::info(m); }, "[info] hello\n", false},
    {Severity::Warning, [](std::string_view m) { Log::warning(m); }, "[warning] hello\n", false},
    {Severity::Error, [](std::string_view m) { Log::error(m); }, "[error] hello\n", true},
    {Severity::Exception,
     [](std::string_view m) { Log::exception(std::runtime_error(std::string(m))); },
     "[exception] hello\n", true},
    {Severity::Assertion, [](std::string_view m) { Log::assertion(false, m); },
     "[assertion] hello\n", true},
};

TEST_F(LogTest, EachSeverityReachesSubscribersAndStderr) {
    for (const auto& c : kSeverityCases) {
        SCOPED_TRACE(std::string(severityName(c.severity)));
        std::vector<CapturedLogEntry> got;
        const auto id = Log::subscribe([&](const LogEntry& e) {
            // Makes owning copies, because the entries are read after the log call has returned.
            got.push_back({e.severity, std::string(e.message), std::string(e.stackTrace)});
        });
        // Declared outside the redirected scope, so the text outlives the capture object and the
        // checks run with the real stderr back in place.
        std::string printed;
        {
            StderrCapture err;
            c.logIt("hello");
            printed = err.text();
        }
        // Must come before ASSERT_EQ, which returns on failure and would leave a registered
        // callback with a dangling reference to got.
        Log::unsubscribe(id);
        // The whole output is compared, so this also shows that a stack trace goes to subscribers
        // but is not printed.
        EXPECT_EQ(printed, c.stderrLine);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].severity, c.severity);
        EXPECT_EQ(got[0].message, "hello");
        EXPECT_EQ(!got[0].stackTrace.empty(), c.hasTrace);
    }
}

TEST_F(LogTest, StackTraceHasOneLinePerFrame) {
    ScopedLogCapture capture;
    Log::error("boom");
    ASSERT_EQ(capture.entries().size(), 1u);
    const std::string& trace = capture.entries()[0].stackTrace;
    // rfind() with position 0 can match only at the very start, which makes this a starts-with
    // test. The next check needs a second frame on a line of its own.
    EXPECT_EQ(trace.rfind("#0 ", 0), 0u) << trace;
    EXPECT_NE(trace.find("\n#1 "), std::string::npos) << trace;
}

TEST_F(LogTest, StackTracesCanBeSwitchedPerSeverity) {
    ScopedLogCapture capture;
    // Both settings are the reverse of what TearDown() restores, so neither result can come from
    // the defaults.
    Log::setStackTracesFor(Severity::Info, true);
    Log::setStackTracesFor(Severity::Error, false);
    Log::info("traced");
    Log::error("untraced");
    ASSERT_EQ(capture.entries().size(), 2u);
    EXPECT_FALSE(capture.entries()[0].stackTrace.empty());
    EXPECT_TRUE(capture.entries()[1].stackTrace.empty());
}

TEST_F(LogTest, PassingAssertionLogsNothing) {
    ScopedLogCapture capture;
    Log::assertion(true, "fine");
    Log::assertion(true, "fine {}", 1);
    EXPECT_TRUE(capture.entries().empty());
}

TEST_F(LogTest, FormattedOverloads) {
    ScopedLogCapture capture;
    Log::info("x = {}", 42);
    Log::warning("{} of {}", 3, "five");
    Log::error("{:.2f}", 1.5);
    Log::assertion(false, "index {} out of range", 7);
    // With an exception the formatted text becomes a prefix, followed by a colon and what():
    // "saving slot 2" and "disk full" give "saving slot 2: disk full".
    Log::exception(std::runtime_error("disk full"), "saving slot {}", 2);
    Log::exception(std::logic_error("bad"), "loading");
    // Without arguments the text is not treated as a format string, so its braces survive.
    Log::info("{} braces kept verbatim without arguments");
    const std::vector<std::pair<Severity, std::string>> expected = {
        {Severity::Info, "x = 42"},
        {Severity::Warning, "3 of five"},
        {Severity::Error, "1.50"},
        {Severity::Assertion, "index 7 out of range"},
        {Severity::Exception, "saving slot 2: disk full"},
        {Severity::Exception, "loading: bad"},
        {Severity::Info, "{} braces kept verbatim without arguments"},
    };
    // Fatal on purpose of the loop below, which indexes entries() up to expected.size().
    ASSERT_EQ(capture.entries().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(capture.entries()[i].severity, expected[i].first) << i;
        EXPECT_EQ(capture.entries()[i].message, expected[i].second) << i;
    }
}

TEST_F(LogTest, LongMessagesAreNotTruncated) {
    // Long enough to expose a fixed-size buffer on the plain path (100,000 characters) and on the
    // formatted one (200,001 with the separator).
    const std::string longText(100'000, 'x');
    std::vector<std::string> got;
    const auto id = Log::subscribe([&](const LogEntry& e) { got.emplace_back(e.message); });
    std::string printed;
    {
        StderrCapture err;
        Log::info(longText);
        Log::warning("{}|{}", longText, longText);
        printed = err.text();
    }
    Log::unsubscribe(id);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], longText);
    EXPECT_EQ(got[1], longText + "|" + longText);
    EXPECT_EQ(printed, "[info] " + longText + "\n[warning] " + longText + "|" + longText + "\n");
}

TEST_F(LogTest, StderrMinimumAndSwitch) {
    std::vector<std::string> got;
    const auto id = Log::subscribe([&](const LogEntry& e) { got.emplace_back(e.message); });
    std::string printed;
    {
        StderrCapture err;
        Log::setStderrMinimum(Severity::Warning);
        Log::info("quiet");
        Log::warning("loud");
        // "off" is an Error and so passes the Warning minimum; the switch alone keeps it from
        // being printed.
        Log::setStderrEnabled(false);
        Log::error("off");
        printed = err.text();
    }
    Log::unsubscribe(id);
    EXPECT_EQ(printed, "[warning] loud\n");
    // Both settings filter stderr only, so subscribers still get the three messages.
    EXPECT_EQ(got, (std::vector<std::string>{"quiet", "loud", "off"}));
}

TEST_F(LogTest, SubscribersRunInSubscriptionOrderUntilUnsubscribed) {
    // Held for its muting of stderr; its entries are not read.
    ScopedLogCapture quiet;
    std::string order;
    const auto a = Log::subscribe([&](const LogEntry&) { order += 'a'; });
    const auto b = Log::subscribe([&](const LogEntry&) { order += 'b'; });
    const auto c = Log::subscribe([&](const LogEntry&) { order += 'c'; });
    Log::info("1");
    Log::unsubscribe(b);
    Log::unsubscribe(b); // second removal is a no-op
    Log::info("2");
    Log::unsubscribe(a);
    Log::unsubscribe(c);
    Log::info("3");
    // Message 1 adds "abc", message 2 adds "ac" because b is gone, and message 3 finds no
    // subscriber left.
    EXPECT_EQ(order, "abcac");
}

TEST_F(LogTest, SubscriptionChangesDuringACallApplyFromTheNextMessage) {
    ScopedLogCapture quiet;
    std::string order;
    SubscriptionId late = SubscriptionId::None;
    SubscriptionId victim = SubscriptionId::None;
    // The ids are declared before the callback, which captures them by reference; self gets its
    // value only when subscribe() returns, which is before the first message.
    SubscriptionId self = SubscriptionId::None;
    // First message: adds 'l', removes 'v' and itself; all three still see (or not) only by
    // the state at the start of the message.
    self = Log::subscribe([&](const LogEntry&) {
        order += 's';
        late = Log::subscribe([&](const LogEntry&) { order += 'l'; });
        Log::unsubscribe(victim);
        Log::unsubscribe(self);
    });
    victim = Log::subscribe([&](const LogEntry&) { order += 'v'; });
    Log::info("1");
    // v is removed by s just before its turn, yet still runs for this message. The second message
    // then reaches l alone.
    EXPECT_EQ(order, "sv");
    Log::info("2");
    EXPECT_EQ(order, "svl");
    Log::unsubscribe(late);
    Log::info("3");
    EXPECT_EQ(order, "svl");
}

TEST_F(LogTest, SubscribeThenUnsubscribeInsideOneCallLeavesNothing) {
    ScopedLogCapture quiet;
    int lateCalls = 0;
    bool done = false;
    const auto id = Log::subscribe([&](const LogEntry&) {
        // Changes the subscriptions on the first message only, so the second one can show that the
        // cancelled callback does not turn up late.
        if (!done) {
            done = true;
            Log::unsubscribe(Log::subscribe([&](const LogEntry&) { ++lateCalls; }));
        }
    });
    Log::info("1");
    Log::info("2");
    Log::unsubscribe(id);
    EXPECT_EQ(lateCalls, 0);
}

TEST_F(LogTest, LoggingFromASubscriberGoesToStderrOnly) {
    int calls = 0;
    const auto id = Log::subscribe([&](const LogEntry& e) {
        ++calls;
        // If this warning were delivered to subscribers it would call this callback again without
        // end. The count of one call shows that it is not.
        Log::warning("echo of {}", e.message);
    });
    std::string printed;
    {
        StderrCapture err;
        Log::info("ping");
        printed = err.text();
    }
    Log::unsubscribe(id);
    EXPECT_EQ(calls, 1);
    // The line order shows that a message is printed before its subscribers run; otherwise the
    // echo would come first.
    EXPECT_EQ(printed, "[info] ping\n[warning] echo of ping\n");
}

TEST_F(LogTest, ThrowingSubscriberDoesNotStopTheOthers) {
    ScopedLogCapture capture;
    const auto id = Log::subscribe([](const LogEntry&) { throw std::runtime_error("bad sink"); });
    int afterCalls = 0;
    const auto after = Log::subscribe([&](const LogEntry&) { ++afterCalls; });
    std::string printed;
    {
        StderrCapture err;
        EXPECT_NO_THROW(Log::info("one"));
        printed = err.text();
    }
    Log::unsubscribe(id);
    Log::unsubscribe(after);
    Log::info("two");
    EXPECT_EQ(afterCalls, 1);
    EXPECT_EQ(capture.entries().size(), 2u);
    // The capture mutes "[info] one", but the report about the throwing subscriber is printed all
    // the same. That report is not delivered as an entry either, since the capture holds just
    // "one" and "two".
    EXPECT_EQ(printed, "[error] log subscriber threw: bad sink\n");
}

TEST_F(LogTest, CaptureSilencesStderrAndRestoresIt) {
    // Stays in place for the whole test, so the final comparison also proves that nothing was
    // printed while either capture was alive.
    StderrCapture err;
    {
        ScopedLogCapture outer;
        {
            ScopedLogCapture inner;
            Log::error("seen by both");
            EXPECT_EQ(inner.count(Severity::Error), 1u);
            EXPECT_TRUE(inner.contains(Severity::Error, "both"));
            EXPECT_FALSE(inner.contains(Severity::Info, "both"));
        }
        Log::info("outer only");
        EXPECT_EQ(outer.messages(Severity::Error), std::vector<std::string>{"seen by both"});
        EXPECT_EQ(outer.messages(Severity::Info), std::vector<std::string>{"outer only"});
        // The inner capture has ended by now, but stderr stays off: it put back the state it
        // found, not simply "enabled".
        EXPECT_FALSE(Log::stderrEnabled());
    }
    EXPECT_TRUE(Log::stderrEnabled());
    Log::info("after");
    EXPECT_EQ(err.text(), "[info] after\n");
}

} // namespace
} // namespace engine::log
