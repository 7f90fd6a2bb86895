#pragma once

#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqliteStatement.h"
#include "services/queue/QueuedEvent.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string_view>
#include <vector>

namespace services::queue {

// The durable queue of recorded events: one SQLite file in WAL mode with synchronous=NORMAL,
// so every append is committed (one INSERT, its own transaction) before it returns and
// survives the process being killed. Closing leaves the -wal/-shm files for the next open
// (SQLite folds the log into the file itself every 1000 pages).
//
//   CREATE TABLE events (seq INTEGER PRIMARY KEY AUTOINCREMENT, session_id TEXT NOT NULL,
//                        time INTEGER NOT NULL, payload TEXT NOT NULL)
//
// AUTOINCREMENT keeps sequence numbers from ever being handed out twice, even after the rows
// were delivered and deleted, so an acknowledgement can never name the wrong event.
// Errors throw engine::prefs::SqliteError; opening a file that is not a healthy queue
// (damaged, or an events table of another shape) throws SQLITE_CORRUPT before anything is
// written to it. Main thread only.
class EventQueue {
public:
    // Opens or creates the queue file (its folder must exist).
    explicit EventQueue(const std::filesystem::path& file);
    // A queue that lives only as long as the object (when the file cannot be used).
    static EventQueue inMemory();

    EventQueue(EventQueue&&) noexcept = default;
    EventQueue& operator=(EventQueue&&) noexcept = default;

    // Returns the new event's sequence number.
    std::int64_t append(std::string_view sessionId, std::int64_t timeMs, std::string_view payload);
    // The oldest events, at most `limit`, in sequence order.
    std::vector<QueuedEvent> oldest(std::size_t limit);
    // Deletes the given events (unknown numbers are ignored) in one transaction; returns how
    // many rows went.
    std::size_t remove(std::span<const std::int64_t> seqs);
    std::size_t count() const { return count_; }
    // Deletes the oldest events so that at most `keep` remain; returns how many went.
    std::size_t dropOldest(std::size_t keep);
    // Deletes the events recorded before `timeMs` (Unix ms); returns how many went.
    std::size_t dropRecordedBefore(std::int64_t timeMs);

    // Writes every queued event as one JSON object per line, oldest first:
    //   {"seq":1,"session_id":"...","time":1700000000000,"event":{...payload...}}
    // Returns the number of lines.
    std::size_t exportJsonLines(std::ostream& out);

    const std::filesystem::path& file() const { return database_.file(); }

private:
    explicit EventQueue(engine::prefs::SqliteDatabase database);
    void prepare();
    std::size_t dropWith(engine::prefs::SqliteStatement& statement, std::int64_t bound);

    engine::prefs::SqliteDatabase database_;
    engine::prefs::SqliteStatement insert_;
    engine::prefs::SqliteStatement selectOldest_;
    engine::prefs::SqliteStatement deleteOne_;
    engine::prefs::SqliteStatement deleteOldest_;
    engine::prefs::SqliteStatement deleteBefore_;
    std::size_t count_ = 0;
};

} // namespace services::queue
