/*
 * Loads scenes and data assets from JSON and checks the objects that come out, then feeds in a
 * table of faulty scenes and checks the refusal. The fixture's constructor writes the common
 * files, a test may add its own, and assets() then installs the database that scene loading and
 * Resources read from. Created components leave their names in the shared g_created list, which
 * shows both the order of creation and that a refused scene created none. Faults are judged by the
 * single error that reaches the log.
 */
#include "AssetFixture.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine::core;
using namespace engine::object;
using assettest::AssetFixture;
using assettest::g_created;
using assettest::Ladder;
using assettest::Spacing;
using assettest::Step;

namespace {

// References point forward on purpose: the ladder names top and bottom before either is defined,
// and bottom names top, its later sibling. They can be resolved only once all ids are known. The
// ids belong to objects, while the fields receive a component of the matching class on that
// object. The steps list has top first although bottom is the first child, so list order and child
// order can be told apart.
constexpr const char* kScene = R"({
  "objects": [
    {"id": "ladder", "name": "Ladder", "position": [1, 2, 3],
     "components": [{"type": "assettest.Ladder",
                     "fields": {"steps": [{"ref": "top"}, {"ref": "bottom"}]}}],
     "children": [
       {"id": "bottom", "name": "Bottom", "layer": 4, "tag": "Step",
        "components": [{"type": "assettest.Step", "id": "bottomStep",
                        "fields": {"index": 1, "label": "b", "next": {"ref": "top"},
                                   "spacing": {"asset": "Settings/Spacing"},
                                   "side": {"ref": "side"}}}],
        "children": [{"id": "side", "name": "Side", "rotation": [0, 90, 0]}]},
       {"id": "top", "name": "Top", "active": false,
        "components": [{"type": "assettest.Step", "fields": {"index": 2, "label": "t"}}]}
     ]}
  ]
})";

class SceneFileTest : public AssetFixture {
protected:
    // Broken.scene.json is listed in the build scenes but not written here. The tests that load it
    // must write it themselves before calling assets().
    SceneFileTest() {
        write("Settings/Spacing.asset.json",
              R"({"type": "assettest.Spacing", "fields": {"value": 2.5}})");
        write("BuildScenes.json", R"({"scenes": ["scenes/Main.scene.json",
                                                 "scenes/Broken.scene.json"]})");
        write("scenes/Main.scene.json", kScene);
    }
};

TEST_F(SceneFileTest, BuildsObjectsComponentsFieldsAndReferencesFromTheFile) {
    assets();
    world().scenes().loadScene("Main");
    frames(1);
    Scene* scene = world().scenes().activeScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->rootCount(), 1);
    SceneObject& ladderObject = *scene->rootObjects().front();
    EXPECT_EQ(ladderObject.transform().position(), (engine::math::Vector3{1, 2, 3}));
    auto* ladder = ladderObject.getComponent<Ladder>();
    ASSERT_NE(ladder, nullptr);
    ASSERT_EQ(ladder->steps.size(), 2u);

    // Index 1 is bottom, because the file's steps list puts top first.
    Step& bottom = *ladder->steps[1];
    EXPECT_EQ(bottom.index, 1);
    EXPECT_EQ(bottom.sceneObject().layer(), 4);
    EXPECT_EQ(bottom.sceneObject().tag(), "Step");
    // Compares addresses: both references to top must lead to the same Step, not to two equal
    // ones.
    EXPECT_EQ(bottom.next.get(), ladder->steps[0].get());
    ASSERT_TRUE(bottom.spacing);
    EXPECT_EQ(bottom.spacing->value, 2.5f);
    ASSERT_TRUE(bottom.side);
    EXPECT_EQ(bottom.side->sceneObject().name(), "Side");
    EXPECT_FALSE(ladder->steps[0]->sceneObject().activeSelf());

    // The ladder runs first (execution order -1000); the inactive top step is not created.
    EXPECT_EQ(g_created, (std::vector<std::string>{"Ladder", "Step:b"}));
}

TEST_F(SceneFileTest, DataAssetsAreSharedAndResourcesLoadByName) {
    // The file sits in Resources, so it loads by the bare name Tuning, without folder or
    // extension. Its own asset reference uses the path from the asset root, Settings/Spacing.
    write(
        "Resources/Tuning.asset.json",
        R"({"type": "assettest.Spacing", "fields": {"value": 7, "other": {"asset": "Settings/Spacing"}}})");
    assets();
    auto* first = engine::assets::Resources::load<Spacing>("Tuning");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, engine::assets::Resources::load<Spacing>("Tuning"));
    EXPECT_EQ(first->value, 7.0f);
    EXPECT_EQ(first->other.get(),
              engine::assets::AssetDatabase::current().load("Settings/Spacing"));
    // A missing name and an asset of another class both give null without a log entry, so callers
    // may probe for optional resources.
    engine::log::ScopedLogCapture capture;
    EXPECT_EQ(engine::assets::Resources::load<Spacing>("Absent"), nullptr);
    EXPECT_EQ(engine::assets::Resources::load<Step>("Tuning"), nullptr);
    EXPECT_TRUE(capture.entries().empty());
}

// One faulty scene text and what its error must mention. Both path and reason are searched for as
// substrings, so they may be shortened, as in fields.spacing.
struct BadFile {
    const char* name;
    const char* text;
    const char* path;
    const char* reason;
};

