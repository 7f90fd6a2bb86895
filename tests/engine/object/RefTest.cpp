/*
 * Checks that a Ref goes dead on release and that typed views of it follow the object's real type.
 * Each test makes its own table current before it builds any Ref.
 */
#include "engine/object/Ref.h"

#include <gtest/gtest.h>

using namespace engine::core;
using namespace engine::object;

namespace {
struct Thing : Object {};
struct Other : Object {};
} // namespace

TEST(Ref, ReadsNotLiveAfterReleaseAndNeverResolvesToSlotReuser) {
    ObjectTable table;
    ObjectTable::setCurrent(&table);
    Thing* first = table.adopt(std::make_unique<Thing>());
    Ref<Thing> ref(first);
    EXPECT_TRUE(ref);
    table.release(first->id());
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    Other* reuser = table.adopt(std::make_unique<Other>());
    // The new object gets the same slot index, so the checks below show that a matching index
    // alone does not revive the old Ref.
    EXPECT_EQ(reuser->id().index, ref.id().index);
    EXPECT_FALSE(ref);
    EXPECT_THROW(ref->name(), DeadReferenceError);
    EXPECT_FALSE(Ref<Thing>().isLive());
}

TEST(Ref, UpcastsAndDynamicViews) {
    ObjectTable table;
    ObjectTable::setCurrent(&table);
    Thing* thing = table.adopt(std::make_unique<Thing>());
    Ref<Object> base = Ref<Thing>(thing);
    EXPECT_TRUE(base.as<Thing>());
    EXPECT_FALSE(base.as<Other>());
    EXPECT_TRUE(base == Ref<Thing>(thing));
}
