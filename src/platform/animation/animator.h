#pragma once
// Plays an animation controller on its object: named parameters, triggers, layers and states.
// The AnimationSystem advances every enabled animator once per frame, after the frame's Updates
// and routines, so parameters, triggers and Play calls made during a frame take effect in that
// frame's animation step. In each step, per layer:
//   1. at most one transition whose conditions hold (any-state transitions first, then the current
//      state's transitions without an exit time) is taken; the triggers it tested are consumed;
//   2. the current state's clock advances by the step × animator speed × state speed × its speed
//      parameter; transitions with an exit time are taken at the exact moment they become due and
//      the rest of the step runs in the new state;
//   3. every event whose clip time the clock passed fires once, in time order, even when one step
//      passes several. A state entered in a step counts that whole step, so an event at clip time t
//      of a state with total speed m fires in the first step that brings the time since the state
//      began to t / m or more. Looping states fire their events again on every loop; a state that is
//      entered again (transition or Play) starts over.
// Events go to the IAnimationEventReceiver components of the object (gathered when the animator is
// enabled, when it starts, and again when the object's components have changed since) and to
// animationEvent listeners.
// States with curves write the transform's local position / Euler angles; with any such curve in
// the controller, states without it write the pose the object had when the animator was enabled.
// Disabling and re-enabling an animator rebinds it: default states, default parameter values.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_event_receiver.h"
#include "platform/animation/animator_controller.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace Engine {

struct AnimatorStateInfo {
    std::string_view name;     // empty when the layer has no state
    int stateIndex = -1;
    float normalizedTime = 0;  // time / length; keeps growing past 1 (loops count up)
    float length = 0;          // clip length in seconds
    float speed = 0;           // state speed × speed parameter
    bool loop = false;
    [[nodiscard]] bool IsName(std::string_view n) const { return name == n; }
};

enum class AnimatorUpdateMode : std::uint8_t { Normal, UnscaledTime };

class Animator final : public Component {
public:
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    Animator(const Animator& other);
    ~Animator() override;

    // Sets the controller and binds to it (default states and parameters).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    [[nodiscard]] const AnimatorController* controller() const { return controller_.get(); }
    [[nodiscard]] bool hasController() const { return controller_ != nullptr; }

    // Parameters by name. Unknown names, or a name of another type, do nothing (reads give 0/false).
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    // A trigger stays set until a transition consumes it or ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    [[nodiscard]] int GetInteger(std::string_view name) const;
    [[nodiscard]] bool GetBool(std::string_view name) const;
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const;
    // Parameters by index (controller order), for code that sets a value every frame.
    [[nodiscard]] int GetParameterIndex(std::string_view name) const;
    void SetFloat(int parameterIndex, float value);
    void SetBool(int parameterIndex, bool value);
    void SetTrigger(int parameterIndex);
    // Eases a float toward `value` like a critically damped spring settling in about `dampTime`
    // seconds; call it every frame with that frame's step. A dampTime of 0 sets it at once.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(int parameterIndex, float value, float dampTime, float deltaTime);

    // Layers.
    [[nodiscard]] int layerCount() const { return static_cast<int>(layers_.size()); }
    // Index of the layer with this name, or -1.
    [[nodiscard]] int GetLayerIndex(std::string_view layerName) const;
    [[nodiscard]] std::string_view GetLayerName(int layer) const;
    [[nodiscard]] float GetLayerWeight(int layer) const;
    // Weights are clamped to 0..1; the base layer (0) always counts fully for curves.
    void SetLayerWeight(int layer, float weight);

    // Plays a state from a normalised time (0 = its start). Layer -1 plays it on every layer that
    // has a state of that name. With kKeepTime a state that is already playing carries on and any
    // other state starts from 0. Unknown states log a warning and change nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    [[nodiscard]] bool HasState(int layer, std::string_view stateName) const;

    // Playback speed of the whole animator (1 = normal).
    [[nodiscard]] float speed() const { return speed_; }
    void SetSpeed(float value) { speed_ = value; }
    [[nodiscard]] AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    // When true, disabling keeps states and parameters for the next enable.
    bool keepAnimatorStateOnDisable = false;

    // Back to the default states and default parameter values.
    void Rebind();
    // Gathers the object's IAnimationEventReceiver components again.
    void RefreshEventReceivers();
    // Raised for every event fired, after the receivers.
    [[nodiscard]] Event<std::string_view>& animationEvent() { return animationEvent_; }

    // Advances by `deltaTime` seconds (the system calls this; tests may drive it directly).
    void Advance(float deltaTime);

    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    struct ParameterValue {
        float f = 0.0f;
        float dampVelocity = 0.0f;  // of the damped SetFloat, per second
        int i = 0;
        bool b = false;  // bools and triggers
    };
    struct LayerState {
        int state = -1;
        double time = 0.0;  // clip seconds since the state began (not wrapped)
        float weight = 1.0f;
        bool fresh = true;  // entered and not yet advanced: an event at the start time is still due
        std::uint32_t generation = 0;  // bumped on every state change
    };
    struct Receiver {
        IAnimationEventReceiver* receiver;
        ObjectId owner;
    };

    void Bind();
    void EnterState(int layer, int state, double time);
    void AdvanceLayer(int layer, double dt);
    bool TryConditionTransition(int layer);
    [[nodiscard]] bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    [[nodiscard]] double StateRate(const AnimatorControllerState& s) const;
    // Fires the events of `s` in the clock interval (t0, t1] ([t0, t1] when `fresh`); false when a
    // receiver changed this layer's state meanwhile.
    bool FireEvents(int layer, const AnimatorControllerState& s, double t0, double t1, bool fresh);
    void FireEvent(std::string_view functionName);
    void ApplyCurves();
    [[nodiscard]] int ParameterOf(std::string_view name, AnimatorParameterType type) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<ParameterValue> parameters_;
    std::vector<LayerState> layers_;
    std::vector<Receiver> receivers_;
    std::size_t receiversGatheredFrom_ = 0;  // the object's component count when gathered
    Event<std::string_view> animationEvent_;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    Vector3 defaultLocalPosition_{};
    Quaternion defaultLocalRotation_{};
    bool registered_ = false;
    bool bound_ = false;  // bound since it was last disabled
};

}  // namespace Engine
