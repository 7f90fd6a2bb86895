/*
 * Exercises an object pool keyed by template: taking an instance reuses a queued one or makes a
 * new one, and giving it back puts it to sleep under the pool's container. The container's name
 * shows the number of instances, while the fixture's helpers read how many are queued and in use.
 * Tables of cases cover existing pools, placement, stray objects and delays. The pool component is
 * created on first use unless the scene already has one, and the pools are forgotten when it is
 * destroyed.
 */
#include "PoolFixture.h"
#include "engine/log/LogCapture.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::log::Severity;

class DreskelTest : public PoolFixture {};

TEST_F(DreskelTest, FirstTakeMakesThePoolItsContainerAndOneInstance) {
    PooledThing& spark = makeTemplate("Spark");
    // The pool has to be absent at first, or the test could not show that the take itself creates
    // it.
    ASSERT_FALSE(Dreskel::instance);

    PooledThing& taken = Dreskel::Instantiate(spark);

    ASSERT_TRUE(Dreskel::instance);
    SceneObject& poolObject = Dreskel::instance->sceneObject();
    EXPECT_EQ(poolObject.name(), "Dreskel (Singleton)");
    EXPECT_TRUE(poolObject.isKeptAcrossLoads());
    ASSERT_EQ(poolObject.transform().childCount(), 1);
    EXPECT_EQ(&poolObject.transform().child(0), &container(spark.sceneObject()));
    EXPECT_EQ(container(spark.sceneObject()).sceneObject().name(), "[1] Spark");

    EXPECT_NE(&taken, &spark);
    EXPECT_TRUE(taken.sceneObject().activeInHierarchy());
    EXPECT_EQ(taken.transform().parent(), nullptr);
    EXPECT_TRUE(near(taken.transform().position(), spark.transform().position()));
    EXPECT_TRUE(near(taken.transform().rotation(), spark.transform().rotation()));
    // A newly made instance goes straight into use without passing through the queue, so nothing
    // is left waiting.
    EXPECT_EQ(queued(spark.sceneObject()), 0u);
    EXPECT_EQ(used(spark.sceneObject()), 1u);
    EXPECT_EQ(taken.created, 1);
}

TEST_F(DreskelTest, PrewarmedInstancesAreReusedInCreationOrderThenNewOnesAreMade) {
    PooledThing& spark = makeTemplate("Spark");
    Dreskel::SetPoolSize(spark, 3);

    Transform& box = container(spark.sceneObject());
    EXPECT_EQ(box.sceneObject().name(), "[3] Spark");
    ASSERT_EQ(box.childCount(), 3);
    // Records the instances in creation order, which the takes below are compared with.
    std::vector<SceneObject*> prepared;
    for (Transform* child : box.children()) {
        EXPECT_FALSE(child->sceneObject().activeSelf());
        prepared.push_back(&child->sceneObject());
    }

    std::vector<SceneObject*> taken;
    // One take more than was prepared: the first three must match the prepared ones in order, and
    // the fourth must be an object not among them, which raises the name's count to 4.
    for (int i = 0; i < 4; ++i) {
        taken.push_back(&Dreskel::Instantiate(spark).sceneObject());
    }
    EXPECT_EQ(std::vector<SceneObject*>(taken.begin(), taken.begin() + 3), prepared);
    EXPECT_EQ(std::count(prepared.begin(), prepared.end(), taken[3]), 0);
    EXPECT_EQ(box.sceneObject().name(), "[4] Spark");
    EXPECT_EQ(used(spark.sceneObject()), 4u);
    EXPECT_EQ(box.childCount(), 0) << "handed-out instances leave the container";
}

struct ExistingPoolCase {
    const char* name;
    int prewarm;        // first SetPoolSize, or -1 for none
    int takes;          // then this many takes
    bool bySceneObject; // the second SetPoolSize names the template's scene object
    const char* containerName;
    std::size_t queued;
};

class DreskelExistingPoolTest : public DreskelTest,
                                public ::testing::WithParamInterface<ExistingPoolCase> {};

