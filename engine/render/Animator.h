#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/render/AnimatorController.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

// Runs an AnimatorController for one scene object: keeps the parameter values and the current
// state, advances the state's time every frame and takes transitions whose conditions hold.
//
// Per step (the per-frame step with the frame's game time, or update() by hand): the current
// state's time advances by seconds * speed * state speed; then the any-state transitions and
// then the current state's transitions are tried in the controller's order, and the first
// that can be taken is taken (one per step). Taking it consumes the triggers its conditions
// test. A trigger stays set until a transition consumes it or resetTrigger clears it.
// Parameters can be set while the animator is disabled; they are kept.
//
// A state change is immediate: currentStateName() is the new state from that step on; during
// the transition's cross-fade the previous state is still reported with a falling weight.
//
// Names that are not parameters of the controller (or of the wrong type) log one warning per
// name and are otherwise ignored: setters change nothing, getters return false / 0.
class Animator : public core::Component {
public:
    CLIMB_REFLECTED(Animator);
    static constexpr int kExecutionOrder = 900; // after game components set parameters

    Animator() = default;
    explicit Animator(object::Ref<AnimatorController> controller) : controller_(controller) {}

    object::Ref<AnimatorController> controller() const { return controller_; }
    // Starts over with the controller: default values, default state.
    void setController(object::Ref<AnimatorController> controller);

    float speed = 1.0f;
    bool useUnscaledTime = false;

    // --- parameters
    bool hasParameter(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;

    // --- states
    // Empty when the controller has no states.
    std::string_view currentStateName() const;
    bool isInState(std::string_view name) const { return currentStateName() == name; }
    const AnimatorState* currentState() const;
    // Seconds in the current state, and the same in passes of the state's duration (grows past
    // 1; for a looping state its fraction is the phase of the current pass).
    float stateTime() const { return stateTime_; }
    float normalizedTime() const;
    // During a cross-fade: the state being left and the current state's weight (0 -> 1).
    bool isInTransition() const { return previous_ >= 0; }
    std::string_view previousStateName() const;
    float currentStateWeight() const;
    // Jumps to a state at once (no cross-fade, no transition conditions).
    void play(std::string_view stateName, float normalizedTime = 0.0f);

    // Advances by `seconds` as the per-frame step does.
    void update(float seconds);

    // Called every step for a state with weight > 0: the state's phase (looping: fraction of
    // the pass; otherwise normalized time clamped to 1) and its weight. For procedural poses.
    using Motion = std::function<void(Animator&, float phase, float weight)>;
    void setStateMotion(std::string stateName, Motion motion);
    // Called whenever a state is entered through a transition or play().
    std::function<void(Animator&, std::string_view state)> stateEntered;

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from; // -1: any state
        int to;
        std::size_t firstCondition;
        std::size_t conditionCount;
        bool hasExitTime;
        float exitTime;
        float duration;
        bool canTransitionToSelf;
    };
    struct StateMotion {
        std::string state;
        Motion motion;
    };

    void ensureBound() const;
    void bind();
    void resolveMotions();
    int parameter(std::string_view name, AnimatorParameterType type) const;
    void warnOnce(std::string_view name, std::string_view problem) const;
    bool conditionHolds(const Condition& condition) const;
    bool canTake(const Transition& transition) const;
    void take(const Transition& transition);
    void enter(int state, float fade);
    void runMotions();
    float phaseOf(int state, float seconds) const;

    object::Ref<AnimatorController> controller_;
    object::ObjectId boundId_;
    std::uint32_t boundVersion_ = 0;
    bool bound_ = false;

    std::vector<Value> values_;
    std::vector<Condition> conditions_;
    std::vector<Transition> transitions_;
    std::vector<int> stateMotion_; // per state: index into motions_, or -1
    std::vector<StateMotion> motions_;
    mutable std::vector<std::string> warned_;

    int current_ = -1;
    float stateTime_ = 0.0f;
    int previous_ = -1;
    float previousTime_ = 0.0f;
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;
};

} // namespace engine::render
