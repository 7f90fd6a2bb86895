/*
 * Feeds faulty files to the asset database, the resource loader and the build scene list parser,
 * and checks which file, JSON path and reason the resulting error names. Tests write their files
 * first and then call assets(), whose first call opens the temporary folder. Database loads and
 * the list parser report by throwing DataFileError, whereas a packaged resource yields null and a
 * logged error.
 */
#include "AssetFixture.h"
#include "engine/assets/BuildSceneList.h"
#include "engine/assets/Resources.h"
#include "engine/datafile/DataFileError.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

using assettest::AssetFixture;
using assettest::Identified;
using assettest::Spacing;
using engine::assets::AssetDatabase;
using engine::assets::BuildSceneList;
using engine::datafile::DataFileError;

namespace {

class AssetFileTest : public AssetFixture {
protected:
    // The error loading `name` throws, or a failure when it loads.
    DataFileError refusal(const std::string& name) {
        // Only DataFileError is caught: another exception type leaves this method and fails the
        // test by itself.
        try {
            assets().load(name);
        } catch (const DataFileError& error) {
            return error;
        }
        ADD_FAILURE() << name << " loaded";
        // ADD_FAILURE does not leave the method, so something must be returned; the empty error
        // then fails the caller's checks on file and reason as well.
        return DataFileError("", "", "");
    }
};

// One faulty file and the error it must give. `path` is compared whole, while `reason` needs to be
// only a part of the message.
struct BadAsset {
    const char* name;
    const char* text;
    const char* path;
    const char* reason;
};

// The expected path points at the offending key where there is one. For a missing key it names the
// object that lacks it, which is $.fields even when the file has no fields at all. A number that
// overflows fails the parse of the whole text, so its path is just $.
TEST_F(AssetFileTest, BadDataAssetsAreRefusedWithFilePathAndReason) {
    const BadAsset cases[] = {
        {"misspelt field", R"({"type": "assettest.Spacing", "fields": {"vaule": 2}})",
         "$.fields.vaule", "unknown Spacing field \"vaule\"; did you mean value?"},
        {"misspelt top-level key", R"({"type": "assettest.Spacing", "feilds": {"value": 2}})",
         "$.feilds", "did you mean fields?"},
        {"reference with a stray key",
         R"({"type": "assettest.Spacing", "fields": {"other": {"asset": "X", "ref": "y"}}})",
         "$.fields.other", "expected a reference"},
        {"number beyond a double", R"({"type": "assettest.Spacing", "fields": {"value": -1e999}})",
         "$", "number overflow"},
        {"identity left out", R"({"type": "assettest.Identified", "fields": {"label": "gold"}})",
         "$.fields", "missing \"guid\""},
        {"identity left out, no fields", R"({"type": "assettest.Identified"})", "$.fields",
         "missing \"guid\""},
    };
    int index = 0;
    for (const BadAsset& bad : cases) {
        SCOPED_TRACE(bad.name);
        // Gives each case its own file, Bad0 to Bad5, so no result can come from an earlier case's
        // asset.
        const std::string name = "Bad" + std::to_string(index++);
        // From the second case on, the folder is already open, so this also relies on load finding
        // files written later.
        write(name + ".asset.json", bad.text);
        const DataFileError error = refusal(name);
        EXPECT_NE(error.file().find(name + ".asset.json"), std::string::npos) << error.file();
        EXPECT_EQ(error.jsonPath(), bad.path);
        EXPECT_NE(error.reason().find(bad.reason), std::string::npos) << error.reason();
    }
    // The same type loads once the guid is there, which shows that the missing key caused the two
    // refusals above. The label is left out here too, and that is allowed.
    write("Good.asset.json", R"({"type": "assettest.Identified", "fields": {"guid": "g-1"}})");
    auto* good = dynamic_cast<Identified*>(assets().load("Good"));
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->guid, "g-1");
}

