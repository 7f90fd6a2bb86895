/*
 * Resolves a controller's named parameters, states and transitions into index-based copies, then
 * steps a state machine over them. Binding fills the copies and starts the default state; it is
 * redone when the controller's id or version differs from the one last bound. The parameter
 * setters look up a name, check its type and write one value slot, which update reads when it
 * tests transitions. An update moves the clocks, takes at most one transition and then calls the
 * motion callbacks with phase and weight. The indices only make sense against the bound
 * controller, so update and the setters begin with a bind check.
 */
#include "engine/render/Animator.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

const char* typeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:
        return "Float";
    case AnimatorParameterType::Int:
        return "Int";
    case AnimatorParameterType::Bool:
        return "Bool";
    case AnimatorParameterType::Trigger:
        return "Trigger";
    }
    return "?";
}

} // namespace

// Binds directly instead of through ensureBound, so setting the same controller again also resets
// the values and the state.
void Animator::setController(object::Ref<AnimatorController> controller) {
    controller_ = controller;
    bind();
}

// Binding is a cache of the controller (resolved indices, parameter values); the const
// accessors may refresh it.
void Animator::ensureBound() const {
    const AnimatorController* controller = controller_.get();
    const object::ObjectId id = controller ? controller->id() : object::ObjectId{};
    const std::uint32_t version = controller ? controller->version() : 0;
    // The id catches a different controller and the version catches edits to the same one. Either
    // way the parameter values set so far are lost, because bind starts from the defaults.
    if (!bound_ || id != boundId_ || version != boundVersion_) {
        const_cast<Animator*>(this)->bind();
    }
}

