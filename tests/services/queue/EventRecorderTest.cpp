/*
 * Checks the event recorder where it has no usable file: before it is opened, and after opening
 * fails. Recording needs an open recorder, whereas the export also takes a path and can read a
 * stored file without one.
 */
#include "services/queue/EventRecorder.h"

#include "engine/log/LogCapture.h"
#include "tests/services/analytics/AnalyticsTestSupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace services::queue {
namespace {

using analytics::test::parseLines;
using analytics::test::TempDir;
using engine::log::ScopedLogCapture;
using engine::log::Severity;

TEST(EventRecorderTest, ClosedRecorderDropsWithOneWarning) {
    ScopedLogCapture log;
    EventRecorder recorder("[Probe]");
    EXPECT_FALSE(recorder.record(R"({"a":1})"));
    EXPECT_FALSE(recorder.record(R"({"a":2})"));
    EXPECT_EQ(recorder.dropped(), 2u);
    // Both events count as dropped, but only the first one warns.
    EXPECT_EQ(log.messages(Severity::Warning),
              std::vector<std::string>{
                  "[Probe] Events sent before the service is initialised are dropped"});
}

TEST(EventRecorderTest, UnusableFileKeepsEventsInMemoryForTheRun) {
    TempDir dir;
    ScopedLogCapture log;
    EventRecorder recorder("[Probe]");
    recorder.open(dir.path()); // a folder is no database file
    EXPECT_EQ(log.count(Severity::Error), 1u);
    // A failed open still leaves the recorder open, so callers can go on recording without a
    // special case.
    ASSERT_TRUE(recorder.isOpen());
    EXPECT_TRUE(recorder.record(R"({"a":1})"));
    std::ostringstream out;
    EXPECT_EQ(recorder.exportJsonLines(out, dir.path()), 1u);
    const auto lines = parseLines(out.str());
    EXPECT_EQ(lines[0]["session_id"], recorder.sessionId());
    EXPECT_EQ(lines[0]["event"]["a"], 1);
}

TEST(EventRecorderTest, ClosedRecorderExportsTheStoredFile) {
    TempDir dir;
    // The test does not create "nested", so open() has to make the folder for the event to reach
    // the file.
    const auto file = dir.path() / "nested" / "q.sqlite";
    {
        EventRecorder recorder("[Probe]");
        recorder.open(file);
        recorder.record(R"({"a":1})");
    }
    EventRecorder closed("[Probe]");
    std::ostringstream out;
    EXPECT_EQ(closed.exportJsonLines(out, file), 1u);
    // A file that does not exist exports as zero events.
    EXPECT_EQ(closed.exportJsonLines(out, dir.path() / "none.sqlite"), 0u);
}

} // namespace
} // namespace services::queue