TEST_P(DreskelExistingPoolTest, SetPoolSizeLeavesAnExistingPoolAsItIs) {
    const ExistingPoolCase& c = GetParam();
    PooledThing& spark = makeTemplate("Spark");
    // A size of 0 still makes the call and creates an empty pool, whereas -1 skips it so that the
    // pool first arises from a take.
    if (c.prewarm >= 0) {
        Dreskel::SetPoolSize(spark, c.prewarm);
    }
    for (int i = 0; i < c.takes; ++i) {
        Dreskel::Instantiate(spark);
    }
    // Naming the template by component or by scene object must lead to the same pool; with
    // separate pools the second call would prepare ten new instances.
    if (c.bySceneObject) {
        Dreskel::SetPoolSize(spark.sceneObject(), 10);
    } else {
        Dreskel::SetPoolSize(spark, 10);
    }
    EXPECT_EQ(container(spark.sceneObject()).sceneObject().name(), c.containerName);
    EXPECT_EQ(queued(spark.sceneObject()), c.queued);
}

// The second call asks for 10, so a pool that did grow would show [10]. After a single take the
// pool holds one instance, which is in use, hence [1] with nothing queued. A pool of size 0 shows
// the plain name without a count, yet it already exists and stays empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, DreskelExistingPoolTest,
    ::testing::Values(ExistingPoolCase{"AfterSetPoolSize", 2, 0, false, "[2] Spark", 2},
                      ExistingPoolCase{"SceneObjectAndComponentShareAPool", 2, 0, true, "[2] Spark",
                                       2},
                      ExistingPoolCase{"AfterATake", -1, 1, false, "[1] Spark", 0},
                      ExistingPoolCase{"AfterAnEmptyPool", 0, 0, true, "Spark", 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DreskelTest, AGivenBackInstanceIsTheNextOneTakenAtItsNewPose) {
    PooledThing& spark = makeTemplate("Spark");
    PooledThing& first = Dreskel::Instantiate(spark, Vector3{5, 0, 0}, Quaternion::identity);
    // Marks the instance so that its state can be recognized after it has been through the pool.
    first.label = 42;

    Dreskel::Destroy(first);
    EXPECT_FALSE(first.sceneObject().activeSelf());
    EXPECT_EQ(first.transform().parent(), &container(spark.sceneObject()));
    EXPECT_EQ(queued(spark.sceneObject()), 1u);
    EXPECT_EQ(used(spark.sceneObject()), 0u);

    Transform& holder = world().createSceneObject("Holder").transform();
    // The holder is raised by 10 so that world and local positions differ: the given height of 7
    // must stay 7 in the world, not become 17.
    holder.setPosition(Vector3{0, 10, 0});
    const Quaternion turned = Quaternion::euler(0, 45, 0);
    PooledThing& again = Dreskel::Instantiate(spark, Vector3{0, 7, 2}, turned, &holder);
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.sceneObject().activeInHierarchy());
    EXPECT_EQ(again.transform().parent(), &holder);
    EXPECT_TRUE(near(again.transform().position(), Vector3{0, 7, 2}));
    EXPECT_TRUE(near(again.transform().rotation(), turned));
    EXPECT_EQ(again.label, 42) << "a reused instance keeps its state";
    // The count stays at 1 because taking the instance again made no new one.
    EXPECT_EQ(container(spark.sceneObject()).sceneObject().name(), "[1] Spark");
}

struct PlacementCase {
    const char* name;
    bool givePose;
    bool giveParent;
};

class DreskelPlacementTest : public DreskelTest,
                             public ::testing::WithParamInterface<PlacementCase> {};

// The holder is both shifted and turned. If the template's position (1, 2, 3) were applied as a
// local pose under it, the instance would end up elsewhere in the world, so the comparison catches
// a mix-up of the two spaces.
TEST_P(DreskelPlacementTest, InstancesTakeTheGivenOrTheTemplatesWorldPose) {
    const PlacementCase& c = GetParam();
    PooledThing& spark = makeTemplate("Spark", Vector3{1, 2, 3}, Vector3{0, 90, 0});
    Transform& holder = world().createSceneObject("Holder").transform();
    holder.setPosition(Vector3{-4, 0, 1});
    holder.setEulerAngles(Vector3{0, 0, 30});
    const Vector3 position{7, 8, 9};
    const Quaternion rotation = Quaternion::euler(10, 20, 30);

    // The four branches go through the four overloads of Instantiate(), with pose and parent each
    // given or left out.
    PooledThing* taken = nullptr;
    if (c.givePose && c.giveParent) {
        taken = &Dreskel::Instantiate(spark, position, rotation, &holder);
    } else if (c.givePose) {
        taken = &Dreskel::Instantiate(spark, position, rotation);
    } else if (c.giveParent) {
        taken = &Dreskel::Instantiate(spark, &holder);
    } else {
        taken = &Dreskel::Instantiate(spark);
    }
    EXPECT_EQ(taken->transform().parent(), c.giveParent ? &holder : nullptr);
    EXPECT_TRUE(
        near(taken->transform().position(), c.givePose ? position : spark.transform().position()));
    EXPECT_TRUE(
        near(taken->transform().rotation(), c.givePose ? rotation : spark.transform().rotation()));
}

