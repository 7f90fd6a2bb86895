/*
 * Checks that an event whose recording call has returned survives the sudden death of its process.
 * A forked child records events and writes each finished index to a pipe. The parent reads indices
 * until it has enough, kills the child, drains the pipe and opens the queue file itself. The
 * reported indices are then the list of what must be in the file.
 */
#include "engine/log/Log.h"
#include "services/analytics/AnalyticsService.h"
#include "services/queue/EventQueue.h"
#include "tests/services/analytics/AnalyticsTestSupport.h"
#include "tests/support/ReportPipe.h"

#include <cerrno>
#include <csignal>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace services::analytics {
namespace {

using queue::EventQueue;
using queue::QueuedEvent;

namespace fs = std::filesystem;

constexpr std::uint32_t kMaxEvents = 1'000'000; // far more than a round gets through

using climb::test::readIndex;
using climb::test::writeAll;

// Child process: records events through the service and reports each index once its call
// has returned. Never returns.
[[noreturn]] void runRecorder(const fs::path& queueFile, int reportFd) {
    engine::log::Log::setStderrEnabled(false);
    AnalyticsSettings settings;
    settings.queueFile = queueFile;
    AnalyticsService::configure(settings);
    if (!AnalyticsService::initialize("game", "secret")) {
        ::_exit(2);
    }
    for (std::uint32_t i = 0; i < kMaxEvents; ++i) {
        // Every third index becomes a progression event, so both kinds share one queue: 0 is
        // recorded as Start:L0, 1 as D1 and 3 as Start:L3.
        if (i % 3 == 0) {
            AnalyticsService::addProgressionEvent(ProgressionStatus::Start, fmt::format("L{}", i));
        } else {
            AnalyticsService::addDesignEvent(fmt::format("D{}", i), i);
        }
        // The index goes out only after the call has returned. Reported earlier, a kill between
        // the two steps would look like a lost event.
        if (!writeAll(reportFd, &i, sizeof i)) {
            ::_exit(3);
        }
    }
    ::_exit(0);
}

// Must mirror the choice made in runRecorder, as the ids are compared as text.
std::string eventIdFor(std::uint32_t i) {
    return i % 3 == 0 ? fmt::format("Start:L{}", i) : fmt::format("D{}", i);
}

TEST(AnalyticsQueueDurability, AKilledProcessLosesNoEventWhoseCallReturned) {
    for (const std::size_t killAfter : {1u, 40u, 700u}) {
        SCOPED_TRACE(fmt::format("killed after {} events", killAfter));
        test::TempDir dir;
        const fs::path file = dir.path() / "analytics-queue.sqlite";
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            runRecorder(file, fds[1]);
        }
        ::close(fds[1]);
        std::vector<std::uint32_t> reported;
        std::uint32_t index = 0;
        while (reported.size() < killAfter && readIndex(fds[0], index)) {
            reported.push_back(index);
        }
        ::kill(pid, SIGKILL);
        // Indices written before the kill may still sit in the pipe. This loop ends at end of
        // file, which needs the parent's own copy of the write end to be closed already.
        while (readIndex(fds[0], index)) {
            reported.push_back(index);
        }
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child that left through _exit was not interrupted, so its round would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the recorder ended on its own";
        ASSERT_GE(reported.size(), killAfter);

        EventQueue queue(file);
        std::ostringstream out;
        queue.exportJsonLines(out);
        std::set<std::string> stored;
        for (const auto& line : test::parseLines(out.str())) {
            stored.insert(line.at("event").at("event_id").get<std::string>());
        }
        for (const std::uint32_t i : reported) {
            ASSERT_TRUE(stored.count(eventIdFor(i))) << "event " << i << " was lost";
        }
        // At most the one event being written when the kill came goes beyond the reports.
        EXPECT_LE(stored.size(), reported.size() + 1);
    }
}

} // namespace
} // namespace services::analytics