// Covers a cycle of one template and a cycle of two. Self is reported at the field that closes the
// loop, and the reason spells out the chain from the template asked for.
TEST_F(AssetFileTest, TemplatesThatReferToThemselvesAreRefused) {
    write("Self.template.json", R"({"objects": [{"components": [
        {"type": "assettest.Step", "fields": {"next": {"asset": "Self"}}}]}]})");
    write("A.template.json", R"({"objects": [{"components": [
        {"type": "assettest.Step", "fields": {"next": {"asset": "B"}}}]}]})");
    write("B.template.json", R"({"objects": [{"components": [
        {"type": "assettest.Step", "fields": {"next": {"asset": "A"}}}]}]})");
    // The second round must give the same answers: a failed load may not leave behind a half-built
    // template or a mark of being in progress that changes the next one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DataFileError self = refusal("Self");
        EXPECT_NE(self.file().find("Self.template.json"), std::string::npos);
        EXPECT_EQ(self.jsonPath(), "$.objects[0].components[0].fields.next");
        EXPECT_NE(self.reason().find("template \"Self\" refers to itself: Self -> Self"),
                  std::string::npos)
            << self.reason();
        const DataFileError loop = refusal("A");
        EXPECT_NE(loop.reason().find("template \"A\" refers to itself: A -> B -> A"),
                  std::string::npos)
            << loop.reason();
    }
    // Objects built before the cycle was noticed must not remain as roots in the scene.
    EXPECT_EQ(scene().rootCount(), 0);
}

TEST_F(AssetFileTest, APackagedResourceWithABadNumberIsLoggedNotThrown) {
    // 1e999 is valid JSON grammar but lies beyond the largest double, about 1.8e308.
    write("Resources/Panel.template.json",
          R"({"objects": [{"name": "Panel", "position": [0, 1e999, 0]}]})");
    // Resources::load is static and takes no database, so the folder has to be opened first. Doing
    // it before the capture also keeps messages from opening out of the count.
    assets();
    engine::log::ScopedLogCapture capture;
    EXPECT_EQ(engine::assets::Resources::load<engine::core::SceneObject>("Panel"), nullptr);
    // Fatal on purpose: back() below needs at least one entry.
    ASSERT_EQ(capture.count(engine::log::Severity::Error), 1u);
    const std::string& message = capture.entries().back().message;
    EXPECT_NE(message.find("Panel.template.json: $: not valid JSON: number overflow"),
              std::string::npos)
        << message;
}

// One malformed list, with the exact JSON path and a part of the reason expected for it.
struct BadList {
    const char* name;
    const char* text;
    const char* path;
    const char* reason;
};

// Needs no engine or folder: parse works on the text alone, and its second argument is only the
// file name to put in errors.
TEST(BuildSceneListTest, ReadsTheListAndRefusesOtherShapesNamingTheFile) {
    EXPECT_EQ(BuildSceneList::parse(R"({"scenes": ["a.scene.json", "b/c.scene.json"]})", "L"),
              (std::vector<std::string>{"a.scene.json", "b/c.scene.json"}));
    const BadList cases[] = {
        {"a text for the list", R"({"scenes": "scenes/Main.scene.json"})", "$.scenes",
         "expected a list of scene paths"},
        {"a number in the list", R"({"scenes": ["a.scene.json", 3]})", "$.scenes[1]",
         "expected the path of a scene file"},
        {"an empty path", R"({"scenes": [""]})", "$.scenes[0]", "expected the path"},
        {"no list", R"({})", "$", "missing \"scenes\""},
        {"misspelt key", R"({"scenes": [], "scene": []})", "$.scene", "did you mean scenes?"},
        {"a list at the top", R"(["a.scene.json"])", "$", "expected {\"scenes\""},
        {"not JSON", R"({"scenes": [)", "$", "not valid JSON"},
    };
    for (const BadList& bad : cases) {
        SCOPED_TRACE(bad.name);
        try {
            BuildSceneList::parse(bad.text, "assets/BuildScenes.json");
            ADD_FAILURE() << "read";
        } catch (const DataFileError& error) {
            EXPECT_EQ(error.file(), "assets/BuildScenes.json");
            EXPECT_EQ(error.jsonPath(), bad.path);
            EXPECT_NE(error.reason().find(bad.reason), std::string::npos) << error.reason();
        }
    }
}

// The list is read while the folder is being opened, so the error comes out of assets() itself,
// before any asset is asked for. It carries the full path of the file.
TEST_F(AssetFileTest, ABadBuildSceneListStopsTheAssetsFromBeingUsed) {
    write("BuildScenes.json", R"({"scenes": "scenes/Main.scene.json"})");
    try {
        assets();
        ADD_FAILURE() << "used";
    } catch (const DataFileError& error) {
        EXPECT_EQ(error.file(), (root_.path() / "BuildScenes.json").string());
        EXPECT_EQ(error.jsonPath(), "$.scenes");
    }
}

} // namespace
