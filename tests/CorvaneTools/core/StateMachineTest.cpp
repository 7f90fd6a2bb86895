/*
 * Tests a state machine whose states are components on the same scene object as the machine. The
 * fixture assembles a door with three states while its object is inactive, and activation lets the
 * machine collect them. State hooks append to one shared journal, which the tests empty and
 * compare to establish the order of ending, starting and per-frame steps. The last test subscribes
 * plain callbacks to the updater and expects the same step order from it.
 */
#include "CorvaneTools/ToolkitTypes.h"
#include "CorvaneTools/core/DesignPatterns/StateMachineBehaviour.h"
#include "CorvaneTools/core/DesignPatterns/StateMachineUpdater.h"
#include "engine/reflect/Reflect.h"
#include "engine/support/EngineFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace corvane_state_machine_tests {

using namespace CorvaneTools::Core::DesignPatterns;
using engine::core::SceneObject;

// State<Door> below needs the name before the class is defined.
class Door;

// Every hook call of every state, in order: "Open.start", "Closed.update", ...
inline std::vector<std::string> journal;

class DoorState : public State<Door> {
public:
    CLIMB_REFLECTED(DoorState);
    virtual std::string label() const = 0;

    // Start and end pass through to the base class before recording, while the three per-frame
    // hooks just record. The label comes from the concrete class, so one set of hooks serves the
    // three states.
    void StartState() override {
        State::StartState();
        journal.push_back(label() + ".start");
    }
    void EndState() override {
        State::EndState();
        journal.push_back(label() + ".end");
    }
    void UpdateState() override { journal.push_back(label() + ".update"); }
    void PhysicsStepState() override { journal.push_back(label() + ".physics"); }
    void LateFrameState() override { journal.push_back(label() + ".late"); }
};

class Open : public DoorState {
public:
    CLIMB_REFLECTED(Open);
    std::string label() const override { return "Open"; }
};
class Closed : public DoorState {
public:
    CLIMB_REFLECTED(Closed);
    std::string label() const override { return "Closed"; }
};
// A subclass of Closed: GetState<Closed>() must not return it.
class Locked : public Closed {
public:
    CLIMB_REFLECTED(Locked);
    // Overrides the label inherited from Closed; otherwise journal entries could not tell the two
    // apart.
    std::string label() const override { return "Locked"; }
};

class Door : public StateMachineBehaviour<Door> {
public:
    CLIMB_REFLECTED(Door);
};

CLIMB_REFLECT(DoorState) {
    type.base<State<Door>>();
}
CLIMB_REFLECT(Open) {
    type.base<DoorState>();
}
CLIMB_REFLECT(Closed) {
    type.base<DoorState>();
}
CLIMB_REFLECT(Locked) {
    type.base<Closed>();
}
CLIMB_REFLECT(Door) {
    type.base<StateMachineBehaviour<Door>>();
}

namespace {

class StateMachineTest : public engine::testing::EngineFixture {
protected:
    // A door whose states are on its object before it wakes up: Locked, Open, Closed.
    StateMachineTest() {
        // DoorState is left out of the list: it is abstract and cannot be placed on an object
        // itself.
        engine::reflect::registerTypes<Open, Closed, Locked, Door>();
        // The journal is a global, so entries from an earlier test would still be in it.
        journal.clear();
        SceneObject& object = SceneObject::create("Door");
        // Holds back the machine's creation step until the states are in place. On an active
        // object, Door would wake before Open and Closed had been added.
        object.setActive(false);
        // Comes before Closed on purpose for the lookup tests: a search that also accepted
        // subclasses would meet Locked first and return it for Closed.
        locked_ = &object.addComponent<Locked>();
        door_ = &object.addComponent<Door>();
        open_ = &object.addComponent<Open>();
        closed_ = &object.addComponent<Closed>();
        object.setActive(true);
    }

    std::vector<std::string> takeJournal() { return std::exchange(journal, {}); }
    // A frame may hold several physics steps: repeats of one entry count once.
    static std::vector<std::string> collapsed(std::vector<std::string> entries) {
        // std::unique moves only adjacent repeats out of the way, and erase drops the tail. So
        // physics, physics, update, late becomes physics, update, late, while the same entry in a
        // later frame is kept.
        entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
        return entries;
    }

