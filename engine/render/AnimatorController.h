#pragma once

#include "engine/core/DataAsset.h"
#include "engine/reflect/Reflected.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
CLIMB_REFLECT_EXTERNAL(AnimatorParameterType);

// A named parameter and its value when an animator starts.
struct AnimatorParameter {
    CLIMB_REFLECTED(AnimatorParameter);
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot test a bool or trigger (IfNot on a trigger: not set); Greater, Less compare a float
// or int with the threshold; Equals, NotEqual compare an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
CLIMB_REFLECT_EXTERNAL(AnimatorConditionMode);

struct AnimatorCondition {
    CLIMB_REFLECTED(AnimatorCondition);
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

// A state: how long one pass of it lasts and whether it repeats. `pose` names a pose for
// whoever animates the figure (a backend, or a motion callback set on the Animator).
struct AnimatorState {
    CLIMB_REFLECTED(AnimatorState);
    std::string name;
    float duration = 1.0f;
    bool loop = true;
    float speed = 1.0f;
    std::string pose;
};

// A move from one state (or from any state when `from` is empty) to another. It is taken when
// every condition holds and, with hasExitTime, the source state's normalized time has reached
// exitTime; a transition needs at least one of the two. `duration` is a cross-fade in seconds
// during which the previous state's weight falls from 1 to 0.
struct AnimatorTransition {
    CLIMB_REFLECTED(AnimatorTransition);
    std::string from; // empty: any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    // Any-state transitions only: may re-enter the state the animator is already in.
    bool canTransitionToSelf = false;
};

// Describes an animation controller: parameters, states and transitions. Shared by every
// Animator that uses it; each Animator keeps its own parameter values and current state.
class AnimatorController : public core::DataAsset {
public:
    CLIMB_REFLECTED(AnimatorController);

    AnimatorController() = default;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    // Entered when an animator starts; the first state when empty or unknown.
    std::string defaultState;

    // Building in code; each returns the added entry for further settings (valid until the
    // next addition).
    AnimatorParameter& addParameter(std::string name, AnimatorParameterType type);
    AnimatorState& addState(std::string name, float duration = 1.0f, bool loop = true);
    AnimatorTransition& addTransition(std::string from, std::string to,
                                      std::vector<AnimatorCondition> conditions = {});
    AnimatorTransition& addAnyStateTransition(std::string to,
                                              std::vector<AnimatorCondition> conditions = {});

    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;
    int defaultStateIndex() const;

    // Call after editing the public lists directly; animators using the controller start
    // over with it at their next step.
    void markChanged() { ++version_; }
    std::uint32_t version() const { return version_; }

protected:
    void onEnable() override { markChanged(); }

private:
    std::uint32_t version_ = 0;
};

} // namespace engine::render
