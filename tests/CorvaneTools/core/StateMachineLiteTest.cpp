/*
 * Checks a state machine over an enum that calls hooks on a component by name, built from the
 * enumerator and the step, such as Run_Enter. Walker writes a line to its journal in each hook,
 * and the tests compare that journal with the expected order after driving the machine by hand or
 * through the updater. The remaining tests cover time spent in a state, hooks that change state
 * themselves, hooks with unsuitable parameters, and a target destroyed before its machine. Types
 * must be registered before components are added, which the fixture's constructor takes care of.
 */
#include "CorvaneTools/core/DesignPatterns/StateMachineLite.h"

#include "CorvaneTools/ToolkitTypes.h"
#include "CorvaneTools/core/DesignPatterns/StateMachineUpdater.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace state_machine_lite_tests {

using namespace CorvaneTools::Core::DesignPatterns;
using engine::core::Component;
using engine::core::SceneObject;

enum class Move { Idle, Run, Jump, Dash, Stuck };
CLIMB_REFLECT_EXTERNAL(Move);
CLIMB_REFLECT_EXTERNAL(Move) {
    // These strings are the first half of the hook names, so "Run" leads to Run_Enter and
    // Run_Exit. A spelling that differs from the method registrations would leave the hook
    // unfound.
    type.enumerator("Idle", Move::Idle)
        .enumerator("Run", Move::Run)
        .enumerator("Jump", Move::Jump)
        .enumerator("Dash", Move::Dash)
        .enumerator("Stuck", Move::Stuck);
}

// Journals its hooks. Jump has none; Dash's Enter goes on to Run; Stuck's Exit tries to change
// state.
class Walker : public Component {
public:
    CLIMB_REFLECTED(Walker);

    // Hands over *this while the Walker is still being built. Members are initialised in
    // declaration order, so journal does not exist yet when machine is made; the machine's
    // constructor must not call a hook, and the initial state indeed starts without one.
    Walker() : machine(*this, Move::Idle) {}

    void Idle_Enter() { journal.emplace_back("Idle.enter"); }
    void Idle_Update() { journal.emplace_back("Idle.update"); }
    void Idle_Exit() { journal.emplace_back("Idle.exit"); }
    void Run_Enter() { journal.emplace_back("Run.enter"); }
    void Run_Update() { journal.emplace_back("Run.update"); }
    void Run_PhysicsStep() { journal.emplace_back("Run.physics"); }
    void Run_LateFrame() { journal.emplace_back("Run.late"); }
    void Run_Exit() { journal.emplace_back("Run.exit"); }
    // Writes its entry before changing state, so that the journal shows the nested change after
    // it. By then Dash is already the current state, and it becomes the previous state of Run.
    void Dash_Enter() {
        journal.emplace_back("Dash.enter");
        machine.ChangeState(Move::Run);
    }
    void Stuck_Exit() {
        journal.emplace_back("Stuck.exit");
        // Tests clear this flag to let the machine leave Stuck; while it is set, each exit
        // attempts a nested change.
        if (stubborn) {
            machine.ChangeState(Move::Jump);
        }
    }

    // Returns the entries and leaves the journal empty, so each check sees only what happened
    // since the previous one.
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    StateMachineLite<Move> machine;
    std::vector<std::string> journal;
    bool stubborn = true;
};

// A state hook that wants an argument.
class Confused : public Component {
public:
    CLIMB_REFLECTED(Confused);
    void Run_Enter(int) {}
};

