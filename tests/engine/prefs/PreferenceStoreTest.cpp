/*
 * Exercises the preference store in normal use: typed values set, read, replaced and deleted, both
 * in the open store and after closing and reopening it. Further tests look at the files
 * themselves, to see when writes stay in the log and when save() folds them into the main file,
 * and at writes blocked by another connection. The last ones cover stores that live in memory
 * only. Most tests also watch the captured log, since correct values with an unexpected report
 * still count as a failure.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/log/LogCapture.h"
#include "engine/prefs/SqliteDatabase.h"
#include "tests/support/TempDir.h"

#include <bit>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine::prefs {
namespace {

using climb::test::TempDir;
using engine::log::ScopedLogCapture;
using engine::log::Severity;
using Value = std::variant<int, float, std::string>;

// A store in a not-yet-existing subfolder of a temp dir; reopen() closes and opens it again.
class PreferenceStoreTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return dir_.path() / "nested" / "folder" / "prefs.db"; }
    // Opens on first use, so a test can close the store with store_.reset(), look at the files and
    // then carry on by calling this again.
    PreferenceStore& store() {
        if (!store_) {
            store_.emplace(file());
        }
        return *store_;
    }
    PreferenceStore& reopen() {
        // The old store closes before the new one opens, so the values really come from disk.
        // References taken from store() earlier must not be used after this.
        store_.reset();
        return store();
    }

    // Members are destroyed in reverse order: the store closes first, while its folder still
    // exists, and the log capture ends last, so it is there for messages from both.
    ScopedLogCapture log_;
    TempDir dir_;
    std::optional<PreferenceStore> store_;
};

// Picks the setter by the type the variant holds, so one list of samples can cover all three.
void put(PreferenceStore& s, const std::string& key, const Value& v) {
    if (const int* i = std::get_if<int>(&v)) {
        s.setInt(key, *i);
    } else if (const float* f = std::get_if<float>(&v)) {
        s.setFloat(key, *f);
    } else {
        s.setString(key, std::get<std::string>(v));
    }
}

// The defaults passed to the getters are values no sample uses, so a missing key or a wrong type
// cannot pass for a match.
void expectHolds(const PreferenceStore& s, const std::string& key, const Value& v) {
    SCOPED_TRACE("key \"" + key + "\"");
    EXPECT_TRUE(s.hasKey(key));
    if (const int* i = std::get_if<int>(&v)) {
        EXPECT_EQ(s.getInt(key, 12345), *i);
    } else if (const float* f = std::get_if<float>(&v)) {
        // Bitwise: keeps NaN, infinities and the sign of zero honest.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(s.getFloat(key, 12345.0f)),
                  std::bit_cast<std::uint32_t>(*f))
            << s.getFloat(key, 12345.0f) << " vs " << *f;
    } else {
        EXPECT_EQ(s.getString(key, "default"), std::get<std::string>(v));
    }
}

struct Pref {
    std::string key;
    Value value;
};

const std::vector<Pref>& samplePrefs() {
    // Chosen for the edges of each type and for text that careless SQL or string handling would
    // spoil. The string with a nul inside is given its length, 3, as it would otherwise end after
    // the first letter. The empty key is a key like any other.
    static const std::vector<Pref> prefs = {
        {"zero", 0},
        {"negative", -1},
        {"int max", INT_MAX},
        {"int min", INT_MIN},
        {"half", 0.5f},
        {"negative zero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"empty string", std::string()},
        {"name", std::string("Climber")},
        {"unicode value",
         std::string("Leiter \xc3\xbc\xc3\x9f \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\xaa\x9c")},
        {"embedded nul", std::string("a\0b", 3)},
        {"quotes", std::string("it's \"quoted\"; DROP TABLE prefs; --")},
        {"long", std::string(200'000, 'L')},
        {"", std::string("empty key")},
        {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", 7},
        {"\xf0\x9f\x8f\x86 best", 9.25f},
        {"key with ' and \"", 3},
    };
    return prefs;
}

TEST_F(PreferenceStoreTest, EveryTypeRoundTripsInMemoryAndAcrossReopen) {
    // All values are written before the first is read, so keys that got mixed up would show in the
    // size or in a wrong value.
    for (const auto& p : samplePrefs()) {
        put(store(), p.key, p.value);
    }
    EXPECT_EQ(store().size(), samplePrefs().size());
    for (const auto& p : samplePrefs()) {
        expectHolds(store(), p.key, p.value);
    }
    reopen();
    EXPECT_TRUE(store().isPersistent());
    EXPECT_EQ(store().size(), samplePrefs().size());
    for (const auto& p : samplePrefs()) {
        expectHolds(store(), p.key, p.value);
    }
    EXPECT_TRUE(log_.entries().empty());
}

TEST_F(PreferenceStoreTest, GettingTheWrongTypeReturnsTheDefault) {
    store().setInt("i", 5);
    store().setFloat("f", 2.5f);
    // Text that looks like a number must still not be read as one.
    store().setString("s", "12");
    // The first pass reads what was just set; the reopen at its end makes the second pass read the
    // same keys as loaded from the file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "cached" : "reopened");
        EXPECT_EQ(store().getInt("f", -7), -7);
        EXPECT_EQ(store().getInt("s", -7), -7);
        EXPECT_EQ(store().getFloat("i", -7.0f), -7.0f);
        EXPECT_EQ(store().getFloat("s", -7.0f), -7.0f);
        EXPECT_EQ(store().getString("i", "d"), "d");
        EXPECT_EQ(store().getString("f", "d"), "d");
        EXPECT_EQ(store().getInt("missing", -7), -7);
        EXPECT_EQ(store().getInt("missing"), 0);
        EXPECT_EQ(store().getFloat("missing"), 0.0f);
        EXPECT_EQ(store().getString("missing"), "");
        reopen();
    }
}

TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesTheValue) {
    // Moves between the types in both directions and repeats "two" and 3.0f, so setting an equal
    // value again is covered too.
    const std::vector<Value> sequence = {
        1, 1.5f, std::string("one"), 2, std::string("two"), std::string("two"), 3.0f, 3.0f, 4};
    for (const auto& v : sequence) {
        put(store(), "k", v);
        expectHolds(store(), "k", v);
        expectHolds(reopen(), "k", v);
    }
    // Nine writes to one key leave one entry: a new type replaces the old value instead of
    // standing beside it.
    EXPECT_EQ(store().size(), 1u);
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllPersist) {
    store().setInt("a", 1);
    store().setFloat("b", 2.0f);
    store().setString("c", "3");
    store().deleteKey("b");
    // Deleting a key that does not exist is allowed and changes nothing.
    store().deleteKey("never there");
    EXPECT_TRUE(store().hasKey("a"));
    EXPECT_FALSE(store().hasKey("b"));
    EXPECT_EQ(store().getFloat("b", -1.0f), -1.0f);
    reopen();
    EXPECT_TRUE(store().hasKey("a"));
    EXPECT_FALSE(store().hasKey("b"));
    EXPECT_TRUE(store().hasKey("c"));

    store().deleteAll();
    EXPECT_EQ(store().size(), 0u);
    // Written after the clearing, so the reopen shows both that the old rows are gone from disk
    // and that later writes survive.
    store().setInt("after", 9);
    reopen();
    EXPECT_FALSE(store().hasKey("a"));
    EXPECT_FALSE(store().hasKey("c"));
    EXPECT_EQ(store().getInt("after"), 9);
    EXPECT_EQ(store().size(), 1u);
}

TEST_F(PreferenceStoreTest, SaveKeepsEverythingAndCanBeCalledOften) {
    for (int i = 0; i < 50; ++i) {
        store().setInt("counter", i);
        store().save();
    }
    EXPECT_EQ(reopen().getInt("counter"), 49);
    EXPECT_TRUE(log_.entries().empty());
}

// A launch that writes a little and quits must not flush the disk: the log stays for the next
// open instead of being folded into the main file and deleted.
TEST_F(PreferenceStoreTest, AShortRunLeavesTheMainFileAsItWasAndTheLogForTheNextOpen) {
    store().setInt("launch", 1);
    reopen();
    // Appending with += adds the text without a separator, giving prefs.db-wal next to the
    // database.
    const std::filesystem::path log = std::filesystem::path(file()) += "-wal";
    // Taken after a first write and reopen, so that creating the database does not count as a
    // change.
    const std::string mainBefore = climb::test::readFile(file());
    for (int launch = 2; launch <= 4; ++launch) {
        reopen().setInt("launch", launch);
        store().setString("name", "run " + std::to_string(launch));
        store().save();
        // Closed before looking, since closing is the moment at which SQLite would normally fold
        // in the log and delete it.
        store_.reset();
        EXPECT_TRUE(std::filesystem::exists(log)) << "launch " << launch;
        EXPECT_TRUE(climb::test::readFile(file()) == mainBefore) << "launch " << launch;
    }
    // The main file has not changed since the first launch, so these values can only have come
    // through the log.
    EXPECT_EQ(store().getInt("launch"), 4);
    EXPECT_EQ(store().getString("name"), "run 4");
    EXPECT_TRUE(log_.entries().empty());
}

TEST_F(PreferenceStoreTest, SaveFoldsALongLogIntoTheMainFile) {
    store().setInt("first", 1);
    const std::string mainBefore = climb::test::readFile(file());
    // 400 values of 200 bytes make 80,000 bytes, enough for save() to fold the log in, unlike the
    // few small writes of a short run.
    for (int i = 0; i < 400; ++i) {
        store().setString("key" + std::to_string(i), std::string(200, 'x'));
    }
    EXPECT_TRUE(climb::test::readFile(file()) == mainBefore) << "written through the log only";
    store().save();
    // The main file must grow by more than the values alone, as keys and page overhead come on
    // top.
    EXPECT_GT(climb::test::readFile(file()).size(), mainBefore.size() + 400 * 200);
    EXPECT_EQ(reopen().getString("key399"), std::string(200, 'x'));
}

TEST_F(PreferenceStoreTest, ASecondConnectionSeesWritesWithoutSaveOrClose) {
    store().setInt("seen", 42);
    store().setString("name", "x");
    store().setInt("seen", 43);
    // Opened while the first store is still open, so it sees only what each setter has already
    // committed, including the overwritten 42.
    const PreferenceStore other(file());
    EXPECT_EQ(other.getInt("seen"), 43);
    EXPECT_EQ(other.getString("name"), "x");
}

TEST_F(PreferenceStoreTest, BlockedWritesStayInMemoryAndSaveWritesThemLater) {
    store().setInt("before", 1);
    {
        SqliteDatabase blocker(file());
        blocker.execute("BEGIN IMMEDIATE"); // holds the write lock
        store().setInt("during", 2);
        // Also changes the type from int to string, so the later retry has to carry the new type
        // and not just a new value.
        store().setString("before", "changed");
        store().setInt("during", 2); // same value again must still be retried later
        EXPECT_EQ(store().getInt("during"), 2);
        EXPECT_EQ(store().getString("before"), "changed");
        ASSERT_EQ(log_.count(Severity::Error), 1u); // one report for the whole failing run
        EXPECT_TRUE(log_.contains(Severity::Error, "cannot be written"));
        // Releases the write lock; until then save() could not get through either.
        blocker.execute("ROLLBACK");
    }
    store().save();
    EXPECT_EQ(reopen().getInt("during"), 2);
    // The line above has reopened the store, so this too is read from the file.
    EXPECT_EQ(store().getString("before"), "changed");
    // Still the single error from the blocked run: catching up is not reported.
    EXPECT_EQ(log_.entries().size(), 1u);
}

TEST_F(PreferenceStoreTest, MovedStoreKeepsWorking) {
    store().setInt("a", 1);
    PreferenceStore moved = std::move(*store_);
    // Destroys the moved-from store while the new one is in use, which must not close the
    // connection that was handed over.
    store_.reset();
    moved.setInt("b", 2);
    EXPECT_EQ(moved.getInt("a"), 1);
    {
        const PreferenceStore reader(file());
        // A separate connection sees the value, so the moved store still writes to the file and
        // not merely to memory.
        EXPECT_EQ(reader.getInt("b"), 2);
    }
}

TEST(PreferenceStoreMemoryOnly, UnusableFolderFallsBackToMemoryWithOneError) {
    ScopedLogCapture log;
    TempDir dir;
    // A plain file stands where the folder should be, so no database can be created beneath it.
    climb::test::writeFile(dir.path() / "plain-file", "not a folder");
    PreferenceStore store(dir.path() / "plain-file" / "prefs.db");
    EXPECT_FALSE(store.isPersistent());
    ASSERT_EQ(log.count(Severity::Error), 1u);
    EXPECT_TRUE(log.contains(Severity::Error, "in memory only"));
    EXPECT_EQ(log.entries().size(), 1u);

    store.setInt("i", 3);
    store.setString("s", "v");
    store.setFloat("f", 1.5f);
    store.deleteKey("s");
    // With nowhere to write, this must neither fail nor add a second error; the count at the end
    // checks that.
    store.save();
    EXPECT_EQ(store.getInt("i"), 3);
    EXPECT_FALSE(store.hasKey("s"));
    EXPECT_EQ(store.getFloat("f"), 1.5f);
    store.deleteAll();
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(log.entries().size(), 1u);
}

TEST(PreferenceStoreMemoryOnly, InMemoryStoreNeverTouchesDisk) {
    ScopedLogCapture log;
    PreferenceStore store = PreferenceStore::inMemory();
    EXPECT_FALSE(store.isPersistent());
    store.setString("k", "v");
    store.save();
    EXPECT_EQ(store.getString("k"), "v");
    // Unlike the fallback above, a store asked to stay in memory reports nothing.
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
} // namespace engine::prefs
