/*
 * Checks pooling when the template comes from an asset file and scenes are replaced while
 * instances are queued or in use. The fixture writes template and scene files to a temporary
 * folder, points the engine at it, loads the first scene and only then loads the template. Whether
 * an instance survives a load depends on where it sits: under an object of the old scene it goes,
 * without a parent it stays.
 */
#include "PoolFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/object/Ref.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using engine::object::Ref;

// Pools prepared in one scene, from a template file, used on after replacing scene loads.
class DreskelSceneLoadTest : public PoolFixture {
protected:
    DreskelSceneLoadTest() {
        write("Templates/Spark.template.json", R"({"objects": [
            {"name": "Spark", "position": [0, 1, 0],
             "components": [{"type": "PooledThing", "fields": {"label": 7}}]}]})");
        write("scenes/First.scene.json", R"({"objects": [{"name": "Ladder"}]})");
        write("scenes/Second.scene.json", R"({"objects": []})");
        // Lists the scenes that loadScene() can find by short name, such as "First" for
        // scenes/First.scene.json.
        write("BuildScenes.json",
              R"({"scenes": ["scenes/First.scene.json", "scenes/Second.scene.json"]})");
        engine_.useAssets(root_.path());
        world().scenes().loadScene("First");
        // The load is carried out by a frame, so one has to run before the scene's objects can be
        // used.
        frames(1);
        spark_ = engine::assets::AssetDatabase::current().loadTemplate("Templates/Spark");
    }
    void write(const std::string& relative, const std::string& text) {
        root_.write(relative, text);
    }

    PooledThing& sparkTemplate() { return *spark_->getComponent<PooledThing>(); }

    climb::test::TempDir root_{"climb-pool"};
    SceneObject* spark_ = nullptr;
};

TEST_F(DreskelSceneLoadTest, InstancesOfATemplateFileAreLiveCopies) {
    Dreskel::SetPoolSize(sparkTemplate(), 2);
    PooledThing& taken =
        Dreskel::Instantiate(sparkTemplate(), Vector3{0, 3, 0}, Quaternion::identity);
    // The 7 comes from the fields in the template file, which shows that the copy carries loaded
    // values and not the defaults of the class.
    EXPECT_EQ(taken.label, 7);
    EXPECT_TRUE(taken.sceneObject().activeInHierarchy());
    EXPECT_FALSE(spark_->activeInHierarchy()) << "the stored template stays asleep";
    EXPECT_EQ(taken.created, 1);
}

TEST_F(DreskelSceneLoadTest, PoolsAndQueuedInstancesOutliveReplacingLoads) {
    PooledThing& original = sparkTemplate();
    Dreskel::SetPoolSize(original, 3);
    const Ref<Dreskel> pool(&Dreskel::Instance());
    Transform& ladder = world().scenes().activeScene()->rootObjects().front()->transform();
    const Ref<SceneObject> onLadder(&Dreskel::Instantiate(original, &ladder).sceneObject());
    const Ref<SceneObject> loose(&Dreskel::Instantiate(original).sceneObject());

    world().scenes().loadScene("Second");
    frames(1);

    EXPECT_EQ(Dreskel::instance.get(), pool.get());
    EXPECT_FALSE(onLadder) << "an instance placed in the old scene went with it";
    ASSERT_TRUE(loose) << "one taken without parent stays with the pool's kept objects";
    EXPECT_TRUE(loose->isKeptAcrossLoads());
    Transform& box = container(*spark_);
    EXPECT_EQ(box.sceneObject().name(), "[3] Spark");
    // Three were prepared and two handed out, which leaves one in the container.
    ASSERT_EQ(box.childCount(), 1);
    const Ref<SceneObject> stillQueued(&box.child(0).sceneObject());

    EXPECT_EQ(&Dreskel::Instantiate(original).sceneObject(), stillQueued.get());
    // The queue is empty now, so this take makes a new instance. Of the three first made, one went
    // with the old scene: 3 - 1 + 1 gives the 3 in the name.
    Dreskel::Instantiate(original);
    EXPECT_EQ(box.sceneObject().name(), "[3] Spark") << "counts the instances still in existence";

    Dreskel::Destroy(*loose);
    EXPECT_EQ(loose->transform().parent(), &box);
    EXPECT_EQ(queued(*spark_), 1u);
}

} // namespace
