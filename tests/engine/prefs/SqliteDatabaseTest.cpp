/*
 * Runs the SQLite wrapper against a real database file in a temporary folder: values are bound,
 * stored and read back, and failures must arrive as SqliteError with a primary code and a reason.
 * The fixture opens a new database for each test, so tests can reuse table names. Opening a
 * database in a missing folder is tested without the fixture, because there the constructor itself
 * has to throw.
 */
#include "engine/prefs/SqliteDatabase.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace engine::prefs {
namespace {

class SqliteDatabaseTest : public ::testing::Test {
protected:
    // Declared before db_ so that the folder exists when the file is opened, and is still there
    // when the database closes: members are destroyed in reverse order.
    climb::test::TempDir dir_;
    SqliteDatabase db_{dir_.path() / "test.db"};
};

TEST_F(SqliteDatabaseTest, ReusedStatementRoundTripsEveryBindingType) {
    // Column v has no declared type, so SQLite converts nothing and each row keeps the storage
    // class it was bound with. The columnType() checks below rely on this.
    db_.execute("CREATE TABLE t (id INTEGER PRIMARY KEY, v)");
    SqliteStatement insert = db_.prepare("INSERT INTO t (v) VALUES (?1)");
    // The value is -1099511627776, which does not fit in 32 bits, so a narrowing anywhere on the
    // way would show. The same statement then runs four more times with no explicit reset.
    insert.bindInt64(1, -(std::int64_t{1} << 40)).execute();
    insert.bindDouble(1, 2.5).execute();
    {
        std::string text = "temporary";
        insert.bindText(1, text).execute();
    } // bound by reference: only needed until execute() returns
    insert.bindText(1, std::string_view()).execute();
    insert.bindNull(1).execute();
    // Five inserts into an empty table number the rows 1 to 5.
    EXPECT_EQ(db_.lastInsertRowId(), 5);

    SqliteStatement select = db_.prepare("SELECT v FROM t ORDER BY id");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.columnType(0), SQLITE_INTEGER);
    EXPECT_EQ(select.columnInt64(0), -(std::int64_t{1} << 40));
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.columnType(0), SQLITE_FLOAT);
    EXPECT_EQ(select.columnDouble(0), 2.5);
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.columnText(0), "temporary");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.columnType(0), SQLITE_TEXT); // an empty view is '' rather than NULL
    EXPECT_EQ(select.columnText(0), "");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.columnType(0), SQLITE_NULL);
    EXPECT_FALSE(select.step());
    select.reset();
    EXPECT_TRUE(select.step()); // runs again from the start
}

TEST_F(SqliteDatabaseTest, FailuresThrowWithCodeAndReason) {
    struct Case {
        const char* name;
        void (*run)(SqliteDatabase&);
        int primaryCode;
        const char* reasonPart;
    };
    // All cases share db_ and run in order. The constraint case inserts the key 1 twice, so its
    // first execute() succeeds and its second one throws.
    const Case cases[] = {
        {"syntax error", [](SqliteDatabase& db) { db.execute("CREATE TABLE ("); }, SQLITE_ERROR,
         "syntax error"},
        {"unknown table", [](SqliteDatabase& db) { db.prepare("SELECT * FROM missing"); },
         SQLITE_ERROR, "no such table"},
        {"constraint",
         [](SqliteDatabase& db) {
             db.execute("CREATE TABLE u (k PRIMARY KEY)");
             SqliteStatement s = db.prepare("INSERT INTO u VALUES (1)");
             s.execute();
             s.execute();
         },
         SQLITE_CONSTRAINT, "UNIQUE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.run(db_);
            ADD_FAILURE() << "no exception";
        } catch (const SqliteError& e) {
            EXPECT_EQ(e.primaryCode(), c.primaryCode);
            EXPECT_NE(e.reason().find(c.reasonPart), std::string::npos) << e.reason();
            EXPECT_NE(std::string(e.what()).find(e.reason()), std::string::npos) << e.what();
        }
    }
}

TEST_F(SqliteDatabaseTest, StatementIsUsableAgainAfterAFailedRun) {
    db_.execute("CREATE TABLE u (k PRIMARY KEY)");
    SqliteStatement insert = db_.prepare("INSERT INTO u VALUES (?1)");
    insert.bindInt64(1, 1).execute();
    // The failed run has to leave the statement reset, since SQLite refuses to bind to one that is
    // still in progress and the next line binds again.
    EXPECT_THROW(insert.bindInt64(1, 1).execute(), SqliteError);
    insert.bindInt64(1, 2).execute();
    // The rejected duplicate added no row, and the later insert did.
    EXPECT_EQ(db_.queryText("SELECT group_concat(k) FROM u"), "1,2");
}

TEST(SqliteDatabaseOpen, MissingFolderThrowsCantOpen) {
    climb::test::TempDir dir;
    try {
        // SQLite creates a missing file but not its parent folders.
        SqliteDatabase db(dir.path() / "no" / "such" / "folder.db");
        ADD_FAILURE() << "opened";
    } catch (const SqliteError& e) {
        EXPECT_EQ(e.primaryCode(), SQLITE_CANTOPEN);
        EXPECT_NE(std::string(e.what()).find("folder.db"), std::string::npos) << e.what();
    }
}

TEST_F(SqliteDatabaseTest, QuickCheckAndCheckpointOnAHealthyWalDatabase) {
    EXPECT_EQ(db_.queryText("PRAGMA journal_mode=WAL"), "wal");
    db_.execute("CREATE TABLE t (v); INSERT INTO t VALUES (1), (2)");
    EXPECT_EQ(db_.changes(), 2);
    EXPECT_EQ(db_.quickCheck(), "ok");
    EXPECT_NO_THROW(db_.checkpoint());
}

} // namespace
} // namespace engine::prefs
