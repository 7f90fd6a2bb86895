/*
 * Clones templates, live objects and data assets, and checks what is copied, what is redirected
 * into the copy and what stays shared. The fixture loads a scene whose Ladder refers to a step
 * template, and most tests clone from that reference. Components append to the shared g_created
 * list in onCreate, so its contents show which of them woke up and in what order.
 */
#include "engine/assets/Cloner.h"

#include "AssetFixture.h"
#include "engine/core/World.h"
#include "engine/datafile/DataFileError.h"

#include <gtest/gtest.h>

using namespace engine::core;
using namespace engine::object;
using assettest::AssetFixture;
using assettest::g_created;
using assettest::Ladder;
using assettest::Spacing;
using assettest::Step;
using engine::assets::Cloner;

namespace {

// A step template whose root step points at its own child (inside) and at a data asset
// (outside the template).
constexpr const char* kStepTemplate = R"({
  "objects": [
    {"id": "root", "name": "Step", "scale": [2, 2, 2],
     "components": [{"type": "assettest.Step", "fields": {"label": "root", "index": 5,
                                                "next": {"ref": "child"},
                                                "side": {"ref": "child"},
                                                "spacing": {"asset": "Spacing"}}}],
     "children": [{"id": "child", "name": "Spike", "active": false,
                   "components": [{"type": "assettest.Step", "fields": {"label": "child"}}]}]}
  ]
})";

class ClonerTest : public AssetFixture {
protected:
    // The base constructor has already registered the types and emptied g_created. The files must
    // all be written before assets(), because opening the folder reads BuildScenes.json, and that
    // list names the scene loaded as "Level".
    ClonerTest() {
        write("Spacing.asset.json", R"({"type": "assettest.Spacing", "fields": {"value": 3}})");
        write("Templates/Step.template.json", kStepTemplate);
        write("scenes/Level.scene.json", R"({"objects": [{"components": [
            {"type": "assettest.Ladder", "fields": {"stepTemplate": {"asset": "Templates/Step"}}}]}]})");
        write("BuildScenes.json", R"({"scenes": ["scenes/Level.scene.json"]})");
        assets();
        world().scenes().loadScene("Level");
        frames(1);
        ladder = world().findFirst<Ladder>();
    }
    // The Ladder of the loaded scene, not owned here; null if the search finds none.
    Ladder* ladder = nullptr;
};

// Even a search that includes inactive objects must not see the template's steps, and g_created
// holds no Step entry, so loading a template does not run their onCreate.
TEST_F(ClonerTest, TemplatesStayAsleepAndOutOfScenes) {
    ASSERT_NE(ladder, nullptr);
    ASSERT_TRUE(ladder->stepTemplate);
    EXPECT_FALSE(ladder->stepTemplate->sceneObject().activeInHierarchy());
    EXPECT_EQ(world().findAll<Step>(FindMode::IncludeInactive).size(), 0u);
    EXPECT_EQ(g_created, (std::vector<std::string>{"Ladder"}));
}

TEST_F(ClonerTest, CopiesFieldsRemapsInsideReferencesAndKeepsOutsideOnes) {
    Transform& parent = SceneObject::create("Parent").transform();
    parent.setPosition({10, 0, 0});
    // The position is a world position: under a parent at x = 10 the copy still ends at (0, 1, 0),
    // so its local x is -10.
    Step& copy = Cloner::instantiate(*ladder->stepTemplate, {0, 1, 0},
                                     engine::math::Quaternion::identity, &parent);
    EXPECT_EQ(copy.sceneObject().name(), "Step (Clone)");
    EXPECT_EQ(copy.label, "root");
    EXPECT_EQ(copy.index, 5);
    EXPECT_EQ(copy.transform().position(), (engine::math::Vector3{0, 1, 0}));
    EXPECT_EQ(copy.transform().localScale(), (engine::math::Vector3{2, 2, 2}));
    EXPECT_EQ(copy.transform().parent(), &parent);
    ASSERT_TRUE(copy.next);
    // `next` and `side` pointed at the template's child, so in the copy they must point at the
    // copy's own child. `spacing` lies outside the template and stays the same object.
    EXPECT_NE(copy.next.get(), ladder->stepTemplate->next.get());
    EXPECT_EQ(&copy.next->transform(), &copy.transform().child(0));
    EXPECT_EQ(copy.side.get(), &copy.transform().child(0));
    EXPECT_EQ(copy.spacing.get(), ladder->stepTemplate->spacing.get());
    EXPECT_FALSE(copy.next->sceneObject().activeSelf());
    // The child is copied inactive, so its onCreate has not run and only the root's entry is
    // added.
    EXPECT_EQ(g_created, (std::vector<std::string>{"Ladder", "Step:root"}));
}

