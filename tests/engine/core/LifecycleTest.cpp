/*
 * Checks the order in which a component's lifecycle steps run, from creation through start and
 * updates to destruction, and what happens when a step itself changes the scene. Recorder writes
 * each step into the global g_steps and then runs an optional hook, through which a test destroys,
 * moves, adds or switches objects in the middle of a pass. A test sets up objects, advances frames
 * and compares what take() returns, whole or filtered. The subclasses of Recorder differ in
 * execution order or in taking no frame steps.
 */
#include "../support/EngineFixture.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine::core;
using namespace engine::object;
using engine::testing::EngineFixture;

namespace {

// Global rather than a member, so the trace outlives the components whose destruction it records.
std::vector<std::string> g_steps;

// Records every lifecycle step as "<tag>.<step>".
class Recorder : public Component {
public:
    explicit Recorder(std::string tagName = "r") : tag(std::move(tagName)) {}
    std::string tag;
    std::function<void(Recorder&)> onCreateHook;
    std::function<void(Recorder&)> onStartHook;
    std::function<void(Recorder&)> onUpdateHook;
    std::function<void(Recorder&)> onDisableHook;
    std::function<void(Recorder&)> onDestroyHook;

protected:
    // Called ahead of the hook in the steps that have one, so whatever the hook sets off appears
    // after the step in the trace.
    void record(const char* step) { g_steps.push_back(tag + "." + step); }
    void onCreate() override {
        record("create");
        if (onCreateHook) {
            onCreateHook(*this);
        }
    }
    void onEnable() override { record("enable"); }
    void onStart() override {
        record("start");
        if (onStartHook) {
            onStartHook(*this);
        }
    }
    void onUpdate() override {
        record("update");
        if (onUpdateHook) {
            onUpdateHook(*this);
        }
    }
    void onLateUpdate() override { record("late"); }
    void onDisable() override {
        record("disable");
        if (onDisableHook) {
            onDisableHook(*this);
        }
    }
    void onDestroy() override {
        record("destroy");
        if (onDestroyHook) {
            onDestroyHook(*this);
        }
    }
};

// Lower orders run first. Recorder itself sets none and falls between -1000 and 90 in the traces
// below.
class Early : public Recorder {
public:
    using Recorder::Recorder;
    static constexpr int kExecutionOrder = -1100;
};
class Singletonish : public Recorder {
public:
    using Recorder::Recorder;
    static constexpr int kExecutionOrder = -1000;
};
class Late : public Recorder {
public:
    using Recorder::Recorder;
    static constexpr int kExecutionOrder = 90;
};
// A component with no frame steps (like a renderer) still gets its start step.
class Passive : public Recorder {
public:
    using Recorder::Recorder;

protected:
    bool receivesFrameSteps() const override { return false; }
};
// Sets no order: the inherited kExecutionOrder of 90 must count for the subclass too.
class InheritsLate : public Late {
public:
    using Late::Late;
};

class LifecycleTest : public EngineFixture {
protected:
    // Objects left alive by an earlier test may still record steps while its engine is torn down,
    // after that test's last take().
    LifecycleTest() { g_steps.clear(); }
    // Hands over the steps so far and leaves the list empty, so each check sees only what came
    // since the one before.
    std::vector<std::string> take() { return std::exchange(g_steps, {}); }
};

using Steps = std::vector<std::string>;

// create and enable run inside addComponent, while start waits for the next frame, comes before
// the first update and is not repeated in the second frame.
TEST_F(LifecycleTest, AddingToActiveObjectCreatesAndEnablesAtOnceAndStartsBeforeFirstUpdate) {
    SceneObject& object = SceneObject::create("a");
    object.addComponent<Recorder>();
    EXPECT_EQ(take(), (Steps{"r.create", "r.enable"}));
    frames(1);
    EXPECT_EQ(take(), (Steps{"r.start", "r.update", "r.late"}));
    frames(1);
    EXPECT_EQ(take(), (Steps{"r.update", "r.late"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilFirstActivation) {
    SceneObject& object = SceneObject::create("a");
    object.setActive(false);
    object.addComponent<Recorder>();
    frames(1);
    EXPECT_TRUE(take().empty());
    object.setActive(true);
    EXPECT_EQ(take(), (Steps{"r.create", "r.enable"}));
    // The component has been created by now, so a second activation only enables it.
    object.setActive(false);
    object.setActive(true);
    EXPECT_EQ(take(), (Steps{"r.disable", "r.enable"}));
}

TEST_F(LifecycleTest, ExecutionOrderGovernsConstructionBatchAndPerFrameSteps) {
    // Until endConstruction no step runs, which lets components added in any sequence be created
    // by execution order. Each is enabled right after its own create, before the next one is
    // created. late and inherits share order 90 and keep the sequence in which they were added.
    world().beginConstruction();
    SceneObject& object = SceneObject::create("a");
    object.addComponent<Late>("late");
    object.addComponent<Recorder>("plain");
    object.addComponent<Singletonish>("single");
    object.addComponent<Early>("early");
    object.addComponent<InheritsLate>("inherits");
    EXPECT_TRUE(take().empty());
    world().endConstruction();
    EXPECT_EQ(take(), (Steps{"early.create", "early.enable", "single.create", "single.enable",
                             "plain.create", "plain.enable", "late.create", "late.enable",
                             "inherits.create", "inherits.enable"}));
    frames(1);
    Steps steps = take();
    Steps updates;
    // The frame also holds start and late steps; only the updates are compared here.
    for (const auto& s : steps) {
        if (s.ends_with(".update")) {
            updates.push_back(s);
        }
    }
    EXPECT_EQ(updates, (Steps{"early.update", "single.update", "plain.update", "late.update",
                              "inherits.update"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToEndOfFrameAndThenReadsDeadEverywhere) {
    SceneObject& parent = SceneObject::create("parent");
    SceneObject& child = SceneObject::create("child");
    child.transform().setParent(&parent.transform());
    auto& parentRecorder = parent.addComponent<Recorder>("p");
    auto& childRecorder = child.addComponent<Recorder>("c");
    Ref<SceneObject> parentRef(parent);
    Ref<Recorder> childRef(childRecorder);
    frames(1);
    take();

    parentRecorder.onUpdateHook = [&](Recorder&) {
        world().destroy(parent);
        // The request is only a mark at this point: the object still reads alive and finishes the
        // frame.
        EXPECT_TRUE(parentRef);
        EXPECT_TRUE(parentRef->isDestroyRequested());
    };
    frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // Both objects still get their late step; then both disables run before either destroy, parent
    // ahead of child.
    EXPECT_EQ(take(), (Steps{"p.update", "c.update", "p.late", "c.late", "p.disable", "c.disable",
                             "p.destroy", "c.destroy"}));
    EXPECT_EQ(scene().rootCount(), 0);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObjectAndItRunsUntilTheEndOfTheFrame) {
    SceneObject& object = SceneObject::create("a");
    auto& recorder = object.addComponent<Recorder>();
    Ref<Recorder> ref(recorder);
    // Requested before the first frame, yet the component still starts and updates in it.
    world().destroy(recorder);
    EXPECT_TRUE(ref);
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.components().size(), 1u); // the transform
    EXPECT_EQ(take(), (Steps{"r.create", "r.enable", "r.start", "r.update", "r.late", "r.disable",
                             "r.destroy"}));
}

TEST_F(LifecycleTest, NeverActivatedComponentGetsNoDestructionStep) {
    SceneObject& object = SceneObject::create("a");
    object.setActive(false);
    // Its creation is put off because the object is inactive, and a component that never got its
    // create step gets no disable or destroy either.
    object.addComponent<Recorder>();
    world().destroy(object);
    frames(1);
    EXPECT_TRUE(take().empty());
}

// A step of a dying parent moves its child elsewhere, as a pool taking its object back does
// (switched off, then parented under the pool): the child leaves the destruction with its own
// children and lives on under its new parent, enabled again if it is still active there.
TEST_F(LifecycleTest, ChildMovedOutOfADyingParentByItsStepsLivesOnUnderItsNewParent) {
    enum class Step { Disable, Destroy };
    struct Case {
        const char* name;
        Step step;
        bool switchOff;
        Steps childSteps;
    };
    // The disable steps of the dying tree run before its destroy steps. A child moved by the
    // parent's disable has therefore had no step yet and gets none; moved by the parent's destroy,
    // it was already disabled and is enabled again under the active shelf. Switched off first, it
    // ends with a single disable in both cases.
    const Case cases[] = {
        {"moved on disable", Step::Disable, false, {}},
        {"taken back on disable", Step::Disable, true, {"c.disable"}},
        {"moved on destroy", Step::Destroy, false, {"c.disable", "c.enable"}},
        {"taken back on destroy", Step::Destroy, true, {"c.disable"}},
    };
    for (const Case& c : cases) {
        SceneObject& shelf = SceneObject::create("shelf");
        SceneObject& parent = SceneObject::create("parent");
        SceneObject& child = SceneObject::create("child");
        SceneObject& grandchild = SceneObject::create("grandchild");
        child.transform().setParent(&parent.transform());
        grandchild.transform().setParent(&child.transform());
        auto& parentRecorder = parent.addComponent<Recorder>("p");
        child.addComponent<Recorder>("c");
        Ref<SceneObject> childRef(child);
        Ref<SceneObject> grandchildRef(grandchild);
        auto giveBack = [&](Recorder&) {
            if (c.switchOff) {
                child.setActive(false);
            }
            child.transform().setParent(&shelf.transform());
        };
        (c.step == Step::Disable ? parentRecorder.onDisableHook : parentRecorder.onDestroyHook) =
            giveBack;
        frames(1);
        take();

        world().destroy(parent);
        // Called directly rather than through a frame, so no update steps come in between.
        world().completeDestruction(); // the end of the frame
        Steps childSteps;
        for (const std::string& step : take()) {
            if (step.starts_with("c.")) {
                childSteps.push_back(step);
            }
        }
        EXPECT_EQ(childSteps, c.childSteps) << c.name;
        // Checked before child and grandchild are used again: if the objects had died, the plain
        // references would dangle.
        ASSERT_TRUE(childRef) << c.name;
        ASSERT_TRUE(grandchildRef) << c.name;
        EXPECT_FALSE(child.isDestroyRequested()) << c.name;
        EXPECT_FALSE(child.getComponent<Recorder>()->isDestroyRequested()) << c.name;
        ASSERT_EQ(shelf.transform().childCount(), 1) << c.name;
        EXPECT_EQ(&shelf.transform().child(0), &child.transform()) << c.name;
        EXPECT_EQ(&child.transform().child(0), &grandchild.transform()) << c.name;

        // It is an ordinary object again: destroying it later works as usual.
        world().destroy(shelf);
        frames(1);
        EXPECT_FALSE(childRef) << c.name;
        EXPECT_FALSE(grandchildRef) << c.name;
        EXPECT_EQ(scene().rootCount(), 0) << c.name;
        take();
    }
}

// An object created under a dying parent by one of its steps goes with it, with every step of
// its short life, and leaves nothing behind that points at the parent.
TEST_F(LifecycleTest, ObjectCreatedUnderADyingParentByItsStepsDiesWithIt) {
    for (bool onDestroy : {false, true}) {
        SceneObject& parent = SceneObject::create("parent");
        auto& parentRecorder = parent.addComponent<Recorder>("p");
        Ref<SceneObject> late;
        auto addChild = [&](Recorder&) {
            SceneObject& object = world().createSceneObject("late", nullptr, &parent.transform());
            object.addComponent<Recorder>("late");
            late = Ref<SceneObject>(object);
        };
        (onDestroy ? parentRecorder.onDestroyHook : parentRecorder.onDisableHook) = addChild;
        take();

        world().destroy(parent);
        frames(1);
        EXPECT_FALSE(late) << onDestroy;
        Steps lateSteps;
        for (const std::string& step : take()) {
            if (step.starts_with("late.")) {
                lateSteps.push_back(step);
            }
        }
        // There is no start step: the object appears after the frame's start pass and is gone
        // before the next one.
        EXPECT_EQ(lateSteps, (Steps{"late.create", "late.enable", "late.disable", "late.destroy"}))
            << onDestroy;
        EXPECT_EQ(scene().rootCount(), 0) << onDestroy;
    }
}

TEST_F(LifecycleTest, DisablingSkipsUpdatesAndReenablingBeforeStartStillStartsOnce) {
    SceneObject& object = SceneObject::create("a");
    auto& recorder = object.addComponent<Recorder>();
    recorder.setEnabled(false);
    // The component is off when this frame's start pass runs, so it is passed over and starts in
    // the first frame after being switched on.
    frames(1);
    recorder.setEnabled(true);
    frames(2);
    EXPECT_EQ(take(), (Steps{"r.create", "r.enable", "r.disable", "r.enable", "r.start", "r.update",
                             "r.late", "r.update", "r.late"}));
}

TEST_F(LifecycleTest, SwitchingOffAndOnBeforeTheStartPassQueuesItOnceAndStartsItOnce) {
    SceneObject& object = SceneObject::create("a");
    auto& recorder = object.addComponent<Recorder>();
    // Each round takes the component out of play and back twice, by its own switch and by the
    // object's; the queue must still hold it a single time.
    for (int i = 0; i < 3; ++i) {
        recorder.setEnabled(false);
        recorder.setEnabled(true);
        object.setActive(false);
        object.setActive(true);
    }
    EXPECT_EQ(world().startQueueSize(), 1u);
    take();
    frames(2);
    EXPECT_EQ(take(), (Steps{"r.start", "r.update", "r.late", "r.update", "r.late"}));
    EXPECT_EQ(world().startQueueSize(), 0u);
}

TEST_F(LifecycleTest, ComponentWithoutFrameStepsStartsOnceAndNeverUpdates) {
    SceneObject& object = SceneObject::create("a");
    auto& passive = object.addComponent<Passive>("p");
    frames(2);
    passive.setEnabled(false);
    // Enabled again after its start, it gets no second one.
    passive.setEnabled(true);
    frames(1);
    EXPECT_EQ(take(), (Steps{"p.create", "p.enable", "p.start", "p.disable", "p.enable"}));
}

TEST_F(LifecycleTest, ComponentDestroyedAtOnceByAnEarlierStartDoesNotMakeThePassSkipAnother) {
    SceneObject& object = SceneObject::create("a");
    auto& victim = SceneObject::create("b").addComponent<Early>("v");
    object.addComponent<Early>("e").onStartHook = [&](Recorder&) {
        // Destroys, in the middle of the start pass, a component that has already started. If the
        // pass kept a plain index into a list that shrinks, m would be stepped over.
        World::current().destroyImmediately(victim.sceneObject());
    };
    object.addComponent<Recorder>("m");
    object.addComponent<Late>("l");
    take();
    frames(1);
    // The victim started before the destroyer (same order, created first); everything after
    // the destroyer still starts in the same pass.
    EXPECT_EQ(take(), (Steps{"v.start", "e.start", "v.disable", "v.destroy", "m.start", "l.start",
                             "e.update", "m.update", "l.update", "e.late", "m.late", "l.late"}));
}

TEST_F(LifecycleTest, ComponentSkippedByTheStartPassWhileOffStartsWhenSwitchedOnInIt) {
    SceneObject& object = SceneObject::create("a");
    auto& middle = object.addComponent<Recorder>("m");
    object.addComponent<Early>("e").onStartHook = [&](Recorder&) {
        // e runs first (order -1100) and switches m off, so the pass goes by it. l (order 90)
        // switches m on again, and m then starts in the same pass, still before the updates.
        middle.setEnabled(false);
    };
    object.addComponent<Late>("l").onStartHook = [&](Recorder&) {
        middle.setEnabled(true);
    };
    take();
    frames(1);
    EXPECT_EQ(take(), (Steps{"e.start", "m.disable", "l.start", "m.enable", "m.start", "e.update",
                             "m.update", "l.update", "e.late", "m.late", "l.late"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrameAndOthersKeepRunning) {
    SceneObject& object = SceneObject::create("a");
    auto& first = object.addComponent<Recorder>("first");
    bool added = false;
    first.onUpdateHook = [&](Recorder& self) {
        // Adds once; without the flag each update of first would add another component.
        if (!added) {
            added = true;
            self.sceneObject().addComponent<Recorder>("second");
        }
    };
    frames(2);
    // second is created and enabled inside first's update, but gets no update or late step in that
    // frame. Its start opens the next frame, ahead of both updates.
    EXPECT_EQ(take(), (Steps{"first.create", "first.enable", "first.start", "first.update",
                             "second.create", "second.enable", "first.late", "second.start",
                             "first.update", "second.update", "first.late", "second.late"}));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    SceneObject& parent = SceneObject::create("parent");
    parent.setActive(false);
    SceneObject& child = SceneObject::create("child");
    child.addComponent<Recorder>();
    take();
    child.transform().setParent(&parent.transform());
    EXPECT_FALSE(child.activeInHierarchy());
    // Only the effective state changed; the child's own switch stays on, so the two queries
    // differ.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(take(), (Steps{"r.disable"}));
}

TEST_F(LifecycleTest, ExceptionInAStepIsLoggedAndOthersRun) {
    engine::log::ScopedLogCapture capture;
    SceneObject& object = SceneObject::create("a");
    auto& thrower = object.addComponent<Recorder>("t");
    thrower.onUpdateHook = [](Recorder&) {
        // The exception costs t the rest of this step only: it still gets its late step, and ok is
        // updated as usual.
        throw std::runtime_error("boom");
    };
    object.addComponent<Recorder>("ok");
    take();
    frames(1);
    EXPECT_EQ(take(), (Steps{"t.start", "ok.start", "t.update", "ok.update", "t.late", "ok.late"}));
    ASSERT_FALSE(capture.entries().empty());
    EXPECT_NE(capture.entries().front().message.find("boom"), std::string::npos);
}

TEST_F(LifecycleTest, FindsComponentsInLoadedScenesActiveOnlyOrAll) {
    SceneObject& a = SceneObject::create("a");
    a.addComponent<Late>();
    SceneObject& b = SceneObject::create("b");
    b.addComponent<Late>();
    b.setActive(false);
    EXPECT_EQ(world().findFirst<Late>(), a.getComponent<Late>());
    EXPECT_EQ(world().findAll<Late>().size(), 1u);
    EXPECT_EQ(world().findAll<Late>(FindMode::IncludeInactive).size(), 2u);
    a.keepAcrossLoads();
    EXPECT_TRUE(a.isKeptAcrossLoads());
    // Keeping an object across loads must not hide it from searches of the world.
    EXPECT_EQ(world().findFirst<Late>(), a.getComponent<Late>());
}

TEST_F(LifecycleTest, HierarchySearchesHonourInactiveFlag) {
    SceneObject& root = SceneObject::create("root");
    SceneObject& child = SceneObject::create("child");
    child.transform().setParent(&root.transform());
    auto& deep = child.addComponent<Late>();
    child.setActive(false);
    // Without the flag the search skips components on inactive objects.
    EXPECT_EQ(root.getComponentInChildren<Late>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Late>(true), &deep);
    root.addComponent<Early>();
    // The search starts from an inactive child, but what counts is whether the object holding the
    // component is active.
    EXPECT_NE(child.getComponentInParent<Early>(), nullptr); // the root itself is active
    root.setActive(false);
    EXPECT_EQ(child.getComponentInParent<Early>(), nullptr);
    EXPECT_NE(child.getComponentInParent<Early>(true), nullptr);
    // Asking for the base class finds both subclasses: Early on root and Late on child.
    std::vector<Recorder*> all;
    root.getComponentsInChildren<Recorder>(all, true);
    EXPECT_EQ(all.size(), 2u);
}

} // namespace
