#pragma once

#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/time/Time.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace CorvaneTools::Core::DesignPatterns {

// An enumeration-driven state machine for a plain owner, with its state hooks found by name
// among the operations the target's class registered: for a state `Run`, "Run_Enter",
// "Run_Update", "Run_PhysicsStep", "Run_LateFrame" and "Run_Exit", each optional and taking no
// arguments.
//
//     enum class Mode { Idle, Run };             // reflected: CLIMB_REFLECT_EXTERNAL(Mode)
//     StateMachineLite<Mode> machine(walker, Mode::Idle);
//     machine.ChangeState(Mode::Run);            // Idle_Exit, then Run_Enter
//     machine.Update();                          // Run_Update (or relay it from
//                                                // StateMachineUpdater::OnUpdate)
//
// The machine starts in its initial state without running a hook (the target may still be
// under construction); hooks are looked up on the first step or change, once for every state.
// A machine made inside its target's constructor must not outlive the target.
// Once the target is destroyed the machine keeps its state and calls nothing.
template <class TEnum>
class StateMachineLite {
public:
    // A target still under construction (the machine is its member) has no id yet: it is
    // taken by address and named on first use.
    StateMachineLite(engine::object::Object& target, TEnum initialState)
        : target_(target), unnamedTarget_(target.id().isNone() ? &target : nullptr),
          currentState_(initialState), previousState_(initialState),
          enteredAt_(engine::time::Time::time()) {}

    TEnum CurrentState() const { return currentState_; }
    // The state before the last change (the initial state until then).
    TEnum PreviousState() const { return previousState_; }
    // Game-clock seconds since the current state was entered (or the machine was made).
    float TimeInState() const {
        return static_cast<float>(engine::time::Time::time() - enteredAt_);
    }

    // Runs the current state's Exit hook, then `next`'s Enter hook. Nothing when `next` is the
    // current state. An Enter hook may change state again; an Exit hook may not (the change it
    // asked for would exit the same state again): that throws std::logic_error.
    void ChangeState(TEnum next) {
        if (exiting_) {
            throw std::logic_error("StateMachineLite: a state's Exit hook can't change state");
        }
        if (next == currentState_) {
            return;
        }
        {
            ExitingScope scope(exiting_);
            call(&Hooks::exit);
        }
        previousState_ = currentState_;
        currentState_ = next;
        enteredAt_ = engine::time::Time::time();
        call(&Hooks::enter);
    }

    void Update() { call(&Hooks::update); }
    void PhysicsStep() { call(&Hooks::physicsStep); }
    void LateFrame() { call(&Hooks::lateFrame); }

private:
    // Marks the Exit hook's run, also when it throws.
    struct ExitingScope {
        explicit ExitingScope(bool& flag) : flag_(flag) { flag_ = true; }
        ~ExitingScope() { flag_ = false; }
        ExitingScope(const ExitingScope&) = delete;
        ExitingScope& operator=(const ExitingScope&) = delete;
        bool& flag_;
    };

    struct Hooks {
        std::int64_t state = 0;
        const engine::reflect::MethodInfo* enter = nullptr;
        const engine::reflect::MethodInfo* update = nullptr;
        const engine::reflect::MethodInfo* physicsStep = nullptr;
        const engine::reflect::MethodInfo* lateFrame = nullptr;
        const engine::reflect::MethodInfo* exit = nullptr;
    };

    void call(const engine::reflect::MethodInfo* Hooks::*hook) {
        if (unnamedTarget_ != nullptr) {
            target_ = *unnamedTarget_;
            unnamedTarget_ = nullptr;
        }
        engine::object::Object* target = target_.get();
        if (target == nullptr) {
            return;
        }
        if (!cached_) {
            cacheHooks(*target);
        }
        const auto state = static_cast<std::int64_t>(currentState_);
        for (const Hooks& hooks : hooks_) {
            if (hooks.state == state) {
                if (const engine::reflect::MethodInfo* method = hooks.*hook) {
                    method->invoke(*target, {});
                }
                return;
            }
        }
    }

    void cacheHooks(const engine::object::Object& target) {
        const engine::reflect::TypeInfo* type = engine::reflect::TypeRegistry::of(target);
        if (type == nullptr) {
            throw std::logic_error("StateMachineLite: the target's class is not registered");
        }
        std::vector<Hooks> found;
        for (const engine::reflect::Enumerator& e :
             engine::reflect::TypeRegistry::get<TEnum>().enumerators()) {
            found.push_back({e.value, lookUp(*type, e.name, "_Enter"),
                             lookUp(*type, e.name, "_Update"),
                             lookUp(*type, e.name, "_PhysicsStep"),
                             lookUp(*type, e.name, "_LateFrame"), lookUp(*type, e.name, "_Exit")});
        }
        hooks_ = std::move(found);
        cached_ = true;
    }

    static const engine::reflect::MethodInfo* lookUp(const engine::reflect::TypeInfo& type,
                                                     const std::string& state, const char* suffix) {
        const engine::reflect::MethodInfo* method = type.findMethod(state + suffix);
        if (method != nullptr && method->requiredParameterCount() > 0) {
            throw std::logic_error("StateMachineLite: " + method->signature() +
                                   " is a state hook and must take no arguments");
        }
        return method;
    }

    engine::object::Ref<engine::object::Object> target_;
    engine::object::Object* unnamedTarget_;
    TEnum currentState_;
    TEnum previousState_;
    double enteredAt_;
    std::vector<Hooks> hooks_;
    bool cached_ = false;
    bool exiting_ = false;
};

} // namespace CorvaneTools::Core::DesignPatterns
