#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeBuilder.h"

namespace CorvaneTools::Core::DesignPatterns {

// One state of a StateMachineBehaviour<M>: a component on the machine's scene object, current
// from the machine's SwitchToState until the next switch. Override the hooks it needs; the
// update hooks run only while it is current.
template <class M>
class State : public engine::core::Component {
public:
    CLIMB_REFLECTED(State);

    // The machine that owns this state.
    engine::object::Ref<M> Context() const { return context; }
    // True while this state is current.
    bool Activate() const { return activate; }

    // Makes this state current in its machine.
    void EnableState() {
        if (M* machine = context.get()) {
            machine->SwitchToState(this);
        }
    }
    // Leaves the machine without a current state.
    void DisableState() {
        if (M* machine = context.get()) {
            machine->SwitchToState(nullptr);
        }
    }

    virtual void InitializeState(M& _stateMachine) { context = &_stateMachine; }
    virtual void StartState() { activate = true; }
    virtual void UpdateState() {}
    virtual void PhysicsStepState() {}
    virtual void LateFrameState() {}
    virtual void EndState() { activate = false; }

protected:
    State() = default;

    engine::object::Ref<M> context;
    bool activate = false;
};

template <class M>
void State<M>::reflect(engine::reflect::TypeBuilder<State>& type) {
    type.template base<engine::core::Component>().abstract();
}

} // namespace CorvaneTools::Core::DesignPatterns