class BadSceneFileTest : public SceneFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSceneFileTest, IsRefusedWithFilePathAndReasonAndLeavesNothing) {
    const BadFile& bad = GetParam();
    // Must come before assets(), which follows with the file already in place.
    write("scenes/Broken.scene.json", bad.text);
    assets();
    engine::log::ScopedLogCapture capture;
    // Additive keeps the fixture's scene loaded, so the count of 1 below means that the failed
    // scene is gone and the earlier one has stayed.
    auto op = world().scenes().loadSceneAsync("Broken", LoadMode::Additive);
    frames(2);
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(world().scenes().sceneCount(), 1);
    EXPECT_EQ(scene().rootCount(), 0);
    // Holds even where a valid component precedes the fault: in UnknownClass a good Step comes
    // before Nope, yet it must not be created.
    EXPECT_TRUE(g_created.empty());
    ASSERT_EQ(capture.count(engine::log::Severity::Error), 1u);
    const std::string& message = capture.entries().back().message;
    EXPECT_NE(message.find("Broken.scene.json"), std::string::npos) << message;
    EXPECT_NE(message.find(bad.path), std::string::npos) << message;
    EXPECT_NE(message.find(bad.reason), std::string::npos) << message;
}

// The number cases fail at different stages. 1e999 does not fit a double, so the parser refuses it
// and the path is just $. 1e300 fits a double but not a float, so the path reaches position[1].
// 4294967299 is 2^32 + 3 and would become the valid layer 3 if cut to 32 bits, which is why the
// message must show the full number.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneFileTest,
    ::testing::Values(
        BadFile{"NotJson", "{\"objects\": [", "$", "not valid JSON"},
        BadFile{"NoObjects", "{}", "$", "missing \"objects\""},
        BadFile{"UnknownClass",
                R"({"objects": [{"components": [{"type": "assettest.Step"}, {"type": "Nope"}]}]})",
                "$.objects[0].components[1].type", "unknown component class \"Nope\""},
        BadFile{
            "WrongFieldType",
            R"({"objects": [{"name": "a"}, {"components": [{"type": "assettest.Step", "fields": {"index": "x"}}]}]})",
            "$.objects[1].components[0].fields.index", "expected"},
        BadFile{
            "UnknownRef",
            R"({"objects": [{"components": [{"type": "assettest.Step", "fields": {"next": {"ref": "ghost"}}}]}]})",
            "$.objects[0].components[0].fields.next", "no object or component has the id"},
        BadFile{
            "RefOfWrongClass",
            R"({"objects": [{"id": "a"}, {"components": [{"type": "assettest.Step", "fields": {"next": {"ref": "a"}}}]}]})",
            "$.objects[1].components[0].fields.next", "has no"},
        BadFile{
            "MissingAsset",
            R"({"objects": [{"components": [{"type": "assettest.Step", "fields": {"spacing": {"asset": "None"}}}]}]})",
            "fields.spacing", "no asset is named \"None\""},
        BadFile{"DuplicateId", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "$.objects[1].id",
                "used twice"},
        BadFile{"LayerOutOfRange", R"({"objects": [{"children": [{"layer": 40}]}]})",
                "$.objects[0].children[0].layer", "0 to 31"},
        BadFile{"BadPosition", R"({"objects": [{"position": [1, 2]}]})", "$.objects[0].position",
                "three numbers"},
        BadFile{
            "MisspeltField",
            R"({"objects": [{"components": [{"type": "assettest.Step", "fields": {"indx": 2}}]}]})",
            "$.objects[0].components[0].fields.indx",
            "unknown Step field \"indx\"; did you mean index?"},
        BadFile{"MisspeltObjectKey", R"({"objects": [{"name": "a", "children": [{"nmae": "b"}]}]})",
                "$.objects[0].children[0].nmae", "did you mean name?"},
        BadFile{"MisspeltComponentKey",
                R"({"objects": [{"components": [{"type": "assettest.Step", "feilds": {}}]}]})",
                "$.objects[0].components[0].feilds", "did you mean fields?"},
        BadFile{"MisspeltTopLevelKey", R"({"objects": [], "objets": []})", "$.objets",
                "did you mean objects?"},
        BadFile{
            "ReferenceWithAStrayKey",
            R"({"objects": [{"id": "a", "components": [{"type": "assettest.Step", "fields": {"next": {"ref": "a", "asset": "b"}}}]}]})",
            "$.objects[0].components[0].fields.next", "expected a reference"},
        BadFile{"NumberBeyondADouble", R"({"objects": [{"position": [1e999, 0, 0]}]})", "$",
                "number overflow parsing '1e999'"},
        BadFile{"PositionBeyondAFloat", R"({"objects": [{"position": [0, 1e300, 0]}]})",
                "$.objects[0].position[1]", "out of range for float"},
        BadFile{"LayerBeyondAnInt", R"({"objects": [{"layer": 4294967299}]})", "$.objects[0].layer",
                "layers go from 0 to 31, got 4294967299"},
        BadFile{"NestedTooDeep",
                [] {
                    // BadFile keeps a bare pointer, so the text has to outlive this initialiser. A
                    // static string stays alive until the tests have run.
                    static std::string text = [] {
                        std::string nested = R"({"objects": [)";
                        // Each round opens an object and an array, which gives about 60000 levels
                        // against a limit of 128. Nothing is closed again, so the expected depth
                        // error, rather than a syntax error, shows that the reader gives up before
                        // it reaches the end of the text.
                        for (int i = 0; i < 30000; ++i) {
                            nested += R"({"children": [)";
                        }
                        return nested;
                    }();
                    return text.c_str();
                }(),
                "$", "deeper than 128 levels"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
