/*
 * Turns a controller described by names into one that can be played by index, and offers a builder
 * for writing such descriptions in code. Builder calls append to a private controller and remember
 * which transition list was extended last. Build copies that controller, runs Resolve on the copy
 * and logs what Resolve reports. Resolve looks names up, repairs bad values in place and erases
 * transitions it cannot satisfy, so the index fields mean something after it has run, and it must
 * run again if parameters, layers or states are reordered later.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/log/log.h"

namespace Engine {

namespace {

std::string Where(const AnimatorController& c, const AnimatorControllerLayer& layer, const AnimatorControllerState* state) {
    std::string w = "AnimatorController '" + c.name + "' layer '" + layer.name + "'";
    if (state != nullptr) w += " state '" + state->name + "'";
    return w;
}

// Says whether a condition mode can test a parameter of this type. A trigger fits If but not
// IfNot, and a float fits Greater and Less but not Equals, so testing a float with Equals makes
// ResolveTransitions drop the transition.
bool ConditionFits(AnimatorParameterType type, AnimatorConditionMode mode) {
    switch (mode) {
        case AnimatorConditionMode::If:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::IfNot:
            return type == AnimatorParameterType::Bool;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return type == AnimatorParameterType::Int;
    }
    return false;
}

// Binds one list of transitions to state and parameter indices, erasing those that cannot work.
// `from` is null for the any-state list and serves the messages alone; `layerIndex` must be the
// index of `layer`.
void ResolveTransitions(AnimatorController& c, AnimatorControllerLayer& layer, const AnimatorControllerState* from,
                        std::vector<AnimatorTransition>& transitions, std::string_view field,
                        std::vector<std::string>& errors, int layerIndex) {
    // The index moves on inside the body, because erasing shifts the next transition into slot i.
    // With three transitions and a bad one at 1, the former number 2 is looked at as 1 in the next
    // round.
    for (std::size_t i = 0; i < transitions.size();) {
        AnimatorTransition& t = transitions[i];
        const std::string where = Where(c, layer, from) + " " + std::string(field) + "[" + std::to_string(i) + "]";
        t.destinationIndex = c.FindState(layerIndex, t.destination);
        bool keep = t.destinationIndex >= 0;
        if (!keep) errors.push_back(where + ".to: no state named \"" + t.destination + "\"; transition dropped");
        // A condition that cannot be bound costs the whole transition. Dropping just the condition
        // would loosen it: "Grounded and Speed above 2" without Grounded would fire on speed
        // alone.
        for (std::size_t k = 0; k < t.conditions.size() && keep;) {
            AnimatorCondition& cond = t.conditions[k];
            cond.parameterIndex = c.FindParameter(cond.parameter);
            if (cond.parameterIndex < 0) {
                errors.push_back(where + ".conditions[" + std::to_string(k) + "].parameter: no parameter named \"" +
                                 cond.parameter + "\"; transition dropped");
                keep = false;
                break;
            }
            if (!ConditionFits(c.parameters[static_cast<std::size_t>(cond.parameterIndex)].type, cond.mode)) {
                errors.push_back(where + ".conditions[" + std::to_string(k) + "].mode: does not fit parameter \"" +
                                 cond.parameter + "\"; transition dropped");
                keep = false;
                break;
            }
            ++k;
        }
        // Written as a negated >= so that NaN is caught as well as negative numbers. Zero and
        // values above 1 are accepted.
        if (keep && t.hasExitTime && !(t.exitTime >= 0.0f)) {
            errors.push_back(where + ".exitTime: must not be negative; using 1");
            t.exitTime = 1.0f;
        }
        if (keep) {
            ++i;
        } else {
            transitions.erase(transitions.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace

// Linear search by exact name, as in the two lookups below; with duplicate names the first one
// wins, and -1 means not found.
int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == layerName) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view stateName) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

bool AnimatorController::Resolve(std::vector<std::string>& errors) {
    // `errors` may already hold messages, as when the JSON loader passes its list, so success is
    // measured as no growth rather than as an empty list.
    const std::size_t before = errors.size();
    // Cleared first because the loop below can only turn these on; a second Resolve after the
    // curves were removed would otherwise leave them true.
    animatesPosition_ = false;
    animatesRotation_ = false;
    for (std::size_t li = 0; li < layers.size(); ++li) {
        AnimatorControllerLayer& layer = layers[li];
        const int layerIndex = static_cast<int>(li);
        // Index 0 stands even when the layer has no states, so users of this field have to check
        // that the state exists.
        layer.defaultStateIndex = 0;
        if (!layer.defaultState.empty()) {
            const int found = FindState(layerIndex, layer.defaultState);
            if (found < 0) {
                errors.push_back(Where(*this, layer, nullptr) + ".defaultState: no state named \"" + layer.defaultState +
                                 "\"; using the first state");
            } else {
                layer.defaultStateIndex = found;
            }
        }
        for (auto& state : layer.states) {
            // The negated comparison also rejects NaN. The length is repaired before the events
            // are looked at, since it is the upper bound of their clamp, and std::clamp needs a
            // low bound that is not above the high one.
            if (!(state.length > 0.0f) || !std::isfinite(state.length)) {
                errors.push_back(Where(*this, layer, &state) + ".length: must be a positive number; using 1");
                state.length = 1.0f;
            }
            state.speedParameterIndex = -1;
            if (!state.speedParameter.empty()) {
                const int p = FindParameter(state.speedParameter);
                if (p < 0 || parameters[static_cast<std::size_t>(p)].type != AnimatorParameterType::Float) {
                    errors.push_back(Where(*this, layer, &state) + ".speedParameter: no float parameter named \"" +
                                     state.speedParameter + "\"; ignored");
                } else {
                    state.speedParameterIndex = p;
                }
            }
            // Stable, so events at the same time keep the order they were added in: A at 0.6, B at
            // 0.2 and C at 0.6 become B, A, C.
            std::stable_sort(state.events.begin(), state.events.end(),
                             [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.time < b.time; });
            for (auto& e : state.events) {
                if (e.time < 0.0f || e.time > state.length) {
                    errors.push_back(Where(*this, layer, &state) + ".events: time " + std::to_string(e.time) + " of \"" +
                                     e.functionName + "\" lies outside the clip; clamped");
                    // Clamping after the sort keeps the order, as it cannot swap two values: with
                    // length 1, times -0.5, 0.4 and 1.7 become 0, 0.4 and 1.
                    e.time = std::clamp(e.time, 0.0f, state.length);
                }
            }
            animatesPosition_ = animatesPosition_ || !state.localPosition.empty();
            animatesRotation_ = animatesRotation_ || !state.localEulerAngles.empty();
        }
        for (auto& state : layer.states) {
            ResolveTransitions(*this, layer, &state, state.transitions, "transitions", errors, layerIndex);
        }
        ResolveTransitions(*this, layer, nullptr, layer.anyStateTransitions, "anyState", errors, layerIndex);
    }
    return errors.size() == before;
}

// ---------------------------------------------------------------- builder

AnimatorControllerBuilder::AnimatorControllerBuilder(std::string name) { controller_.name = std::move(name); }

namespace {

// A new parameter of `type` at the end of the controller's list, left at its type's defaults.
AnimatorParameter& AddParameter(AnimatorController& controller, std::string name, AnimatorParameterType type) {
    AnimatorParameter& p = controller.parameters.emplace_back();
    p.name = std::move(name);
    p.type = type;
    return p;
}

}  // namespace

AnimatorControllerBuilder& AnimatorControllerBuilder::Float(std::string name, float defaultValue) {
    AddParameter(controller_, std::move(name), AnimatorParameterType::Float).defaultFloat = defaultValue;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Int(std::string name, int defaultValue) {
    AddParameter(controller_, std::move(name), AnimatorParameterType::Int).defaultInt = defaultValue;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Bool(std::string name, bool defaultValue) {
    AddParameter(controller_, std::move(name), AnimatorParameterType::Bool).defaultBool = defaultValue;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Trigger(std::string name) {
    AddParameter(controller_, std::move(name), AnimatorParameterType::Trigger);
    return *this;
}

// Starts a layer that later State and AnyStateTransition calls fill. Clearing the slot makes a
// When that follows directly assert, instead of looking for a transition in the new, still empty
// layer.
AnimatorControllerBuilder& AnimatorControllerBuilder::Layer(std::string name, float defaultWeight) {
    AnimatorControllerLayer layer;
    layer.name = std::move(name);
    layer.defaultWeight = defaultWeight;
    controller_.layers.push_back(std::move(layer));
    transitionSlot_ = TransitionSlot::None;
    return *this;
}

AnimatorControllerLayer& AnimatorControllerBuilder::CurrentLayer() {
    if (controller_.layers.empty()) Layer("Base Layer");
    return controller_.layers.back();
}

// Needs a state in the current layer; a new layer has none, so state settings have to follow a
// State call. The assert checks this in builds where asserts are on.
AnimatorControllerState& AnimatorControllerBuilder::CurrentState() {
    AnimatorControllerLayer& layer = CurrentLayer();
    assert(!layer.states.empty() && "add a State first");
    return layer.states.back();
}

// Relies on Layer and State resetting the slot: while the slot says State, the current state is
// still the one that received the transition, so its list is not empty.
AnimatorTransition& AnimatorControllerBuilder::CurrentTransition() {
    assert(transitionSlot_ != TransitionSlot::None && "add a Transition first");
    if (transitionSlot_ == TransitionSlot::AnyState) return CurrentLayer().anyStateTransitions.back();
    return CurrentState().transitions.back();
}

AnimatorControllerBuilder& AnimatorControllerBuilder::State(std::string name, float length) {
    AnimatorControllerState state;
    state.name = std::move(name);
    state.length = length;
    CurrentLayer().states.push_back(std::move(state));
    transitionSlot_ = TransitionSlot::None;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Loop(bool loop) {
    CurrentState().loop = loop;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Speed(float multiplier) {
    CurrentState().speed = multiplier;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::SpeedParameter(std::string floatParameter) {
    CurrentState().speedParameter = std::move(floatParameter);
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Event(float clipTime, std::string functionName) {
    CurrentState().events.push_back(AnimationEventKey{clipTime, std::move(functionName)});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::PositionKey(float clipTime, Vector3 localPosition) {
    CurrentState().localPosition.AddKey(clipTime, localPosition);
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::RotationKey(float clipTime, Vector3 localEulerDegrees) {
    CurrentState().localEulerAngles.AddKey(clipTime, localEulerDegrees);
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Default() {
    // Keeps the name, not an index; Resolve looks it up, so if two states share the name the first
    // becomes the default.
    CurrentLayer().defaultState = CurrentState().name;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Transition(std::string destination) {
    AnimatorTransition t;
    t.destination = std::move(destination);
    // The destination may be a state added later, as names are looked up in Build. The current
    // state does not change, so Loop or Event after this still apply to the source state.
    CurrentState().transitions.push_back(std::move(t));
    transitionSlot_ = TransitionSlot::State;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::AnyStateTransition(std::string destination, bool canTransitionToSelf) {
    AnimatorTransition t;
    t.destination = std::move(destination);
    t.canTransitionToSelf = canTransitionToSelf;
    CurrentLayer().anyStateTransitions.push_back(std::move(t));
    // Set after CurrentLayer, which may create the base layer and thereby clear the slot.
    transitionSlot_ = TransitionSlot::AnyState;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::When(std::string parameter, AnimatorConditionMode mode, float threshold) {
    AnimatorCondition c;
    c.parameter = std::move(parameter);
    c.mode = mode;
    c.threshold = threshold;
    CurrentTransition().conditions.push_back(std::move(c));
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::ExitTime(float normalizedTime) {
    AnimatorTransition& t = CurrentTransition();
    t.hasExitTime = true;
    t.exitTime = normalizedTime;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Offset(float normalizedTime) {
    CurrentTransition().offset = normalizedTime;
    return *this;
}

std::shared_ptr<const AnimatorController> AnimatorControllerBuilder::Build() {
    // Resolve erases and clamps, so it gets a copy: the builder keeps the full description, can be
    // extended and built again, and earlier results stay unchanged.
    auto built = std::make_shared<AnimatorController>(controller_);
    std::vector<std::string> errors;
    built->Resolve(errors);
    for (const auto& e : errors) Debug::LogError(e);
    return built;
}

}  // namespace Engine