// Rebuilds everything derived from the controller. Motions and the list of names already warned
// about are kept, so callbacks survive a controller change and old warnings are not repeated.
void Animator::bind() {
    const AnimatorController* controller = controller_.get();
    // Recorded before the null return, so having no controller also counts as bound and is not
    // bound again on each access.
    bound_ = true;
    boundId_ = controller ? controller->id() : object::ObjectId{};
    boundVersion_ = controller ? controller->version() : 0;
    values_.clear();
    conditions_.clear();
    transitions_.clear();
    stateMotion_.clear();
    current_ = -1;
    previous_ = -1;
    stateTime_ = 0.0f;
    if (controller == nullptr) {
        return;
    }
    // One value per parameter in the controller's order, so a parameter index also indexes
    // values_.
    for (const AnimatorParameter& p : controller->parameters) {
        values_.push_back(Value{p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    for (const AnimatorTransition& t : controller->transitions) {
        const int from = t.from.empty() ? -1 : controller->stateIndex(t.from);
        const int to = controller->stateIndex(t.to);
        // A negative index means both "any state" and "not found". An unknown source must be
        // dropped here, or its transition would be tried from every state.
        if ((!t.from.empty() && from < 0) || to < 0) {
            warnOnce(to < 0 ? t.to : t.from, "is not a state; its transitions are ignored");
            continue;
        }
        if (t.conditions.empty() && !t.hasExitTime) {
            warnOnce(t.to, "has a transition with neither conditions nor exit time; ignored");
            continue;
        }
        // Conditions of all transitions share one vector, and each transition keeps its start and
        // count. With two and then one condition, the transitions get start 0, count 2 and start
        // 2, count 1.
        Transition resolved{from,          to,         conditions_.size(), 0,
                            t.hasExitTime, t.exitTime, t.duration,         t.canTransitionToSelf};
        bool usable = true;
        for (const AnimatorCondition& c : t.conditions) {
            const int index = controller->parameterIndex(c.parameter);
            if (index < 0) {
                warnOnce(c.parameter, "is not a parameter; a transition testing it is ignored");
                usable = false;
                break;
            }
            conditions_.push_back(Condition{index, c.mode, c.threshold});
        }
        if (!usable) {
            // Drops the conditions already added for this transition, so that the shared vector
            // holds only those of kept transitions.
            conditions_.resize(resolved.firstCondition);
            continue;
        }
        resolved.conditionCount = conditions_.size() - resolved.firstCondition;
        transitions_.push_back(resolved);
    }
    resolveMotions();
    // Set directly and not through enter, so the default state starts without a fade and without a
    // stateEntered call.
    current_ = controller->defaultStateIndex();
}

// Maps each state index to its callback's index in motions_, so runMotions needs no name lookup.
// It must run again when the states change or a motion is added.
void Animator::resolveMotions() {
    const AnimatorController* controller = controller_.get();
    stateMotion_.assign(controller ? controller->states.size() : 0, -1);
    for (std::size_t m = 0; controller && m < motions_.size(); ++m) {
        const int state = controller->stateIndex(motions_[m].state);
        // A motion for an unknown state stays in motions_ without a warning and is matched again
        // at the next bind.
        if (state >= 0) {
            stateMotion_[static_cast<std::size_t>(state)] = static_cast<int>(m);
        }
    }
}

// Remembers names only, not problems: once a name has been reported, a different problem with the
// same name stays silent. The name is copied because the view may not outlive the call.
void Animator::warnOnce(std::string_view name, std::string_view problem) const {
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) {
        return;
    }
    warned_.emplace_back(name);
    log::Log::warning("Animator on '{}': '{}' {}", sceneObject().name(), name, problem);
}

// Turns a name into an index into values_, or -1 after a warning. Types must match exactly: Bool
// and Trigger both live in the b field, yet getBool on a trigger warns and returns false.
int Animator::parameter(std::string_view name, AnimatorParameterType type) const {
    ensureBound();
    const AnimatorController* controller = controller_.get();
    const int index = controller ? controller->parameterIndex(name) : -1;
    if (index < 0) {
        warnOnce(name, "is not a parameter of the animator's controller");
        return -1;
    }
    const AnimatorParameterType actual =
        controller->parameters[static_cast<std::size_t>(index)].type;
    if (actual != type) {
        warnOnce(name,
                 std::string("is a ") + typeName(actual) + " parameter, not a " + typeName(type));
        return -1;
    }
    return index;
}

// Asks the controller directly, so a missing name can be probed without logging a warning.
bool Animator::hasParameter(std::string_view name) const {
    const AnimatorController* controller = controller_.get();
    return controller && controller->parameterIndex(name) >= 0;
}

void Animator::setTrigger(std::string_view name) {
    const int index = parameter(name, AnimatorParameterType::Trigger);
    if (index >= 0) {
        values_[static_cast<std::size_t>(index)].b = true;
    }
}

void Animator::resetTrigger(std::string_view name) {
    const int index = parameter(name, AnimatorParameterType::Trigger);
    if (index >= 0) {
        values_[static_cast<std::size_t>(index)].b = false;
    }
}

bool Animator::isTriggerSet(std::string_view name) const {
    const int index = parameter(name, AnimatorParameterType::Trigger);
    return index >= 0 && values_[static_cast<std::size_t>(index)].b;
}

void Animator::setBool(std::string_view name, bool value) {
    const int index = parameter(name, AnimatorParameterType::Bool);
    if (index >= 0) {
        values_[static_cast<std::size_t>(index)].b = value;
    }
}

bool Animator::getBool(std::string_view name) const {
    const int index = parameter(name, AnimatorParameterType::Bool);
    return index >= 0 && values_[static_cast<std::size_t>(index)].b;
}

void Animator::setFloat(std::string_view name, float value) {
    const int index = parameter(name, AnimatorParameterType::Float);
    if (index >= 0) {
        values_[static_cast<std::size_t>(index)].f = value;
    }
}

float Animator::getFloat(std::string_view name) const {
    const int index = parameter(name, AnimatorParameterType::Float);
    return index >= 0 ? values_[static_cast<std::size_t>(index)].f : 0.0f;
}

void Animator::setInteger(std::string_view name, int value) {
    const int index = parameter(name, AnimatorParameterType::Int);
    if (index >= 0) {
        values_[static_cast<std::size_t>(index)].i = value;
    }
}

int Animator::getInteger(std::string_view name) const {
    const int index = parameter(name, AnimatorParameterType::Int);
    return index >= 0 ? values_[static_cast<std::size_t>(index)].i : 0;
}

// The pointer refers into the controller's own state list, so do not keep it across changes to
// that list.
const AnimatorState* Animator::currentState() const {
    ensureBound();
    const AnimatorController* controller = controller_.get();
    if (controller == nullptr || current_ < 0) {
        return nullptr;
    }
    return &controller->states[static_cast<std::size_t>(current_)];
}

std::string_view Animator::currentStateName() const {
    const AnimatorState* state = currentState();
    return state ? std::string_view(state->name) : std::string_view();
}

float Animator::normalizedTime() const {
    const AnimatorState* state = currentState();
    if (state == nullptr) {
        return 0.0f;
    }
    // A state without a duration counts as finished, so an exit time of 1 is met at once.
    return state->duration > 0.0f ? stateTime_ / state->duration : 1.0f;
}

std::string_view Animator::previousStateName() const {
    ensureBound();
    const AnimatorController* controller = controller_.get();
    if (controller == nullptr || previous_ < 0) {
        return {};
    }
    return controller->states[static_cast<std::size_t>(previous_)].name;
}

// With a fade of 0.5 s and 0.125 s elapsed the weight is 0.25, and runMotions gives the previous
// state the other 0.75.
float Animator::currentStateWeight() const {
    if (previous_ < 0 || fadeDuration_ <= 0.0f) {
        return 1.0f;
    }
    return std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
}

void Animator::play(std::string_view stateName, float normalized) {
    ensureBound();
    const AnimatorController* controller = controller_.get();
    const int state = controller ? controller->stateIndex(stateName) : -1;
    if (state < 0) {
        warnOnce(stateName, "is not a state of the animator's controller");
        return;
    }
    // The start offset is applied after enter, which resets the time to 0. With normalized 0.5 and
    // a duration of 2 s, the state starts at 1 s.
    enter(state, 0.0f);
    stateTime_ = normalized * controller->states[static_cast<std::size_t>(state)].duration;
}

void Animator::setStateMotion(std::string stateName, Motion motion) {
    for (StateMotion& entry : motions_) {
        if (entry.state == stateName) {
            // Replacing keeps the entry's index, so stateMotion_ stays valid. An empty function
            // turns the motion off, as runMotions skips it.
            entry.motion = std::move(motion);
            return;
        }
    }
    motions_.push_back(StateMotion{std::move(stateName), std::move(motion)});
    // Before the first bind there is nothing to map yet; bind resolves the motions itself.
    if (bound_) {
        resolveMotions();
    }
}

bool Animator::conditionHolds(const Condition& c) const {
    const Value& v = values_[static_cast<std::size_t>(c.parameter)];
    const AnimatorParameterType type =
        controller_->parameters[static_cast<std::size_t>(c.parameter)].type;
    const bool isInt = type == AnimatorParameterType::Int;
    const float number = isInt ? static_cast<float>(v.i) : v.f;
    switch (c.mode) {
    case AnimatorConditionMode::If:
        return v.b;
    case AnimatorConditionMode::IfNot:
        return !v.b;
    case AnimatorConditionMode::Greater:
        return number > c.threshold;
    case AnimatorConditionMode::Less:
        return number < c.threshold;
    case AnimatorConditionMode::Equals:
        // For an int the threshold is cut to a whole number, so 2.7 compares as 2. Greater and
        // Less use the threshold uncut, so there 3 is greater than 2.7.
        return isInt ? v.i == static_cast<int>(c.threshold) : v.f == c.threshold;
    case AnimatorConditionMode::NotEqual:
        return isInt ? v.i != static_cast<int>(c.threshold) : v.f != c.threshold;
    }
    return false;
}

bool Animator::canTake(const Transition& t) const {
    if (t.from >= 0 && t.from != current_) {
        return false;
    }
    // Without this test an any-state transition whose conditions stay true would restart its own
    // target on every step.
    if (t.from < 0 && t.to == current_ && !t.canTransitionToSelf) {
        return false;
    }
    if (t.hasExitTime && normalizedTime() < t.exitTime) {
        return false;
    }
    for (std::size_t c = 0; c < t.conditionCount; ++c) {
        if (!conditionHolds(conditions_[t.firstCondition + c])) {
            return false;
        }
    }
    return true;
}

// Clears the triggers before entering the state, so a trigger set again from the stateEntered
// callback is kept for a later step.
void Animator::take(const Transition& t) {
    for (std::size_t c = 0; c < t.conditionCount; ++c) {
        const Condition& condition = conditions_[t.firstCondition + c];
        if (controller_->parameters[static_cast<std::size_t>(condition.parameter)].type ==
            AnimatorParameterType::Trigger) {
            values_[static_cast<std::size_t>(condition.parameter)].b = false;
        }
    }
    enter(t.to, t.duration);
}

// The order matters: the old state and its time are saved before they are overwritten, and the
// callback comes last so that it sees the new state. Only one outgoing state is kept, so a fade
// begun during another drops the older one.
void Animator::enter(int state, float fade) {
    previous_ = fade > 0.0f ? current_ : -1;
    previousTime_ = stateTime_;
    fadeDuration_ = fade;
    fadeElapsed_ = 0.0f;
    current_ = state;
    stateTime_ = 0.0f;
    if (stateEntered) {
        stateEntered(*this, controller_->states[static_cast<std::size_t>(state)].name);
    }
}

// At 2.5 s in a 2 s state the normalized time is 1.25: a looping state gives 0.25, any other gives
// 1. Using floor keeps the looping phase from going negative when time runs backwards.
float Animator::phaseOf(int state, float seconds) const {
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(state)];
    if (s.duration <= 0.0f) {
        return 1.0f;
    }
    const float normalized = seconds / s.duration;
    return s.loop ? normalized - std::floor(normalized) : std::min(normalized, 1.0f);
}

// Expects a valid current_, which update checks first. The outgoing state runs before the current
// one, so the current motion has the last word on anything both write.
void Animator::runMotions() {
    auto run = [this](int state, float seconds, float weight) {
        const int motion = stateMotion_[static_cast<std::size_t>(state)];
        if (motion >= 0 && motions_[static_cast<std::size_t>(motion)].motion) {
            motions_[static_cast<std::size_t>(motion)].motion(*this, phaseOf(state, seconds),
                                                              weight);
        }
    };
    const float weight = currentStateWeight();
    if (previous_ >= 0) {
        run(previous_, previousTime_, 1.0f - weight);
    }
    run(current_, stateTime_, weight);
}

void Animator::update(float seconds) {
    ensureBound();
    const AnimatorController* controller = controller_.get();
    if (controller == nullptr || current_ < 0) {
        return;
    }
    const float scaled = seconds * speed;
    stateTime_ += scaled * controller->states[static_cast<std::size_t>(current_)].speed;
    // The outgoing state keeps playing at its own speed while it fades. The fade itself follows
    // the animator's speed but not the state's speed.
    if (previous_ >= 0) {
        previousTime_ += scaled * controller->states[static_cast<std::size_t>(previous_)].speed;
        fadeElapsed_ += scaled;
        if (fadeElapsed_ >= fadeDuration_) {
            previous_ = -1;
        }
    }
    for (const Transition& t : transitions_) {
        if (t.from < 0 && canTake(t)) {
            take(t);
            runMotions();
            // Returns so that the loop below cannot take a second transition, out of the state
            // just entered, in the same step.
            return;
        }
    }
    for (const Transition& t : transitions_) {
        if (t.from >= 0 && canTake(t)) {
            take(t);
            break;
        }
    }
    runMotions();
}

// Does nothing when already bound to the same controller version, so parameters set before this
// call keep their values.
void Animator::onCreate() {
    ensureBound();
}

void Animator::onUpdate() {
    update(useUnscaledTime ? time::Time::unscaledDeltaTime() : time::Time::deltaTime());
}

CLIMB_REFLECT(Animator) {
    type.base<core::Component>()
        .property("controller", &Animator::controller, &Animator::setController)
        .field("speed", &Animator::speed)
        .field("useUnscaledTime", &Animator::useUnscaledTime);
}

} // namespace engine::render