CLIMB_REFLECT(Walker) {
    // C++ cannot look up a member function by its name at run time, so this list is what makes the
    // hooks reachable. A new hook needs an entry here as well as a method.
    type.base<Component>()
        .method("Idle_Enter", &Walker::Idle_Enter)
        .method("Idle_Update", &Walker::Idle_Update)
        .method("Idle_Exit", &Walker::Idle_Exit)
        .method("Run_Enter", &Walker::Run_Enter)
        .method("Run_Update", &Walker::Run_Update)
        .method("Run_PhysicsStep", &Walker::Run_PhysicsStep)
        .method("Run_LateFrame", &Walker::Run_LateFrame)
        .method("Run_Exit", &Walker::Run_Exit)
        .method("Dash_Enter", &Walker::Dash_Enter)
        .method("Stuck_Exit", &Walker::Stuck_Exit);
}
CLIMB_REFLECT(Confused) {
    type.base<Component>().method("Run_Enter", &Confused::Run_Enter, {"speed"});
}

namespace {

using Strings = std::vector<std::string>;

class StateMachineLiteTest : public engine::testing::EngineFixture {
protected:
    // The base fixture is constructed first, so its world is there when the object is created.
    // walker_ does not own the component; it stays usable as long as the scene object lives.
    StateMachineLiteTest() {
        engine::reflect::registerTypes<Move, Walker, Confused>();
        walker_ = &SceneObject::create("Walker").addComponent<Walker>();
    }
    StateMachineLite<Move>& machine() { return walker_->machine; }

