/*
 * Drives the static Prefs facade in its two states: with nothing installed, when values live in a
 * non-persistent fallback, and with a PreferenceStore installed, when the same calls reach that
 * store's file. The second test moves through both in order, so it can show that the two sets of
 * values stay apart.
 */
#include "engine/prefs/Prefs.h"

#include "engine/log/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace engine::prefs {
namespace {

// Leaves the facade uninstalled whatever the test does.
class PrefsTest : public ::testing::Test {
protected:
    void TearDown() override { Prefs::install(nullptr); }
};

TEST_F(PrefsTest, WorksWithoutAnInstalledStore) {
    EXPECT_FALSE(Prefs::current().isPersistent());
    Prefs::setInt("prefs-test/int", 4);
    Prefs::setFloat("prefs-test/float", 0.25f);
    Prefs::setString("prefs-test/string", "s");
    EXPECT_EQ(Prefs::getInt("prefs-test/int"), 4);
    EXPECT_EQ(Prefs::getFloat("prefs-test/float"), 0.25f);
    EXPECT_EQ(Prefs::getString("prefs-test/string"), "s");
    // Reading a string entry as an int gives the caller's default, not a conversion or an error.
    EXPECT_EQ(Prefs::getInt("prefs-test/string", -1), -1);
    Prefs::deleteKey("prefs-test/int");
    EXPECT_FALSE(Prefs::hasKey("prefs-test/int"));
    Prefs::save();
}

TEST_F(PrefsTest, ForwardsToTheInstalledStoreUntilUninstalled) {
    log::ScopedLogCapture log;
    climb::test::TempDir dir;
    const auto file = dir.path() / "prefs.db";
    Prefs::setInt("prefs-test/where", 1); // lands in the fallback
    {
        PreferenceStore store(file);
        Prefs::install(&store);
        EXPECT_EQ(&Prefs::current(), &store);
        EXPECT_FALSE(Prefs::hasKey("prefs-test/where"));
        Prefs::setInt("prefs-test/where", 2);
        Prefs::setString("name", "installed");
        Prefs::save();
        // Must come before the closing brace: the facade refers to this very store object, which
        // is destroyed there.
        Prefs::install(nullptr);
    }
    // The fallback kept its 1 while the store took the 2.
    EXPECT_EQ(Prefs::getInt("prefs-test/where"), 1);
    EXPECT_FALSE(Prefs::hasKey("name"));

    // The first store is gone by now, so these values can only come from the file.
    const PreferenceStore reopened(file);
    EXPECT_EQ(reopened.getInt("prefs-test/where"), 2);
    EXPECT_EQ(reopened.getString("name"), "installed");

    Prefs::deleteAll();
    EXPECT_FALSE(Prefs::hasKey("prefs-test/where"));
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
} // namespace engine::prefs
