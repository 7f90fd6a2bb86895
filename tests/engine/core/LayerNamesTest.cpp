/*
 * Pins down the layer name table: lookups in both directions, the changes it refuses, and how the
 * static lookups follow the engine. The first two tests work on a table of their own. The last
 * goes through nameToLayer and layerToName, which read the living engine's table, or the defaults
 * when there is none.
 */
#include "engine/core/LayerNames.h"

#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using engine::core::LayerNames;
using engine::runtime::Engine;

TEST(LayerNamesTest, NamesAndIndicesBothWays) {
    LayerNames table;
    EXPECT_EQ(table.indexOf("Default"), 0);
    EXPECT_EQ(table.nameOf(0), "Default");
    table.setName(5, "UI");
    table.setName(31, "Last");
    EXPECT_EQ(table.indexOf("UI"), 5);
    EXPECT_EQ(table.indexOf("Last"), 31);
    EXPECT_EQ(table.nameOf(5), "UI");
    // Matching is exact: neither a different case nor a trailing space is forgiven.
    for (const char* unknown : {"ui", "UI ", "", "Nothing"}) {
        EXPECT_EQ(table.indexOf(unknown), -1) << '"' << unknown << '"';
    }
    // Layers run from 0 to 31. Reading outside that range gives no name, while setName throws for
    // it.
    for (int outside : {-1, 32, 1000}) {
        EXPECT_EQ(table.nameOf(outside), "") << outside;
    }
    EXPECT_EQ(table.nameOf(4), "") << "unnamed";

    table.setName(5, "Menus"); // renaming frees the old name
    EXPECT_EQ(table.indexOf("UI"), -1);
    table.setName(6, "UI");
    EXPECT_EQ(table.indexOf("UI"), 6);
    table.setName(6, ""); // unnaming
    EXPECT_EQ(table.indexOf("UI"), -1);
}

TEST(LayerNamesTest, RefusesIndicesOutsideTheTableAndNamesTwice) {
    LayerNames table;
    table.setName(3, "Water");
    EXPECT_THROW(table.setName(32, "Far"), std::invalid_argument);
    EXPECT_THROW(table.setName(-1, "Far"), std::invalid_argument);
    // A name may belong to one layer only, and the refused call must leave both layers as they
    // were.
    EXPECT_THROW(table.setName(4, "Water"), std::invalid_argument);
    EXPECT_EQ(table.indexOf("Water"), 3) << "nothing changed";
    EXPECT_EQ(table.nameOf(4), "");
    table.setName(3, "Water"); // the same name again on its own layer is fine
}

TEST(LayerNamesTest, EachEngineInstallsItsOwnTable) {
    EXPECT_EQ(LayerNames::nameToLayer("UI"), -1) << "defaults with no engine";
    EXPECT_EQ(LayerNames::layerToName(0), "Default");
    {
        // Its table is in effect once it is constructed and goes with it at the closing brace.
        Engine first;
        first.layerNames().setName(5, "UI");
        EXPECT_EQ(LayerNames::nameToLayer("UI"), 5);
        EXPECT_EQ(LayerNames::layerToName(5), "UI");
    }
    EXPECT_EQ(LayerNames::nameToLayer("UI"), -1) << "gone with its engine";
    Engine second;
    EXPECT_EQ(LayerNames::nameToLayer("UI"), -1) << "a new engine starts from the defaults";
    EXPECT_EQ(LayerNames::nameToLayer("Default"), 0);
}

} // namespace
