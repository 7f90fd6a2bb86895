#pragma once

#include "CorvaneTools/core/DesignPatterns/State.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

namespace CorvaneTools::Core::DesignPatterns {

// A component state machine whose states are State<M> components on its own scene object.
// M is the concrete machine class:
//
//     class Door : public StateMachineBehaviour<Door> { ... };
//     class Opening : public State<Door> { void StartState() override; ... };
//
// Its creation step adds every State<M> found on its object at that moment, in component
// order; add states created later with AddState. Subclasses overriding a step call this
// class's step first.
template <class M>
class StateMachineBehaviour : public engine::core::Component {
public:
    CLIMB_REFLECTED(StateMachineBehaviour);

    using StateType = DesignPatterns::State<M>;

    const std::vector<engine::object::Ref<StateType>>& States() const { return states; }
    // The current state, or none.
    engine::object::Ref<StateType> State() const { return state; }

    // Appends `_state` and hands it this machine as its context.
    void AddState(StateType& _state) {
        states.emplace_back(&_state);
        _state.InitializeState(static_cast<M&>(*this));
    }
    // Forgets `_state`; the current state does not change.
    void RemoveState(StateType& _state) {
        std::erase_if(states,
                      [&](const engine::object::Ref<StateType>& s) { return s == &_state; });
    }

    // The first state whose exact class is `type`, or none.
    engine::object::Ref<StateType> GetState(const std::type_info& type) const {
        for (const engine::object::Ref<StateType>& s : states) {
            if (StateType* live = s.get(); live != nullptr && typeid(*live) == type) {
                return s;
            }
        }
        return nullptr;
    }
    template <class S>
    engine::object::Ref<S> GetState() const {
        return GetState(typeid(S)).template as<S>();
    }

    // Switches to the state of exact class `type` when there is one; otherwise nothing.
    void SwitchToState(const std::type_info& type) {
        if (engine::object::Ref<StateType> found = GetState(type)) {
            SwitchToState(found.get());
        }
    }
    template <class S>
    void SwitchToState() {
        SwitchToState(typeid(S));
    }

    // Ends the current state and starts `_state` (none leaves the machine without a current
    // state). Nothing when `_state` is already current.
    void SwitchToState(StateType* _state = nullptr) {
        if (state == _state) {
            return;
        }
        if (StateType* current = state.get()) {
            current->EndState();
        }
        state = _state;
        if (_state != nullptr) {
            _state->StartState();
        }
    }

protected:
    StateMachineBehaviour() = default;

    void onCreate() override {
        std::vector<StateType*> found;
        sceneObject().getComponents(found);
        for (StateType* s : found) {
            AddState(*s);
        }
    }
    void onUpdate() override {
        if (StateType* current = state.get()) {
            current->UpdateState();
        }
    }
    void onPhysicsStep() override {
        if (StateType* current = state.get()) {
            current->PhysicsStepState();
        }
    }
    void onLateUpdate() override {
        if (StateType* current = state.get()) {
            current->LateFrameState();
        }
    }

    std::vector<engine::object::Ref<StateType>> states;
    engine::object::Ref<StateType> state;
};

template <class M>
void StateMachineBehaviour<M>::reflect(engine::reflect::TypeBuilder<StateMachineBehaviour>& type) {
    type.template base<engine::core::Component>().abstract();
}

} // namespace CorvaneTools::Core::DesignPatterns