    Door* door_;
    Locked* locked_;
    Open* open_;
    Closed* closed_;
};

TEST_F(StateMachineTest, CreationAddsTheObjectsStatesInComponentOrder) {
    ASSERT_EQ(door_->States().size(), 3u);
    EXPECT_EQ(door_->States()[0], locked_);
    EXPECT_EQ(door_->States()[1], open_);
    EXPECT_EQ(door_->States()[2], closed_);
    // Being collected gives a state its context but does not start it. No state is current until a
    // switch is made.
    for (const auto& state : door_->States()) {
        EXPECT_EQ(state->Context(), door_);
        EXPECT_FALSE(state->Activate());
    }
    EXPECT_FALSE(door_->State());
}

TEST_F(StateMachineTest, SwitchingEndsTheCurrentStateAndStartsTheNext) {
    door_->SwitchToState<Open>();
    EXPECT_EQ(door_->State(), open_);
    EXPECT_TRUE(open_->Activate());
    door_->SwitchToState(typeid(Closed));
    EXPECT_EQ(door_->State(), closed_) << "the exact class, not its subclass Locked";
    EXPECT_FALSE(open_->Activate());
    EXPECT_TRUE(closed_->Activate());
    // Two switches give three entries: nothing was current before Open, so the first switch has no
    // state to end.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"Open.start", "Open.end", "Closed.start"}));

    // To the current state: nothing runs.
    door_->SwitchToState(closed_);
    door_->SwitchToState<Closed>();
    EXPECT_TRUE(takeJournal().empty());

    // To a class the machine does not hold: nothing changes.
    door_->SwitchToState(typeid(DoorState));
    EXPECT_EQ(door_->State(), closed_);

    // A state made current through its own call.
    open_->EnableState();
    EXPECT_EQ(door_->State(), open_);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"Closed.end", "Open.start"}));
}

TEST_F(StateMachineTest, OnlyTheCurrentStateReceivesTheForwardedSteps) {
    frames(1);
    EXPECT_TRUE(takeJournal().empty());

    door_->SwitchToState<Locked>();
    // Drops the start entry, so that the next comparison contains only the forwarded steps.
    takeJournal();
    frames(1);
    EXPECT_EQ(collapsed(takeJournal()),
              (std::vector<std::string>{"Locked.physics", "Locked.update", "Locked.late"}));

    // Disabling the current state runs its end hook and leaves the machine with no current state,
    // so the following frames forward nothing.
    locked_->DisableState();
    EXPECT_FALSE(door_->State());
    EXPECT_FALSE(locked_->Activate());
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"Locked.end"}));
    frames(2);
    EXPECT_TRUE(takeJournal().empty());
}

TEST_F(StateMachineTest, GetStateMatchesTheExactClass) {
    EXPECT_EQ(door_->GetState<Closed>(), closed_);
    EXPECT_EQ(door_->GetState<Locked>(), locked_);
    // A base class matches none of the states, although each of them derives from it.
    EXPECT_FALSE(door_->GetState<DoorState>());
}

TEST_F(StateMachineTest, RemovingAStateKeepsTheCurrentOne) {
    door_->SwitchToState<Open>();
    door_->RemoveState(*open_);
    EXPECT_EQ(door_->States().size(), 2u);
    // Removal takes the state off the list without touching the current one, so State() still
    // gives Open while a lookup by class, which goes through the list, no longer finds it.
    EXPECT_EQ(door_->State(), open_);
    EXPECT_FALSE(door_->GetState<Open>());

    // Added again at the end, with its context.
    door_->AddState(*open_);
    // Adding appends, so the order is now Locked, Closed, Open instead of the original component
    // order.
    EXPECT_EQ(door_->States().back(), open_);
    EXPECT_EQ(door_->GetState<Open>(), open_);
}

TEST_F(StateMachineTest, UpdaterRelaysEachStepToItsSubscribers) {
    // Same order as the automatic singletons require elsewhere: types first, then creation, then
    // access.
    CorvaneTools::registerToolkitTypes();
    SingletonAutoInitializeBase::createAll();
    engine::object::Ref<StateMachineUpdater> updater = StateMachineUpdater::Instance();
    ASSERT_TRUE(updater);
    frames(1);

    std::vector<std::string> calls;
    // Kept as a named delegate so that it can be removed below. The two lambdas passed to add have
    // no such handle and stay subscribed.
    const CorvaneTools::Core::Delegate<> update([&] { calls.push_back("update"); });
    updater->OnUpdate += update;
    updater->OnPhysicsStep.add([&] { calls.push_back("physics"); });
    updater->OnLateFrame.add([&] { calls.push_back("late"); });
    frames(1);
    // Subscription order was update, physics, late, but the calls follow the frame's own order
    // with physics first.
    EXPECT_EQ(StateMachineTest::collapsed(calls),
              (std::vector<std::string>{"physics", "update", "late"}));

    calls.clear();
    EXPECT_TRUE(updater->OnUpdate.remove(update));
    // The first removal reports success; the second finds nothing to remove and returns false
    // without an error.
    EXPECT_FALSE(updater->OnUpdate.remove(update));
    frames(1);
    EXPECT_EQ(StateMachineTest::collapsed(calls), (std::vector<std::string>{"physics", "late"}));
}

} // namespace
} // namespace corvane_state_machine_tests
