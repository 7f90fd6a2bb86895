/*
 * Builds and searches the shared description that animators bind to. Entries refer to each other
 * by name, and the index functions turn those names into positions, with -1 for no match. The add
 * functions append an entry and raise the version, which is how an Animator notices that its
 * resolved indices are out of date. Names aren't checked when added, so a transition may be added
 * before its states; they are resolved when an Animator binds.
 */
#include "engine/render/AnimatorController.h"

#include "engine/reflect/Reflect.h"

namespace engine::render {

// The version rises before the caller edits the returned entry, and those edits don't raise it
// again. An animator that binds in between has already copied the defaults, so a later change to
// them needs markChanged().
AnimatorParameter& AnimatorController::addParameter(std::string name, AnimatorParameterType type) {
    AnimatorParameter& parameter = parameters.emplace_back();
    parameter.name = std::move(name);
    parameter.type = type;
    markChanged();
    return parameter;
}

// Duplicate names are accepted, but lookup finds the first, so a second state of the same name
// can't be reached by name.
AnimatorState& AnimatorController::addState(std::string name, float duration, bool loop) {
    AnimatorState& state = states.emplace_back();
    state.name = std::move(name);
    state.duration = duration;
    state.loop = loop;
    markChanged();
    return state;
}

// List order matters: among transitions that could be taken in the same step, the earlier one of
// its kind wins. Fade duration and exit time are set on the returned entry and are copied when an
// animator binds.
AnimatorTransition& AnimatorController::addTransition(std::string from, std::string to,
                                                      std::vector<AnimatorCondition> conditions) {
    AnimatorTransition& transition = transitions.emplace_back();
    transition.from = std::move(from);
    transition.to = std::move(to);
    transition.conditions = std::move(conditions);
    markChanged();
    return transition;
}

AnimatorTransition&
AnimatorController::addAnyStateTransition(std::string to,
                                          std::vector<AnimatorCondition> conditions) {
    // An empty source name is what marks a transition as leaving from any state.
    return addTransition({}, std::move(to), std::move(conditions));
}

// Linear search, case-sensitive, first match wins. The result is a position in the list, so it
// goes stale when entries are removed or reordered.
int AnimatorController::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Falls back to the first state when the configured name isn't found, and gives -1 when there are
// no states, which leaves an animator without a current state.
int AnimatorController::defaultStateIndex() const {
    const int index = stateIndex(defaultState);
    if (index >= 0) {
        return index;
    }
    return states.empty() ? -1 : 0;
}

CLIMB_REFLECT_EXTERNAL(AnimatorParameterType) {
    type.enumerator("Float", AnimatorParameterType::Float)
        .enumerator("Int", AnimatorParameterType::Int)
        .enumerator("Bool", AnimatorParameterType::Bool)
        .enumerator("Trigger", AnimatorParameterType::Trigger);
}

CLIMB_REFLECT_EXTERNAL(AnimatorConditionMode) {
    type.enumerator("If", AnimatorConditionMode::If)
        .enumerator("IfNot", AnimatorConditionMode::IfNot)
        .enumerator("Greater", AnimatorConditionMode::Greater)
        .enumerator("Less", AnimatorConditionMode::Less)
        .enumerator("Equals", AnimatorConditionMode::Equals)
        .enumerator("NotEqual", AnimatorConditionMode::NotEqual);
}

// The three defaults exist side by side; the type decides which one matters, with defaultBool
// serving both bools and triggers.
CLIMB_REFLECT(AnimatorParameter) {
    type.field("name", &AnimatorParameter::name)
        .field("type", &AnimatorParameter::type)
        .field("defaultFloat", &AnimatorParameter::defaultFloat)
        .field("defaultInt", &AnimatorParameter::defaultInt)
        .field("defaultBool", &AnimatorParameter::defaultBool);
}

CLIMB_REFLECT(AnimatorCondition) {
    type.field("parameter", &AnimatorCondition::parameter)
        .field("mode", &AnimatorCondition::mode)
        .field("threshold", &AnimatorCondition::threshold);
}

CLIMB_REFLECT(AnimatorState) {
    type.field("name", &AnimatorState::name)
        .field("duration", &AnimatorState::duration)
        .field("loop", &AnimatorState::loop)
        .field("speed", &AnimatorState::speed)
        .field("pose", &AnimatorState::pose);
}

CLIMB_REFLECT(AnimatorTransition) {
    type.field("from", &AnimatorTransition::from)
        .field("to", &AnimatorTransition::to)
        .field("conditions", &AnimatorTransition::conditions)
        .field("hasExitTime", &AnimatorTransition::hasExitTime)
        .field("exitTime", &AnimatorTransition::exitTime)
        .field("duration", &AnimatorTransition::duration)
        .field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

// The version counter isn't registered as a field: it tracks changes to this object in memory and
// also rises in onEnable().
CLIMB_REFLECT(AnimatorController) {
    type.base<core::DataAsset>()
        .field("parameters", &AnimatorController::parameters)
        .field("states", &AnimatorController::states)
        .field("transitions", &AnimatorController::transitions)
        .field("defaultState", &AnimatorController::defaultState);
}

} // namespace engine::render
