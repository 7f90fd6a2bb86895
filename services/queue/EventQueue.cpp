#include "services/queue/EventQueue.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace services::queue {

using engine::prefs::SqliteDatabase;

EventQueue::EventQueue(const std::filesystem::path& file) : database_(file) {
    prepare();
}

EventQueue::EventQueue(SqliteDatabase database) : database_(std::move(database)) {
    prepare();
}

EventQueue EventQueue::inMemory() {
    return EventQueue(SqliteDatabase(":memory:"));
}

void EventQueue::prepare() {
    // Closing leaves the log for the next open, which goes on appending to it: no disk flush at
    // close or at the next launch's first event, and a rejected file is moved aside whole.
    database_.setCheckpointOnClose(false);
    // Read-only checks first, so a file that fails them is refused as it was found.
    database_.requireIntact();
    database_.requireTable("events", "seq,session_id,time,payload");
    // WAL with synchronous=NORMAL: a commit is in the log before the INSERT returns, which
    // survives a killed process; only a power loss may take the last commits with it.
    database_.queryText("PRAGMA journal_mode=WAL");
    database_.execute("PRAGMA synchronous=NORMAL");
    database_.execute("CREATE TABLE IF NOT EXISTS events ("
                      "seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "session_id TEXT NOT NULL, "
                      "time INTEGER NOT NULL, "
                      "payload TEXT NOT NULL)");
    insert_ = database_.prepare("INSERT INTO events (session_id, time, payload) VALUES (?, ?, ?)");
    selectOldest_ =
        database_.prepare("SELECT seq, session_id, time, payload FROM events ORDER BY seq LIMIT ?");
    deleteOne_ = database_.prepare("DELETE FROM events WHERE seq = ?");
    deleteOldest_ = database_.prepare(
        "DELETE FROM events WHERE seq IN (SELECT seq FROM events ORDER BY seq LIMIT ?)");
    deleteBefore_ = database_.prepare("DELETE FROM events WHERE time < ?");
    auto countRows = database_.prepare("SELECT COUNT(*) FROM events");
    count_ = countRows.step() ? static_cast<std::size_t>(countRows.columnInt64(0)) : 0;
}

std::int64_t EventQueue::append(std::string_view sessionId, std::int64_t timeMs,
                                std::string_view payload) {
    insert_.bindText(1, sessionId).bindInt64(2, timeMs).bindText(3, payload);
    insert_.execute();
    // Reached only if the insert did not throw, so a failed append is not counted.
    ++count_;
    // An INTEGER PRIMARY KEY column is SQLite's rowid, so this is the new row's seq.
    return database_.lastInsertRowId();
}

std::vector<QueuedEvent> EventQueue::oldest(std::size_t limit) {
    std::vector<QueuedEvent> events;
    // A limit above the int64 range turns negative, which SQLite takes as no limit.
    selectOldest_.bindInt64(1, static_cast<std::int64_t>(limit));
    try {
        while (selectOldest_.step()) {
            QueuedEvent& event = events.emplace_back();
            event.seq = selectOldest_.columnInt64(0);
            event.sessionId = selectOldest_.columnText(1);
            event.timeMs = selectOldest_.columnInt64(2);
            event.payload = selectOldest_.columnText(3);
        }
    } catch (...) {
        // An unfinished SELECT would keep its read transaction open, and SQLite refuses new
        // bindings on a statement that was stepped but not reset. Hence the reset on both ways
        // out.
        selectOldest_.reset();
        throw;
    }
    selectOldest_.reset();
    return events;
}

std::size_t EventQueue::remove(std::span<const std::int64_t> seqs) {
    if (seqs.empty()) {
        return 0;
    }
    std::size_t removed = 0;
    database_.execute("BEGIN");
    try {
        for (const std::int64_t seq : seqs) {
            deleteOne_.bindInt64(1, seq);
            deleteOne_.execute();
            // Counts the rows of the last DELETE, so unknown or repeated numbers add 0: removing
            // 5, 5 and 9 when only 5 exists returns 1.
            removed += static_cast<std::size_t>(database_.changes());
        }
        database_.execute("COMMIT");
    } catch (...) {
        try {
            database_.execute("ROLLBACK");
        } catch (const engine::prefs::SqliteError&) {
            // SQLite may already have rolled back on its own.
        }
        throw;
    }
    // Adjusted only after the commit, so a rollback leaves the count as it was. The min() keeps
    // the unsigned count from wrapping below zero.
    count_ -= std::min(removed, count_);
    return removed;
}

std::size_t EventQueue::dropOldest(std::size_t keep) {
    return count_ > keep ? dropWith(deleteOldest_, static_cast<std::int64_t>(count_ - keep)) : 0;
}

std::size_t EventQueue::dropRecordedBefore(std::int64_t timeMs) {
    return dropWith(deleteBefore_, timeMs);
}

std::size_t EventQueue::dropWith(engine::prefs::SqliteStatement& statement, std::int64_t bound) {
    statement.bindInt64(1, bound);
    statement.execute();
    const auto dropped = static_cast<std::size_t>(database_.changes());
    count_ -= std::min(dropped, count_);
    return dropped;
}

std::size_t EventQueue::exportJsonLines(std::ostream& out) {
    // Uses a statement of its own and writes row by row, so only one event is held in memory
    // however long the queue is.
    auto rows = database_.prepare("SELECT seq, session_id, time, payload FROM events ORDER BY seq");
    std::size_t lines = 0;
    std::string line;
    QueuedEvent event;
    while (rows.step()) {
        event.seq = rows.columnInt64(0);
        event.sessionId = rows.columnText(1);
        event.timeMs = rows.columnInt64(2);
        event.payload = rows.columnText(3);
        // appendJson() adds to the string, so the previous line has to go first.
        line.clear();
        event.appendJson(line);
        line += '\n';
        out << line;
        ++lines;
    }
    return lines;
}

} // namespace services::queue
