/*
 * Checks the link between Key values and their names in both directions. One test walks the whole
 * range for unique names that map back, another compares names at chosen points, and the last
 * covers lookups that are not exact names. The first alone would miss two swapped names, since
 * they would still map back.
 */
#include "engine/input/Key.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using engine::input::Key;
using engine::input::keyFromName;
using engine::input::keyName;

TEST(Key, EveryNameIsUniqueAndMapsBack) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < engine::input::kKeyCount; ++i) {
        // The cast relies on the enumerators running from 0 to kKeyCount - 1 without gaps.
        const auto key = static_cast<Key>(i);
        const std::string name(keyName(key));
        // insert reports false in second when the name was already there.
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
        EXPECT_EQ(keyFromName(name), key) << name;
    }
}

TEST(Key, NamesMatchTheEnumerators) {
    // Spot checks across the table: a shifted table maps every later key to a wrong name.
    EXPECT_EQ(keyName(Key::A), "A");
    EXPECT_EQ(keyName(Key::Digit0), "Digit0");
    EXPECT_EQ(keyName(Key::Space), "Space");
    EXPECT_EQ(keyName(Key::LeftArrow), "LeftArrow");
    EXPECT_EQ(keyName(Key::F12), "F12");
    EXPECT_EQ(keyName(Key::Backquote), "Backquote");
    EXPECT_EQ(keyName(Key::KeypadPeriod), "KeypadPeriod");
}

TEST(Key, LookupIgnoresCaseAndKnowsEnter) {
    EXPECT_EQ(keyFromName("space"), Key::Space);
    EXPECT_EQ(keyFromName("LEFTARROW"), Key::LeftArrow);
    // An extra name accepted by the lookup only: keyFromName(keyName(Key::Return)) must still
    // return the same key.
    EXPECT_EQ(keyFromName("Enter"), Key::Return);
    // Unknown and empty names give nullopt, not Key::None, so a caller can tell a typo from a real
    // key.
    EXPECT_EQ(keyFromName("Spacebar"), std::nullopt);
    EXPECT_EQ(keyFromName(""), std::nullopt);
}

} // namespace
