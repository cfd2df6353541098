/*
 * Runs one state machine per layer over a shared, read-only controller and writes the blended pose
 * to the object's transform. Enabling binds the controller if needed and registers with the
 * AnimationSystem, which then calls Advance each frame. Advance steps each layer through
 * AdvanceLayer, which takes transitions and fires events, and ApplyCurves then blends the layers.
 * The layers share one set of parameters, so a trigger used up by a lower layer is gone for the
 * higher ones. A layer's generation rises with each state entry, which tells the stepping code
 * that an event receiver changed the state.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/animation/animation_system.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"

namespace Engine {

namespace {
// Clock comparisons allow for the drift of summing frame steps, so an event due exactly at the end
// of a step fires in that step and not in the next one.
constexpr double kEps = 1e-6;
// Bounds the work of one step (tiny looping clips, chains of zero-length states).
constexpr int kMaxStateChangesPerStep = 8;
constexpr int kMaxLoopsPerStep = 64;
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

// The copy shares the controller and carries on with the parameters and layer progress.
// Registration and the gathered receivers are not copied, as they belong to the other object; the
// copy's own OnEnable sets them up.
Animator::Animator(const Animator& other)
    : Component(other),
      keepAnimatorStateOnDisable(other.keepAnimatorStateOnDisable),
      controller_(other.controller_),
      parameters_(other.parameters_),
      layers_(other.layers_),
      speed_(other.speed_),
      updateMode_(other.updateMode_),
      defaultLocalPosition_(other.defaultLocalPosition_),
      defaultLocalRotation_(other.defaultLocalRotation_),
      bound_(other.bound_) {}

Animator::~Animator() {
    if (registered_) {
        // Looks the system up without creating it, as Of would do, because the world may already
        // be gone at this point.
        if (World* w = World::CurrentOrNull()) {
            if (AnimationSystem* s = w->FindService<AnimationSystem>()) s->Unregister(this);
        }
    }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Bind();
}

// Puts every parameter back to its default and every layer into its default state at time zero, so
// all progress is lost. Without a controller both lists stay empty, and the index checks in the
// setters and getters turn calls into no-ops.
void Animator::Bind() {
    bound_ = true;
    parameters_.clear();
    layers_.clear();
    if (!controller_) return;
    parameters_.resize(controller_->parameters.size());
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        const AnimatorParameter& p = controller_->parameters[i];
        parameters_[i].f = p.defaultFloat;
        parameters_[i].i = p.defaultInt;
        // A Trigger starts cleared even if its record has defaultBool set.
        parameters_[i].b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    }
    layers_.resize(controller_->layers.size());
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        const AnimatorControllerLayer& layer = controller_->layers[li];
        LayerState& ls = layers_[li];
        ls.weight = li == 0 ? 1.0f : Mathf::Clamp01(layer.defaultWeight);
        // -1 marks a layer without states, which the stepping skips. A default index out of range
        // is pulled to the nearest valid one: with 3 states, 7 becomes 2.
        ls.state = layer.states.empty() ? -1 : Mathf::Clamp(layer.defaultStateIndex, 0, static_cast<int>(layer.states.size()) - 1);
        ls.time = 0.0;
        ls.fresh = true;
        ++ls.generation;
    }
}

void Animator::Rebind() { Bind(); }

// ---------------------------------------------------------------- lifecycle

void Animator::OnEnable() {
    // Still bound after copying or after a disable that kept the state; parameters and layers then
    // continue where they were.
    if (!bound_) Bind();
    // The pose at the moment of enabling is the base ApplyCurves blends onto, and the one it
    // returns to when no playing state has a curve.
    defaultLocalPosition_ = transform()->localPosition();
    defaultLocalRotation_ = transform()->localRotation();
    RefreshEventReceivers();
    AnimationSystem::Of(World::Current()).Register(this);
    registered_ = true;
}

void Animator::OnDisable() {
    if (registered_) {
        AnimationSystem::Of(World::Current()).Unregister(this);
        registered_ = false;
    }
    // The reset itself waits for the next OnEnable, so the old values stay readable while the
    // animator is disabled.
    if (!keepAnimatorStateOnDisable) bound_ = false;
}

void Animator::Start() { RefreshEventReceivers(); }

void Animator::RefreshEventReceivers() {
    receivers_.clear();
    // The count lets FireEvent notice that the object's components have changed; the instance id
    // stored with each receiver lets it skip one destroyed since.
    receiversGatheredFrom_ = gameObject()->components().size();
    for (const auto& c : gameObject()->components()) {
        if (c->IsDestroying()) continue;
        if (auto* r = dynamic_cast<IAnimationEventReceiver*>(c.get())) receivers_.push_back({r, c->GetInstanceID()});
    }
}

// ---------------------------------------------------------------- parameters

int Animator::ParameterOf(std::string_view name, AnimatorParameterType type) const {
    // The type must match as well as the name: SetBool on a Float parameter gets -1 and does
    // nothing, instead of writing a field the conditions would not read.
    if (!controller_) return -1;
    const auto& ps = controller_->parameters;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        if (ps[i].type == type && ps[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int Animator::GetParameterIndex(std::string_view name) const { return controller_ ? controller_->FindParameter(name) : -1; }

void Animator::SetFloat(std::string_view name, float value) { SetFloat(ParameterOf(name, AnimatorParameterType::Float), value); }

void Animator::SetFloat(int parameterIndex, float value) {
    if (parameterIndex < 0 || parameterIndex >= static_cast<int>(parameters_.size())) return;
    if (controller_->parameters[static_cast<std::size_t>(parameterIndex)].type != AnimatorParameterType::Float) return;
    ParameterValue& v = parameters_[static_cast<std::size_t>(parameterIndex)];
    v.f = value;
    // A direct write also stops a damped approach, so a later damped call starts from rest.
    v.dampVelocity = 0.0f;
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    SetFloat(ParameterOf(name, AnimatorParameterType::Float), value, dampTime, deltaTime);
}

// Moves the value part of the way to the target on each call and keeps the speed between calls in
// dampVelocity, so it has to be called every frame with that frame's time. A dampTime of zero or
// less sets the target at once; a deltaTime of zero or less changes nothing.
void Animator::SetFloat(int parameterIndex, float value, float dampTime, float deltaTime) {
    if (parameterIndex < 0 || parameterIndex >= static_cast<int>(parameters_.size())) return;
    if (controller_->parameters[static_cast<std::size_t>(parameterIndex)].type != AnimatorParameterType::Float) return;
    if (dampTime <= 0.0f) {
        SetFloat(parameterIndex, value);
        return;
    }
    if (deltaTime <= 0.0f) return;
    ParameterValue& v = parameters_[static_cast<std::size_t>(parameterIndex)];
    // The closed form of a critically damped spring over one step, so the result hardly depends
    // on the frame rate; it never overshoots the value it heads for.
    const float omega = 2.0f / dampTime;
    // With dampTime 0.2 and deltaTime 0.1, omega is 10, x is 1 and decay about 0.368. Starting at
    // rest from 0 towards 1, change and temp are both -1, so next is 1 - 2 * 0.368, about 0.26.
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = v.f - value;
    const float temp = (v.dampVelocity + omega * change) * deltaTime;
    float next = value + (change + temp) * decay;
    v.dampVelocity = (v.dampVelocity - omega * temp) * decay;
    // True when the step reached or crossed the target, from above or from below. Dropping the
    // speed as well keeps the next call from carrying the value past it.
    if ((change > 0.0f) == (next < value) && change != 0.0f) {
        next = value;
        v.dampVelocity = 0.0f;
    }
    v.f = next;
}

void Animator::SetInteger(std::string_view name, int value) {
    const int i = ParameterOf(name, AnimatorParameterType::Int);
    if (i >= 0) parameters_[static_cast<std::size_t>(i)].i = value;
}

void Animator::SetBool(std::string_view name, bool value) { SetBool(ParameterOf(name, AnimatorParameterType::Bool), value); }

void Animator::SetBool(int parameterIndex, bool value) {
    if (parameterIndex < 0 || parameterIndex >= static_cast<int>(parameters_.size())) return;
    if (controller_->parameters[static_cast<std::size_t>(parameterIndex)].type != AnimatorParameterType::Bool) return;
    parameters_[static_cast<std::size_t>(parameterIndex)].b = value;
}

// The trigger stays set across steps until a transition with a condition on it is taken,
// ResetTrigger clears it or the controller is bound again.
void Animator::SetTrigger(std::string_view name) {
    const int i = ParameterOf(name, AnimatorParameterType::Trigger);
    if (i >= 0) parameters_[static_cast<std::size_t>(i)].b = true;
}

void Animator::SetTrigger(int parameterIndex) {
    if (parameterIndex < 0 || parameterIndex >= static_cast<int>(parameters_.size())) return;
    if (controller_->parameters[static_cast<std::size_t>(parameterIndex)].type != AnimatorParameterType::Trigger) return;
    parameters_[static_cast<std::size_t>(parameterIndex)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = ParameterOf(name, AnimatorParameterType::Trigger);
    if (i >= 0) parameters_[static_cast<std::size_t>(i)].b = false;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterOf(name, AnimatorParameterType::Float);
    return i >= 0 ? parameters_[static_cast<std::size_t>(i)].f : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterOf(name, AnimatorParameterType::Int);
    return i >= 0 ? parameters_[static_cast<std::size_t>(i)].i : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterOf(name, AnimatorParameterType::Bool);
    return i >= 0 && parameters_[static_cast<std::size_t>(i)].b;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = ParameterOf(name, AnimatorParameterType::Trigger);
    return i >= 0 && parameters_[static_cast<std::size_t>(i)].b;
}

// ---------------------------------------------------------------- layers and states

int Animator::GetLayerIndex(std::string_view layerName) const { return controller_ ? controller_->FindLayer(layerName) : -1; }

std::string_view Animator::GetLayerName(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return {};
    return controller_->layers[static_cast<std::size_t>(layer)].name;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) return;
    layers_[static_cast<std::size_t>(layer)].weight = Mathf::Clamp01(weight);
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    return controller_ != nullptr && controller_->FindState(layer, stateName) >= 0;
}

// Transitions and Play both enter states here. The generation rises even when the same state is
// entered again, which is how FireEvents notices a restart. A negative start time becomes zero.
void Animator::EnterState(int layer, int state, double time) {
    LayerState& ls = layers_[static_cast<std::size_t>(layer)];
    ls.state = state;
    ls.time = time < 0.0 ? 0.0 : time;
    ls.fresh = true;
    ++ls.generation;
}

// A negative layer means all layers, and each one that has the state enters it. A layer index past
// the last one leaves the loop empty and ends in the warning.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) return;
    bool played = false;
    const int first = layer < 0 ? 0 : layer;
    const int last = layer < 0 ? layerCount() - 1 : std::min(layer, layerCount() - 1);
    for (int li = first; li <= last; ++li) {
        const int s = controller_->FindState(li, stateName);
        if (s < 0) continue;
        played = true;
        const LayerState& ls = layers_[static_cast<std::size_t>(li)];
        // With kKeepTime a layer already in the state plays on undisturbed; a layer in another
        // state enters it at the beginning.
        if (normalizedTime == kKeepTime) {
            if (ls.state != s) EnterState(li, s, 0.0);
            continue;
        }
        const float length = controller_->layers[static_cast<std::size_t>(li)].states[static_cast<std::size_t>(s)].length;
        // A normalizedTime of 0.5 in a state 2 s long starts at 1 s.
        EnterState(li, s, static_cast<double>(normalizedTime) * length);
    }
    if (!played) {
        Debug::LogWarning("Animator on '" + gameObject()->name() + "': no state named \"" + std::string(stateName) +
                          "\" to play");
    }
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || layer >= layerCount()) return info;
    const LayerState& ls = layers_[static_cast<std::size_t>(layer)];
    if (ls.state < 0) return info;
    const AnimatorControllerState& s = controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(ls.state)];
    info.name = s.name;
    info.stateIndex = ls.state;
    info.length = s.length;
    // Not wrapped for looping states: 5 s into a state 2 s long reads 2.5, two full loops and half
    // of the third.
    info.normalizedTime = static_cast<float>(ls.time / s.length);
    // The animator's own speed_ is left out of the reported speed, unlike in StateRate.
    float stateSpeed = s.speed;
    if (s.speedParameterIndex >= 0) stateSpeed *= parameters_[static_cast<std::size_t>(s.speedParameterIndex)].f;
    info.speed = stateSpeed;
    info.loop = s.loop;
    return info;
}

// ---------------------------------------------------------------- stepping

double Animator::StateRate(const AnimatorControllerState& s) const {
    // State seconds played per second of step time: animator speed 2, state speed 0.5 and a speed
    // parameter of 3 give 3. AdvanceLayer holds the time still when the result is zero or
    // negative.
    double rate = static_cast<double>(speed_) * s.speed;
    if (s.speedParameterIndex >= 0) rate *= parameters_[static_cast<std::size_t>(s.speedParameterIndex)].f;
    return rate;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold, so an empty list passes; this lets an exit-time transition depend
    // on time alone.
    for (const AnimatorCondition& c : t.conditions) {
        const ParameterValue& v = parameters_[static_cast<std::size_t>(c.parameterIndex)];
        const AnimatorParameterType type = controller_->parameters[static_cast<std::size_t>(c.parameterIndex)].type;
        const float value = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v.b; break;
            case AnimatorConditionMode::IfNot: ok = !v.b; break;
            case AnimatorConditionMode::Greater: ok = value > c.threshold; break;
            case AnimatorConditionMode::Less: ok = value < c.threshold; break;
            // Equality is tested on the integer value, with the threshold cut to a whole number:
            // 2.0 matches 2.
            case AnimatorConditionMode::Equals: ok = v.i == static_cast<int>(c.threshold); break;
            case AnimatorConditionMode::NotEqual: ok = v.i != static_cast<int>(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called as a transition is taken, so one SetTrigger leads to one transition; a trigger left set
// could fire again in the next step.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        if (controller_->parameters[static_cast<std::size_t>(c.parameterIndex)].type == AnimatorParameterType::Trigger) {
            parameters_[static_cast<std::size_t>(c.parameterIndex)].b = false;
        }
    }
}

// Takes at most one transition. Any-state transitions come before those of the current state, and
// within each list the first whose conditions hold wins.
bool Animator::TryConditionTransition(int layer) {
    const AnimatorControllerLayer& L = controller_->layers[static_cast<std::size_t>(layer)];
    LayerState& ls = layers_[static_cast<std::size_t>(layer)];
    const auto take = [&](const AnimatorTransition& t) {
        ConsumeTriggers(t);
        const float length = L.states[static_cast<std::size_t>(t.destinationIndex)].length;
        // The offset is a fraction of the destination's length: 0.25 of 2 s enters at 0.5 s.
        EnterState(layer, t.destinationIndex, static_cast<double>(t.offset) * length);
        return true;
    };
    for (const AnimatorTransition& t : L.anyStateTransitions) {
        if (t.conditions.empty()) continue;  // an any-state transition without conditions would fire every step
        // Without this check a Bool condition that stays true would restart the state on every
        // step.
        if (!t.canTransitionToSelf && t.destinationIndex == ls.state) continue;
        if (ConditionsHold(t)) return take(t);
    }
    if (ls.state < 0) return false;
    for (const AnimatorTransition& t : L.states[static_cast<std::size_t>(ls.state)].transitions) {
        // Exit-time transitions are left to AdvanceLayer, which knows the interval the step
        // covers.
        if (t.hasExitTime) continue;
        if (ConditionsHold(t)) return take(t);
    }
    return false;
}

void Animator::FireEvent(std::string_view functionName) {
    // A module added to the object after the animator started must still hear its blow.
    if (gameObject()->components().size() != receiversGatheredFrom_) RefreshEventReceivers();
    for (std::size_t i = 0; i < receivers_.size(); ++i) {
        // Copied, and walked by index, because a callback may cause receivers_ to be rebuilt, for
        // example by enabling this animator again.
        const Receiver r = receivers_[i];
        if (!Object::IsAlive(r.owner)) continue;
        r.receiver->OnAnimationEvent(functionName);
    }
    animationEvent_.Invoke(functionName);
}

// Fires the state's events lying between t0 and t1. Returns false as soon as a receiver has moved
// the layer to another state or restarted it, because the remaining events belong to a play that
// has ended.
bool Animator::FireEvents(int layer, const AnimatorControllerState& s, double t0, double t1, bool fresh) {
    if (s.events.empty()) return true;
    const std::uint32_t gen = layers_[static_cast<std::size_t>(layer)].generation;
    const double len = s.length;
    // The start counts only for a freshly entered state. Otherwise an event at 0.5 would fire at
    // the end of the step 0 to 0.5 and again at the start of the step 0.5 to 1.
    const auto due = [&](double at) { return (fresh ? at >= t0 - kEps : at > t0 + kEps) && at <= t1 + kEps; };
    if (!s.loop) {
        for (const AnimationEventKey& e : s.events) {
            if (!due(e.time)) continue;
            FireEvent(e.functionName);
            if (layers_[static_cast<std::size_t>(layer)].generation != gen) return false;
        }
        return true;
    }
    // Looping: event e is due at every k * len + e.time inside the interval.
    const long long firstLoop = static_cast<long long>(std::floor((t0 - kEps) / len));
    // With len 1, an event at 0.25 and a step from 0.9 to 2.3, loops 0 to 2 are examined; 0.25 is
    // already past, while 1.25 and 2.25 fire.
    const long long lastLoop = std::min(static_cast<long long>(std::floor((t1 + kEps) / len)), firstLoop + kMaxLoopsPerStep);
    // At t0 = 0 the tolerance puts firstLoop at -1, but nothing was played before loop 0.
    for (long long k = std::max(0LL, firstLoop); k <= lastLoop; ++k) {
        for (const AnimationEventKey& e : s.events) {
            const double at = static_cast<double>(k) * len + e.time;
            if (!due(at)) continue;
            FireEvent(e.functionName);
            if (layers_[static_cast<std::size_t>(layer)].generation != gen) return false;
        }
    }
    return true;
}

void Animator::AdvanceLayer(int layer, double dt) {
    LayerState& ls = layers_[static_cast<std::size_t>(layer)];
    const AnimatorControllerLayer& L = controller_->layers[static_cast<std::size_t>(layer)];
    if (ls.state < 0) return;
    // Tried once per step and before time moves, so the step is then spent in the newly entered
    // state.
    TryConditionTransition(layer);

    double remaining = dt;
    // Each round plays up to the next exit and hands the rest of the step to the state entered
    // there: an exit 0.3 s into a 0.5 s step leaves 0.2 s. When the cap is reached, the time left
    // over is dropped.
    for (int changes = 0; changes <= kMaxStateChangesPerStep; ++changes) {
        const AnimatorControllerState& s = L.states[static_cast<std::size_t>(ls.state)];
        const double rate = StateRate(s);
        const double t0 = ls.time;
        // At rate zero the interval shrinks to a point, yet an exit already due can still be
        // taken.
        const double t1 = rate > 0.0 ? t0 + remaining * rate : t0;
        const double len = s.length;

        // The earliest exit-time transition that becomes due within this step.
        const AnimatorTransition* exit = nullptr;
        double exitAt = t1;
        for (const AnimatorTransition& t : s.transitions) {
            if (!t.hasExitTime || !ConditionsHold(t)) continue;
            const double mark = static_cast<double>(t.exitTime) * len;
            double at = mark;
            if (t0 > mark + kEps) {
                if (s.loop) {
                    // Past the first mark a looping state offers the exit once per loop, at the
                    // same fraction of the loop.
                    const double frac = mark - std::floor(mark / len) * len;
                    // With len 2 and exitTime 0.75 the mark is 1.5. At t0 = 3 the next offer is 2
                    // + 1.5 = 3.5; at t0 = 3.8 that has passed, so it becomes 5.5.
                    at = std::floor(t0 / len) * len + frac;
                    if (at < t0 - kEps) at += len;
                } else {
                    at = t0;  // already past it: its conditions just came true
                }
            }
            // Keeps the earliest exit; of two due at the same time, the one listed first stays.
            if (at <= exitAt + kEps && (exit == nullptr || at < exitAt)) {
                exit = &t;
                exitAt = std::min(at, t1);
            }
        }

        // The tolerance can place the exit just before t0; the maximum keeps the layer's time from
        // running backwards.
        const double tEnd = exit != nullptr ? std::max(exitAt, t0) : t1;
        const std::uint32_t gen = ls.generation;
        if (!FireEvents(layer, s, t0, tEnd, ls.fresh)) return;  // an event receiver changed the state
        if (ls.generation != gen) return;
        // For a looping state the time keeps growing past the length; FireEvents and the exit
        // marks count loops from it, and ApplyCurves wraps it for sampling.
        ls.time = tEnd;
        ls.fresh = false;
        if (exit == nullptr) return;

        // Converts state time back into step time: 0.4 s of the state at rate 2 uses up 0.2 s. At
        // rate zero nothing is used, which also avoids the division.
        remaining -= rate > 0.0 ? (tEnd - t0) / rate : 0.0;
        if (remaining < 0.0) remaining = 0.0;
        // Triggers are used up only after the events have fired: if a receiver changed the state,
        // this exit is not taken and its triggers stay set.
        ConsumeTriggers(*exit);
        const float destLength = L.states[static_cast<std::size_t>(exit->destinationIndex)].length;
        EnterState(layer, exit->destinationIndex, static_cast<double>(exit->offset) * destLength);
    }
}

// Builds the pose from the lowest layer upwards, each layer blending over the result of those
// below it. If the controller animates neither position nor rotation, the transform is left alone.
void Animator::ApplyCurves() {
    const bool pos = controller_->AnimatesPosition();
    const bool rot = controller_->AnimatesRotation();
    if (!pos && !rot) return;
    Vector3 position = defaultLocalPosition_;
    Vector3 euler = defaultLocalRotation_.eulerAngles();
    bool rotationWritten = false;
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        const LayerState& ls = layers_[li];
        if (ls.state < 0) continue;
        // Layer 0 counts fully whatever weight is stored for it, so the layers above have a
        // complete pose to blend onto.
        const float w = li == 0 ? 1.0f : ls.weight;
        if (w <= 0.0f) continue;
        const AnimatorControllerState& s = controller_->layers[li].states[static_cast<std::size_t>(ls.state)];
        double t = ls.time;
        if (s.loop) {
            // Wraps the growing time into one loop: 2.5 s in a state 1 s long samples at 0.5 s. A
            // state that does not loop holds its end instead.
            t = t - std::floor(t / s.length) * s.length;
        } else if (t > s.length) {
            t = s.length;
        }
        const float ct = static_cast<float>(t);
        if (!s.localPosition.empty()) position = Vector3::Lerp(position, s.localPosition.Evaluate(ct), w);
        if (!s.localEulerAngles.empty()) {
            const Vector3 target = s.localEulerAngles.Evaluate(ct);
            // At full weight the target replaces the lower layers' angles outright; below that
            // each axis is blended as an angle.
            euler = w >= 1.0f ? target
                              : Vector3{Mathf::LerpAngle(euler.x, target.x, w), Mathf::LerpAngle(euler.y, target.y, w),
                                        Mathf::LerpAngle(euler.z, target.z, w)};
            rotationWritten = true;
        }
    }
    Transform* t = transform();
    // Written even when no playing state has a position curve, so the object returns to its
    // default instead of keeping the last state's offset.
    if (pos) t->SetLocalPosition(position);
    // Without a rotation curve the stored quaternion is used directly, with no detour through
    // Euler angles.
    if (rot) t->SetLocalRotation(rotationWritten ? Quaternion::Euler(euler) : defaultLocalRotation_);
}

void Animator::Advance(float deltaTime) {
    if (!controller_ || layers_.empty()) return;
    // A negative step counts as zero. The layers still run then, so condition transitions and
    // events at a fresh state's start are handled even with time stopped.
    const double dt = deltaTime > 0.0f ? static_cast<double>(deltaTime) : 0.0;
    for (int li = 0; li < layerCount(); ++li) AdvanceLayer(li, dt);
    ApplyCurves();
}

}  // namespace Engine