TEST_F(ClonerTest, ComponentOfATemplateCopiedUnderAParentKeepsItsLocalPose) {
    Transform& parent = SceneObject::create("Parent").transform();
    parent.setPosition({10, 0, 0});
    // Moves the template itself before copying. With no pose given, the copy keeps (0, 2, 0) as
    // its local position, which under the parent at (10, 0, 0) is (10, 2, 0) in the world.
    ladder->stepTemplate->transform().setLocalPosition({0, 2, 0});
    Step& copy = Cloner::instantiate(*ladder->stepTemplate, &parent);
    EXPECT_EQ(copy.label, "root");
    EXPECT_EQ(copy.transform().parent(), &parent);
    EXPECT_EQ(copy.transform().position(), (engine::math::Vector3{10, 2, 0}));
    // The template sleeps, but its copy must be awake.
    EXPECT_TRUE(copy.sceneObject().activeInHierarchy());
    ASSERT_TRUE(copy.next);
    EXPECT_EQ(&copy.next->transform(), &copy.transform().child(0));
}

// Step is added before Ladder, yet the copy wakes Ladder first because of its execution order of
// -1000. The entry "Step:late" also shows that fields are copied before onCreate runs.
TEST_F(ClonerTest, CopyOfALiveObjectWakesUpInExecutionOrderAndKeepsWorldPoseOnRequest) {
    SceneObject& original = SceneObject::create("Live");
    original.addComponent<Step>().label = "late";
    original.addComponent<Ladder>();
    original.transform().setPosition({4, 5, 6});
    Transform& parent = SceneObject::create("Parent").transform();
    parent.setPosition({1, 0, 0});
    // Drops the entries of the scene and the original, leaving only what the copy adds.
    g_created.clear();
    // With true the world pose is kept, so the copy stays at (4, 5, 6) under a parent at (1, 0,
    // 0). The copy further down keeps its local pose instead and lands at (5, 5, 6).
    SceneObject& copy = Cloner::instantiate(original, Cloner::Placement{&parent, true});
    EXPECT_EQ(g_created, (std::vector<std::string>{"Ladder", "Step:late"}));
    EXPECT_EQ(copy.transform().position(), (engine::math::Vector3{4, 5, 6}));
    SceneObject& local = Cloner::instantiate(original, &parent);
    EXPECT_EQ(local.transform().position(), (engine::math::Vector3{5, 5, 6}));
}

TEST_F(ClonerTest, DataAssetCopiesAreIndependent) {
    // The unchecked cast relies on Spacing.asset.json declaring the Spacing type.
    auto* spacing = static_cast<Spacing*>(engine::assets::AssetDatabase::current().load("Spacing"));
    Spacing& copy = Cloner::instantiate(*spacing);
    copy.value = 9;
    // Still the 3 read from the file: writing 9 to the copy must not reach the loaded asset.
    EXPECT_EQ(spacing->value, 3.0f);
    EXPECT_NE(&copy, spacing);
}

// A template with two root objects is refused. Once the file is rewritten with one root, the same
// name must load, so the failure may not be remembered.
TEST_F(ClonerTest, ABadTemplateIsRefusedAndCanBeFixedLater) {
    write("Templates/Bad.template.json", R"({"objects": [{}, {}]})");
    EXPECT_THROW(engine::assets::AssetDatabase::current().loadTemplate("Templates/Bad"),
                 engine::datafile::DataFileError);
    write("Templates/Bad.template.json", R"({"objects": [{"name": "Fixed"}]})");
    SceneObject* fixed = engine::assets::AssetDatabase::current().loadTemplate("Templates/Bad");
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->name(), "Fixed");
}

} // namespace