    Walker* walker_;
};

TEST_F(StateMachineLiteTest, ChangesRunExitThenEnterAndRememberThePreviousState) {
    EXPECT_EQ(machine().CurrentState(), Move::Idle);
    EXPECT_EQ(machine().PreviousState(), Move::Idle);
    EXPECT_EQ(walker_->take(), Strings{}) << "the initial state starts without a hook";

    machine().ChangeState(Move::Run);
    EXPECT_EQ(walker_->take(), (Strings{"Idle.exit", "Run.enter"}));
    EXPECT_EQ(machine().CurrentState(), Move::Run);
    EXPECT_EQ(machine().PreviousState(), Move::Idle);

    machine().ChangeState(Move::Run);
    EXPECT_EQ(walker_->take(), Strings{}) << "the current state again: nothing";

    machine().ChangeState(Move::Jump); // no hooks of its own
    machine().Update();
    machine().PhysicsStep();
    machine().LateFrame();
    // Jump has no hooks, so entering it and running the three steps adds nothing. The only entry
    // comes from leaving Run.
    EXPECT_EQ(walker_->take(), Strings{"Run.exit"});
    EXPECT_EQ(machine().PreviousState(), Move::Run);

    machine().ChangeState(Move::Dash); // whose Enter goes on to Run
    // Jump has no exit hook and Dash has none either, which leaves two entries for two changes.
    // The previous state is Dash and not Jump because the nested change counts as a change of its
    // own.
    EXPECT_EQ(walker_->take(), (Strings{"Dash.enter", "Run.enter"}));
    EXPECT_EQ(machine().CurrentState(), Move::Run);
    EXPECT_EQ(machine().PreviousState(), Move::Dash);
}

TEST_F(StateMachineLiteTest, StepsReachOnlyTheCurrentStatesHooks) {
    machine().Update();
    machine().PhysicsStep(); // Idle has no physics or late hook
    machine().LateFrame();
    machine().ChangeState(Move::Run);
    // Discards what the Idle steps and the change to Run recorded, so that the comparison below
    // holds only the three steps taken in Run.
    walker_->take();
    machine().Update();
    machine().PhysicsStep();
    machine().LateFrame();
    EXPECT_EQ(walker_->take(), (Strings{"Run.update", "Run.physics", "Run.late"}));
}

TEST_F(StateMachineLiteTest, TimeInStateCountsGameSecondsSinceTheLastChange) {
    frames(3);
    // Three frames giving 0.3 means the fixture advances 0.1 game seconds per frame. Summed floats
    // are not exact, hence the tolerance.
    EXPECT_NEAR(machine().TimeInState(), 0.3f, 1e-4f) << "since the machine was made";
    machine().ChangeState(Move::Run);
    EXPECT_FLOAT_EQ(machine().TimeInState(), 0.0f);
    frames(2);
    EXPECT_NEAR(machine().TimeInState(), 0.2f, 1e-4f);
    machine().ChangeState(Move::Run); // no change, no restart
    frames(1);
    // The two frames before the repeated change and the one after it add up to 0.2 + 0.1 = 0.3. A
    // restarted clock would show 0.1.
    EXPECT_NEAR(machine().TimeInState(), 0.3f, 1e-4f);
}

TEST_F(StateMachineLiteTest, TheUpdaterCanDriveIt) {
    CorvaneTools::registerToolkitTypes();
    // Toolkit types are registered first, then the automatic singletons are created, and only then
    // is the updater fetched.
    SingletonAutoInitializeBase::createAll();
    engine::object::Ref<StateMachineUpdater> updater = StateMachineUpdater::Instance();
    ASSERT_TRUE(updater);
    // Held in a variable because the same delegate is needed again to unsubscribe. It refers to
    // the machine by address, so it is removed while the Walker still exists.
    const CorvaneTools::Core::Delegate<> update(&machine(), &StateMachineLite<Move>::Update);
    updater->OnUpdate += update;
    frames(2);
    EXPECT_EQ(walker_->take(), (Strings{"Idle.update", "Idle.update"}));
    updater->OnUpdate -= update;
}

TEST_F(StateMachineLiteTest, AnExitHookThatChangesStateIsRefusedAndTheMachineGoesOn) {
    machine().ChangeState(Move::Stuck);
    walker_->take();
    // The exit hook runs before the machine commits to the new state. The nested request throws,
    // the exception passes through the outer ChangeState, and Stuck remains current, so the same
    // change can be tried again later.
    EXPECT_THROW(machine().ChangeState(Move::Run), std::logic_error);
    EXPECT_EQ(machine().CurrentState(), Move::Stuck) << "nothing changed";
    EXPECT_EQ(walker_->take(), Strings{"Stuck.exit"}) << "its own exit ran once, no loop";

    walker_->stubborn = false;
    machine().ChangeState(Move::Run);
    EXPECT_EQ(walker_->take(), (Strings{"Stuck.exit", "Run.enter"}));
    EXPECT_EQ(machine().CurrentState(), Move::Run);
}

TEST_F(StateMachineLiteTest, AHookThatWantsArgumentsIsRefusedBeforeAnythingRuns) {
    Confused& confused = SceneObject::create("Confused").addComponent<Confused>();
    // Stands outside the try block: making the machine must succeed even though the target has an
    // unsuitable hook. The refusal comes when a change would need that hook.
    StateMachineLite<Move> lite(confused, Move::Idle);
    try {
        lite.ChangeState(Move::Run);
        ADD_FAILURE() << "accepted";
    } catch (const std::logic_error& error) {
        // The message has to contain the hook's name, so that whoever reads the error can find the
        // method with the wrong parameters.
        EXPECT_NE(std::string(error.what()).find("Run_Enter"), std::string::npos) << error.what();
    }
    EXPECT_EQ(lite.CurrentState(), Move::Idle);
}

TEST_F(StateMachineLiteTest, ADestroyedTargetIsCalledNoMore) {
    Walker& target = SceneObject::create("Doomed").addComponent<Walker>();
    // A local machine outlives its target here, unlike the one inside Walker, which would be
    // destroyed along with it.
    StateMachineLite<Move> lite(target, Move::Idle);
    lite.ChangeState(Move::Run);
    EXPECT_EQ(target.take(), (Strings{"Idle.exit", "Run.enter"}));
    engine::core::World::current().destroy(target.sceneObject());
    frames(1); // destruction completes: `target` is gone
    // The machine notices that the target is gone and skips the hooks, yet still records the
    // change: Idle becomes current and Run previous.
    lite.ChangeState(Move::Idle);
    lite.Update();
    EXPECT_EQ(lite.CurrentState(), Move::Idle);
    EXPECT_EQ(lite.PreviousState(), Move::Run);
}

} // namespace
} // namespace state_machine_lite_tests
