/*
 * Feeds the preference store damaged or odd database files and checks that it starts empty instead
 * of failing. An unusable file must be moved aside unchanged, with its log files, and reported in
 * a single error, after which the store works on a fresh file at the old path. A row of unknown
 * type is milder: it is skipped with a warning and the file stays. The damage functions return the
 * exact bytes they left, which are later compared with the file moved aside.
 */
#include "engine/log/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SqliteDatabase.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine::prefs {
namespace {

using climb::test::readFile;
using climb::test::TempDir;
using climb::test::writeFile;
using engine::log::ScopedLogCapture;
using engine::log::Severity;

namespace fs = std::filesystem;

// Repeatable pseudo-random bytes: the same size and seed give the same string, so tests call this
// again to compare instead of keeping a copy. The arithmetic wraps at 32 bits.
std::string noise(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    for (auto& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after very few
        // steps.
        b = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// A healthy store with enough rows to span many pages, its log folded in and gone.
std::string healthyStoreBytes(const fs::path& file) {
    {
        // The block closes the store before the plain connection opens, as only the last
        // connection to close can remove the log.
        PreferenceStore store(file);
        for (int i = 0; i < 2000; ++i) {
            store.setString("key" + std::to_string(i),
                            std::string(150, static_cast<char>('a' + i % 26)));
        }
    }
    {
        // The store leaves its log on close; a plain connection folds it in and deletes it.
        SqliteDatabase plain(file);
        // SQLite touches the file only when it is first used, so a query is needed for this
        // connection to take part in the log.
        plain.queryText("SELECT COUNT(*) FROM prefs");
    }
    // A leftover log would be read along with the main file on the next open, and the damage done
    // to the main file would no longer be the whole story.
    if (fs::exists(fs::path(file) += "-wal")) {
        ADD_FAILURE() << "the log is still there";
    }
    return readFile(file);
}

// Works on the file without the store's own checks. The connection is closed on return, so callers
// can read the finished file.
void rawSql(const fs::path& file, const char* sql) {
    SqliteDatabase db(file);
    db.execute(sql);
}

// Each damage leaves an unusable file at `file` and returns its bytes.
struct Damage {
    const char* name;
    std::string (*apply)(const fs::path& file);
};

// The cases run from files that are no database at all, through real stores with missing or
// overwritten parts, to files SQLite can write but whose prefs table is not what the store needs.
const Damage kDamages[] = {
    {"random bytes",
     [](const fs::path& f) {
         writeFile(f, noise(8192, 7));
         return readFile(f);
     }},
    {"short text file",
     [](const fs::path& f) {
         writeFile(f, "these are not preferences\n");
         return readFile(f);
     }},
    {"truncated to 40 percent",
     [](const fs::path& f) {
         const std::string bytes = healthyStoreBytes(f);
         // Multiplied before dividing, so the integer division loses less than one byte. The start
         // of the file survives and still looks like a database.
         writeFile(f, bytes.substr(0, bytes.size() * 2 / 5));
         return readFile(f);
     }},
    {"truncated inside the header",
     [](const fs::path& f) {
         // SQLite's header is 100 bytes long, so 60 bytes cut it short.
         writeFile(f, healthyStoreBytes(f).substr(0, 60));
         return readFile(f);
     }},
    {"overwritten middle pages",
     [](const fs::path& f) {
         std::string bytes = healthyStoreBytes(f);
         // As many bytes go in as come out, so the file keeps its length and its intact header;
         // the damage shows only further in.
         bytes.replace(bytes.size() / 2, 8192, noise(8192, 99));
         writeFile(f, bytes);
         return readFile(f);
     }},
    {"table with other columns",
     [](const fs::path& f) {
         rawSql(f,
                "CREATE TABLE prefs (name TEXT, score INTEGER); INSERT INTO prefs VALUES ('a', 1)");
         return readFile(f);
     }},
    {"prefs is a view",
     [](const fs::path& f) {
         // The view offers the column names key, type and value, so looking at names alone would
         // not reveal that it is no table.
         rawSql(f, "CREATE VIEW prefs AS SELECT 'k' AS key, 1 AS type, 2 AS value");
         return readFile(f);
     }},
    {"malformed schema text",
     [](const fs::path& f) {
         // With writable_schema on, the stored text of the table can be edited directly. It is cut
         // off after the opening bracket, so SQLite cannot parse it on the next open.
         rawSql(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                   "value) WITHOUT ROWID; PRAGMA writable_schema=ON; "
                   "UPDATE sqlite_schema SET sql = 'CREATE TABLE prefs (' WHERE name = 'prefs'");
         return readFile(f);
     }},
};

bool endsWith(const std::string& text, std::string_view tail) {
    // The size is tested first because the subtraction is unsigned and would wrap for a text
    // shorter than the tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Database files moved aside (their -wal/-shm companions left out).
std::vector<std::string> asideFiles(const TempDir& dir) {
    std::vector<std::string> out;
    for (const auto& name : dir.list()) {
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        if (name.rfind("prefs.db.corrupt-", 0) == 0 && !endsWith(name, "-wal") &&
            !endsWith(name, "-shm")) {
            out.push_back(name);
        }
    }
    return out;
}

TEST(PreferenceStoreRecovery, DamagedFileIsMovedAsideWithOneErrorAndStoreStartsEmpty) {
    for (const auto& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        TempDir dir;
        const fs::path file = dir.path() / "prefs.db";
        const std::string damaged = damage.apply(file);

        // Capturing starts after the damage is done, so anything logged while building the healthy
        // store is not counted.
        ScopedLogCapture log;
        {
            // The block closes the store, so the reopening further down reads what reached the
            // disk.
            PreferenceStore store(file);
            EXPECT_TRUE(store.isPersistent());
            EXPECT_EQ(store.size(), 0u);
            store.setInt("fresh", 1);
            store.setString("name", "new");
        }
        // Counts entries of every severity: the one error must not come with further warnings.
        ASSERT_EQ(log.entries().size(), 1u);
        const auto& entry = log.entries()[0];
        EXPECT_EQ(entry.severity, Severity::Error);
        EXPECT_NE(entry.message.find(file.string() + " is unreadable ("), std::string::npos)
            << entry.message;
        EXPECT_NE(entry.message.find("; starting empty"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find('\n'), std::string::npos) << entry.message;

        const auto aside = asideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(entry.message.find("moved aside to " + (dir.path() / aside[0]).string()),
                  std::string::npos)
            << entry.message;
        // Compared inside EXPECT_TRUE so that a failure does not print thousands of binary bytes.
        EXPECT_TRUE(readFile(dir.path() / aside[0]) == damaged) << "aside copy differs";

        log.clear();
        // Shows that the replacement at the old path is a sound database, as it opens without
        // another report.
        const PreferenceStore reopened(file);
        EXPECT_EQ(reopened.getInt("fresh"), 1);
        EXPECT_EQ(reopened.getString("name"), "new");
        EXPECT_TRUE(log.entries().empty());
    }
}

TEST(PreferenceStoreRecovery, LogFilesMoveWithTheDatabase) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    // Each file gets its own seed, so files swapped during the move would be noticed.
    writeFile(file, noise(4096, 1));
    writeFile(dir.path() / "prefs.db-wal", noise(4096, 2));
    writeFile(dir.path() / "prefs.db-shm", noise(32768, 3));

    ScopedLogCapture log;
    PreferenceStore store(file);
    store.setInt("x", 1);
    EXPECT_EQ(log.count(Severity::Error), 1u);
    const auto aside = asideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readFile(dir.path() / aside[0]) == noise(4096, 1));
    EXPECT_TRUE(readFile(dir.path() / (aside[0] + "-wal")) == noise(4096, 2));
    // The -shm index is rebuilt by SQLite on open, so only its presence is expected.
    EXPECT_TRUE(fs::exists(dir.path() / (aside[0] + "-shm")));
}

TEST(PreferenceStoreRecovery, RepeatedDamageGetsDistinctAsideNames) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    ScopedLogCapture log;
    // The rounds follow each other at once, so the names must differ even for files moved aside in
    // quick succession. Each store closes before the next round overwrites the file.
    for (std::uint32_t round = 0; round < 3; ++round) {
        writeFile(file, noise(2048, round));
        PreferenceStore store(file);
        EXPECT_TRUE(store.isPersistent());
    }
    EXPECT_EQ(log.count(Severity::Error), 3u);
    const auto aside = asideFiles(dir);
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& name : aside) {
        contents.push_back(readFile(dir.path() / name));
    }
    for (std::uint32_t round = 0; round < 3; ++round) {
        // The names promise no order, so each round's bytes are looked for among all the files.
        EXPECT_NE(std::find(contents.begin(), contents.end(), noise(2048, round)), contents.end());
    }
}

TEST(PreferenceStoreRecovery, RowsOfUnknownTypeAreSkippedWithAWarning) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    {
        PreferenceStore store(file);
        store.setInt("good", 1);
    }
    // Everything but the type number fits the table, so the database itself is healthy and only
    // this row is in question.
    rawSql(file, "INSERT INTO prefs (key, type, value) VALUES ('odd', 99, 'x')");
    ScopedLogCapture log;
    PreferenceStore store(file);
    EXPECT_EQ(store.getInt("good"), 1);
    EXPECT_FALSE(store.hasKey("odd"));
    EXPECT_EQ(log.count(Severity::Warning), 1u);
    EXPECT_EQ(log.count(Severity::Error), 0u);
    // One odd row is no reason to give up the file: the good value is kept and nothing is moved.
    EXPECT_TRUE(asideFiles(dir).empty());
}

} // namespace
} // namespace engine::prefs