INSTANTIATE_TEST_SUITE_P(Cases, DreskelPlacementTest,
                         ::testing::Values(PlacementCase{"TemplatePose", false, false},
                                           PlacementCase{"TemplatePoseUnderParent", false, true},
                                           PlacementCase{"GivenPose", true, false},
                                           PlacementCase{"GivenPoseUnderParent", true, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DreskelTest, EachInstanceGoesBackToItsOwnTemplatesPool) {
    PooledThing& spark = makeTemplate("Spark");
    PooledThing& decal = makeTemplate("Decal");
    PooledThing& sparkInstance = Dreskel::Instantiate(spark);
    Dreskel::Instantiate(decal);

    // No template is named when giving back; the pool must work out from the instance alone which
    // template it came from.
    Dreskel::Destroy(sparkInstance.sceneObject());
    EXPECT_EQ(sparkInstance.transform().parent(), &container(spark.sceneObject()));
    EXPECT_EQ(queued(spark.sceneObject()), 1u);
    EXPECT_EQ(queued(decal.sceneObject()), 0u);

    // Spark has an instance waiting, but Decal's own queue is empty, so a second Decal is made and
    // its count becomes 2. The waiting one then goes to the next Spark take.
    PooledThing& secondDecal = Dreskel::Instantiate(decal);
    EXPECT_NE(&secondDecal, &sparkInstance);
    EXPECT_EQ(container(decal.sceneObject()).sceneObject().name(), "[2] Decal");
    EXPECT_EQ(&Dreskel::Instantiate(spark), &sparkInstance);
}

enum class Stray { NeverPooled, TheTemplateItself, GivenBackTwice };

struct StrayCase {
    const char* name;
    Stray stray;
};

class DreskelStrayTest : public DreskelTest, public ::testing::WithParamInterface<StrayCase> {};

TEST_P(DreskelStrayTest, GivingBackWhatNoPoolHasInUseLogsAndDestroysIt) {
    PooledThing& spark = makeTemplate("Spark");
    SceneObject* stray = nullptr;
    switch (GetParam().stray) {
    case Stray::NeverPooled:
        // Taking one first means that a pool exists with an instance in use, so the lookup has
        // something to search and still finds no match.
        Dreskel::Instantiate(spark);
        stray = &world().createSceneObject("Loose");
        break;
    case Stray::TheTemplateItself:
        Dreskel::Instantiate(spark);
        stray = &spark.sceneObject();
        break;
    case Stray::GivenBackTwice:
        stray = &Dreskel::Instantiate(spark).sceneObject();
        // The first give-back is a normal one and moves the object from in use to queued. The call
        // below is therefore the second, and finds it no longer in use.
        Dreskel::Destroy(*stray);
        break;
    }
    // The raw pointer dangles once the frame has destroyed the object, so its end is checked
    // through this reference. The name is copied beforehand for the expected message.
    const engine::object::Ref<SceneObject> ref(stray);
    const std::string name = stray->name();

    engine::log::ScopedLogCapture capture;
    Dreskel::Destroy(*stray);
    ASSERT_EQ(capture.count(Severity::Error), 1u);
    EXPECT_EQ(capture.messages(Severity::Error)[0],
              name + " (engine.core.SceneObject) template not found, the object is destroyed");
    // Destruction is only requested by the call; the object can still be read until the next frame
    // removes it.
    EXPECT_TRUE(ref->isDestroyRequested());
    frames(1);
    EXPECT_FALSE(ref);

    if (GetParam().stray == Stray::GivenBackTwice) {
        // Its queue entry is dead now: the next take makes a fresh instance.
        PooledThing& fresh = Dreskel::Instantiate(spark);
        EXPECT_TRUE(fresh.sceneObject().activeInHierarchy());
        // The destroyed instance no longer counts, so the name shows 1 and not 2.
        EXPECT_EQ(container(spark.sceneObject()).sceneObject().name(), "[1] Spark");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DreskelStrayTest,
                         ::testing::Values(StrayCase{"NeverPooled", Stray::NeverPooled},
                                           StrayCase{"TheTemplateItself", Stray::TheTemplateItself},
                                           StrayCase{"GivenBackTwice", Stray::GivenBackTwice}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct DelayCase {
    const char* name;
    float delay;
    float timeScale;
    int framesInUse; // frames of 0.1 s after which it is still in use; one more gives it back
};

class DreskelDelayTest : public DreskelTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DreskelDelayTest, DelayedGiveBackWaitsScaledGameTime) {
    const DelayCase& c = GetParam();
    // The scale is global and would slow later tests too, so it is set back to 1 at the end. The
    // checks in between are EXPECTs, which don't leave the test early.
    engine::time::Time::setTimeScale(c.timeScale);
    PooledThing& spark = makeTemplate("Spark");
    frames(1);
    PooledThing& taken = Dreskel::Instantiate(spark);
    Dreskel::Destroy(taken, c.delay);

    frames(c.framesInUse);
    EXPECT_TRUE(taken.sceneObject().activeSelf());
    EXPECT_EQ(used(spark.sceneObject()), 1u);
    frames(1);
    EXPECT_FALSE(taken.sceneObject().activeSelf());
    EXPECT_EQ(used(spark.sceneObject()), 0u);
    EXPECT_EQ(queued(spark.sceneObject()), 1u);
    engine::time::Time::setTimeScale(1.0f);
}

// At normal speed 0.25 s is still pending after two frames (0.2 s) and over by the third (0.3 s).
// At half speed a frame adds only 0.05 s, so 0.22 s is pending after four frames (0.20 s) and over
// by the fifth (0.25 s). A delay of zero still waits for the next frame instead of acting within
// the call.
INSTANTIATE_TEST_SUITE_P(Cases, DreskelDelayTest,
                         ::testing::Values(DelayCase{"Zero", 0.0f, 1.0f, 0},
                                           DelayCase{"QuarterSecond", 0.25f, 1.0f, 2},
                                           DelayCase{"OneSecond", 1.0f, 1.0f, 9},
                                           DelayCase{"HalfSpeed", 0.22f, 0.5f, 4}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DreskelTest, ADelayedGiveBackOfADestroyedObjectDoesNothing) {
    PooledThing& spark = makeTemplate("Spark");
    PooledThing& taken = Dreskel::Instantiate(spark);
    Dreskel::Destroy(taken, 0.2f);
    world().destroy(taken.sceneObject());
    engine::log::ScopedLogCapture capture;
    // Five frames make 0.5 s, past the 0.2 s delay. An empty log shows that the late give-back was
    // dropped quietly and did not report an unknown object as an immediate one does.
    frames(5);
    EXPECT_TRUE(capture.entries().empty());
    EXPECT_EQ(queued(spark.sceneObject()), 0u);
}

TEST_F(DreskelTest, AnActivePoolComponentOfTheSceneIsTheOneUsed) {
    SceneObject& holder = world().createSceneObject("Pools");
    // The component sits on a child object, so the search must look below the roots. Being kept
    // across loads applies to a whole tree, which is why the test checks the root for it.
    world().createSceneObject("Child", nullptr, &holder.transform()).addComponent<Dreskel>();

    Dreskel& pool = Dreskel::Instance();
    EXPECT_EQ(pool.sceneObject().name(), "Child");
    EXPECT_TRUE(holder.isKeptAcrossLoads()) << "its root is kept across loads";
    EXPECT_EQ(&Dreskel::Instance(), &pool);

    PooledThing& spark = makeTemplate("Spark");
    Dreskel::Instantiate(spark);
    // The containers hang under the component that was found, not under a newly made pool object.
    EXPECT_EQ(container(spark.sceneObject()).parent(), &pool.transform());
}

TEST_F(DreskelTest, LosingThePoolComponentForgetsItsPools) {
    PooledThing& spark = makeTemplate("Spark");
    Dreskel::SetPoolSize(spark, 2);
    PooledThing& out = Dreskel::Instantiate(spark);
    // The queued instances sit below this object and go with it. The one in use has no parent, so
    // it lives on without a pool that knows it.
    world().destroy(Dreskel::Instance().sceneObject());
    frames(1);
    EXPECT_TRUE(Dreskel::pools.empty());

    PooledThing& fresh = Dreskel::Instantiate(spark);
    // The next take builds a new pool from nothing: the count starts again at 1 instead of going
    // on from the two made before.
    EXPECT_EQ(container(spark.sceneObject()).sceneObject().name(), "[1] Spark");
    EXPECT_NE(&fresh, &out);
    engine::log::ScopedLogCapture capture;
    // The template is the same, but the new pool didn't hand this instance out, so giving it back
    // is treated as a stray and logs an error.
    Dreskel::Destroy(out);
    EXPECT_EQ(capture.count(Severity::Error), 1u);
}

} // namespace
