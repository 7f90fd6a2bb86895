#include "services/queue/EventRecorder.h"

#include "engine/log/LogCapture.h"
#include "engine/prefs/SqliteDatabase.h"
#include "tests/services/analytics/AnalyticsTestSupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace services::queue {
namespace {

using analytics::test::parseLines;
using analytics::test::TempDir;
using climb::test::readFile;
using climb::test::writeFile;
using engine::log::ScopedLogCapture;
using engine::log::Severity;

namespace fs = std::filesystem;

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

void rawSql(const fs::path& file, const char* sql) {
    engine::prefs::SqliteDatabase db(file);
    db.execute(sql);
}

// Files in the queue's place that are no usable queue.
struct Damage {
    const char* name;
    void (*make)(const fs::path& file);
};

const Damage kDamages[] = {
    {"random bytes",
     [](const fs::path& f) {
         writeFile(f, std::string(4096, '\x5a'));
     }},
    {"text file",
     [](const fs::path& f) {
         writeFile(f, "not a queue\n");
     }},
    {"events table of another shape",
     [](const fs::path& f) {
         rawSql(f, "CREATE TABLE events (id INTEGER, what TEXT)");
     }},
    {"events is a view",
     [](const fs::path& f) {
         rawSql(f, "CREATE VIEW events AS SELECT 1 AS seq");
     }},
};

std::vector<std::string> asideFiles(const TempDir& dir) {
    std::vector<std::string> out;
    for (const auto& name : dir.list()) {
        if (name.rfind("q.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            out.push_back(name);
        }
    }
    return out;
}

TEST(EventRecorderRecovery, DamagedQueueIsMovedAsideAndAFreshOneKeepsTheEvents) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        TempDir dir;
        const fs::path file = dir.path() / "q.sqlite";
        damage.make(file);
        const std::string damaged = readFile(file);

        ScopedLogCapture log;
        {
            EventRecorder recorder("[Probe]");
            recorder.open(file);
            EXPECT_TRUE(recorder.record(R"({"a":1})"));
        }
        ASSERT_EQ(log.entries().size(), 1u);
        const std::string& message = log.entries()[0].message;
        EXPECT_EQ(log.entries()[0].severity, Severity::Error);
        const auto aside = asideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(message.find("[Probe] Event queue " + file.string() + " is unreadable ("),
                  std::string::npos)
            << message;
        EXPECT_NE(
            message.find("moved aside to " + (dir.path() / aside[0]).string() + "; starting empty"),
            std::string::npos)
            << message;
        EXPECT_TRUE(readFile(dir.path() / aside[0]) == damaged) << "aside copy differs";

        // The next launch finds the event of this one.
        log.clear();
        EventRecorder next("[Probe]");
        next.open(file);
        EXPECT_EQ(next.count(), 1u);
        EXPECT_TRUE(log.entries().empty());
    }
}

TEST(EventRecorderRecovery, UnreadableStoredQueueExportsNothingAndStaysAsItWas) {
    TempDir dir;
    const fs::path file = dir.path() / "q.sqlite";
    writeFile(file, "not a queue\n");
    ScopedLogCapture log;
    EventRecorder closed("[Probe]");
    std::ostringstream out;
    EXPECT_EQ(closed.exportJsonLines(out, file), std::nullopt);
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(log.count(Severity::Error), 1u);
    EXPECT_EQ(readFile(file), "not a queue\n");
    EXPECT_TRUE(asideFiles(dir).empty());
}

} // namespace
} // namespace services::queue
