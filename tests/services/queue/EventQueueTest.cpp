#include "services/queue/EventQueue.h"

#include "engine/prefs/SqliteDatabase.h"
#include "tests/services/analytics/AnalyticsTestSupport.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace services::queue {
namespace {

using analytics::test::TempDir;

class EventQueueTest : public ::testing::Test {
protected:
    // The folder belongs to one test's fixture object, so each test starts with a new file and its
    // numbering begins at 1.
    std::filesystem::path file() const { return dir_.path() / "queue.sqlite"; }

    TempDir dir_;
};

std::vector<std::int64_t> seqsOf(const std::vector<QueuedEvent>& events) {
    std::vector<std::int64_t> seqs;
    for (const QueuedEvent& event : events) {
        seqs.push_back(event.seq);
    }
    return seqs;
}

TEST_F(EventQueueTest, KeepsEventsInOrderAndRemovesOnlyTheNamedOnes) {
    EventQueue queue(file());
    std::vector<std::int64_t> seqs;
    for (int i = 0; i < 5; ++i) {
        // Time and payload both carry i, so the event at index 1 must read back with time 1001 and
        // n equal to 1.
        seqs.push_back(queue.append("s1", 1000 + i, R"({"n":)" + std::to_string(i) + "}"));
    }
    EXPECT_EQ(seqs, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(queue.count(), 5u);

    const std::vector<QueuedEvent> first = queue.oldest(3);
    EXPECT_EQ(seqsOf(first), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(first[1].sessionId, "s1");
    EXPECT_EQ(first[1].timeMs, 1001);
    EXPECT_EQ(first[1].payload, R"({"n":1})");

    // 99 names no event and is passed over without an error; the result counts the rows really
    // removed, here 2.
    const std::int64_t toRemove[] = {2, 4, 99};
    EXPECT_EQ(queue.remove(toRemove), 2u);
    EXPECT_EQ(queue.count(), 3u);
    EXPECT_EQ(seqsOf(queue.oldest(10)), (std::vector<std::int64_t>{1, 3, 5}));
}

TEST_F(EventQueueTest, SurvivesReopeningAndNeverReusesASequenceNumber) {
    {
        EventQueue queue(file());
        queue.append("s1", 1, "{}");
        queue.append("s1", 2, "{}");
        const std::int64_t all[] = {1, 2};
        // The queue is now empty, yet the next append must get 3. Starting again at 1 would let a
        // late removal of an old event hit a new one.
        queue.remove(all);
        queue.append("s1", 3, "{}");
    }
    EventQueue reopened(file());
    EXPECT_EQ(reopened.count(), 1u);
    EXPECT_EQ(reopened.append("s2", 4, "{}"), 4);
    EXPECT_EQ(seqsOf(reopened.oldest(10)), (std::vector<std::int64_t>{3, 4}));

    // SQLite keeps the WAL setting in the database file, so a separate connection can read it
    // back.
    engine::prefs::SqliteDatabase raw(file());
    EXPECT_EQ(raw.queryText("PRAGMA journal_mode"), "wal");
}

// Closing must not flush the disk: the log is neither folded into the main file nor deleted.
TEST_F(EventQueueTest, ClosingLeavesTheLogForTheNextOpen) {
    { EventQueue created(file()); }
    const std::string mainBefore = climb::test::readFile(file());
    for (int launch = 1; launch <= 3; ++launch) {
        EventQueue queue(file());
        queue.append("s", launch, "{}");
    }
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(file()) += "-wal"));
    EXPECT_TRUE(climb::test::readFile(file()) == mainBefore);
    EXPECT_EQ(EventQueue(file()).count(), 3u);
}

TEST_F(EventQueueTest, ExportsOneJsonObjectPerLine) {
    EventQueue queue(file());
    queue.append("abc", 1700000000123, R"({"category":"design","event_id":"A"})");
    queue.append("abc", 1700000000456, R"({"category":"design","event_id":"B"})");
    std::ostringstream out;
    // The payload is embedded as a JSON object, not as a quoted string, and the result is the
    // number of lines written.
    EXPECT_EQ(queue.exportJsonLines(out), 2u);
    EXPECT_EQ(
        out.str(),
        R"({"seq":1,"session_id":"abc","time":1700000000123,"event":{"category":"design","event_id":"A"}})"
        "\n"
        R"({"seq":2,"session_id":"abc","time":1700000000456,"event":{"category":"design","event_id":"B"}})"
        "\n");
    EXPECT_EQ(queue.count(), 2u) << "exporting does not consume the queue";
}

} // namespace
} // namespace services::queue
