/*
 * Checks how a JSON list of layer names becomes a LayerNames table, first through
 * LayerNamesFile::read alone and then through the engine's asset setup. Files are written under
 * the fixture's root before they are read, and the engine tests look names up afterwards through
 * the static LayerNames::nameToLayer. A refused file must raise a DataFileError that carries file,
 * JSON path and reason, and must leave the engine's names and asset database as they were.
 */
#include "engine/assets/LayerNamesFile.h"

#include "AssetFixture.h"
#include "engine/core/LayerNames.h"
#include "engine/datafile/DataFileError.h"

#include <gtest/gtest.h>

namespace assettest {
namespace {

using engine::assets::LayerNamesFile;
using engine::core::LayerNames;
using engine::datafile::DataFileError;

class LayerNamesFileTest : public AssetFixture {};

TEST_F(LayerNamesFileTest, PositionsAreLayers) {
    write("Layers.json", R"({"layers": ["Default", "", "Ragdoll", "", "", "UI"]})");
    const LayerNames table = LayerNamesFile::read(root_.path() / "Layers.json");
    EXPECT_EQ(table.indexOf("Default"), 0);
    EXPECT_EQ(table.indexOf("Ragdoll"), 2);
    EXPECT_EQ(table.indexOf("UI"), 5);
    // A blank entry and an index past the end look the same to the caller: entry 1 is blank, 6
    // lies beyond the six entries, and both give an empty name.
    EXPECT_EQ(table.nameOf(1), "");
    EXPECT_EQ(table.nameOf(6), "");

    write("Layers.json", R"({"layers": ["", "Props"]})");
    EXPECT_EQ(LayerNamesFile::read(root_.path() / "Layers.json").indexOf("Default"), -1)
        << "the file names layer 0 too";
}

TEST_F(LayerNamesFileTest, RefusesWhatIsWrongWithPathAndReason) {
    std::string tooMany = R"({"layers": [)";
    // 33 names is one over the limit of 32. They run from L0 to L32 without a repeat, so the count
    // is what gets refused and not a duplicate.
    for (int i = 0; i < 33; ++i) {
        tooMany += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
    }
    tooMany += "]}";
    struct Case {
        std::string text;
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {R"(["Default"])", "$", "expected {\"layers\""},
        {R"({"names": ["Default"]})", "$", "expected {\"layers\""},
        {R"({"layers": "Default"})", "$.layers", "at most 32 layer names"},
        {tooMany, "$.layers", "at most 32 layer names"},
        {R"({"layers": ["Default", 3]})", "$.layers[1]", "expected a text"},
        {R"({"layers": ["Default", null]})", "$.layers[1]", "expected a text"},
        {R"({"layers": ["Default", "UI", "", "UI"]})", "$.layers[3]",
         "\"UI\" already names layer 1"},
        {R"({"layers": ["Default",)", "$", "not valid JSON"},
    };
    for (const Case& c : cases) {
        write("Layers.json", c.text);
        try {
            LayerNamesFile::read(root_.path() / "Layers.json");
            // Reached when read returns normally; without it a file that is wrongly accepted would
            // pass the case unnoticed.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const DataFileError& error) {
            EXPECT_EQ(error.file(), (root_.path() / "Layers.json").string());
            EXPECT_EQ(error.jsonPath(), c.path) << c.text;
            EXPECT_NE(error.reason().find(c.reason), std::string::npos)
                << c.text << ": " << error.reason();
        }
    }
}

TEST_F(LayerNamesFileTest, TheEngineReadsTheProjectsFile) {
    // Set before the assets are installed, at an index the file does not list, so the lookup below
    // tells a replaced table from a merged one.
    engine_.layerNames().setName(7, "Stale");
    write("Layers.json", R"({"layers": ["Default", "", "", "", "", "UI"]})");
    assets();
    EXPECT_EQ(LayerNames::nameToLayer("UI"), 5);
    EXPECT_EQ(LayerNames::nameToLayer("Stale"), -1) << "the file's table replaces the old one";
}

TEST_F(LayerNamesFileTest, WithoutAFileTheEngineKeepsTheDefaults) {
    assets();
    EXPECT_EQ(LayerNames::nameToLayer("Default"), 0);
    EXPECT_EQ(LayerNames::nameToLayer("UI"), -1);
}

TEST_F(LayerNamesFileTest, ARefusedFileChangesNothing) {
    write("BuildScenes.json", R"({"scenes": ["scenes/A.scene.json"]})");
    write("Layers.json", R"({"layers": ["Default", "UI", "UI"]})");
    // The repeated UI makes the file invalid. A name set beforehand must survive, which shows that
    // the table is not swapped before the whole file has been accepted.
    engine_.layerNames().setName(4, "Kept");
    EXPECT_THROW(engine_.useAssets(root_.path()), DataFileError);
    EXPECT_EQ(engine_.assets(), nullptr) << "no asset database was installed";
    EXPECT_EQ(LayerNames::nameToLayer("Kept"), 4);
}

TEST(ProjectLayerNamesTest, TheShippedFileLoads) {
    const LayerNames table =
        LayerNamesFile::read(std::filesystem::path(CLIMB_SOURCE_DIR) / "assets" / "Layers.json");
    EXPECT_EQ(table.indexOf("Default"), 0);
}

} // namespace
} // namespace assettest
