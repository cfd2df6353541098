#pragma once
// Animation controllers as content: parameters, layers of states, transitions between states on
// parameter conditions, triggers and exit times, and events at clip times. A controller is built
// once (from JSON content or with AnimatorControllerBuilder), resolved, and then shared read-only
// by every Animator that plays it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_curve.h"

namespace Engine {

enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode : std::uint8_t {
    If,        // bool true or trigger set
    IfNot,     // bool false
    Greater,   // float or int above the threshold
    Less,      // float or int below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int different from the threshold
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    int parameterIndex = -1;  // filled by Resolve
};

struct AnimatorTransition {
    std::string destination;  // a state of the same layer
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition waits until the source state's normalised time reaches
    // exitTime (each loop of a looping state), and then also needs its conditions.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Normalised time at which the destination starts.
    float offset = 0.0f;
    // Any-state transitions only: whether it may restart the state that is already playing.
    bool canTransitionToSelf = true;
    int destinationIndex = -1;  // filled by Resolve
};

// Calls `functionName` on the animated object's event receivers when the clip reaches `time`
// (seconds of clip time).
struct AnimationEventKey {
    float time = 0.0f;
    std::string functionName;
};

struct AnimatorControllerState {
    std::string name;
    float length = 1.0f;         // clip length in seconds of clip time
    float speed = 1.0f;          // speed multiplier
    std::string speedParameter;  // optional float parameter multiplying the speed
    bool loop = false;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimationEventKey> events;  // sorted by time by Resolve
    // Optional curves written to the animator's own transform (local position, local Euler angles).
    Vector3Curve localPosition;
    Vector3Curve localEulerAngles;
    int speedParameterIndex = -1;  // filled by Resolve
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorControllerState> states;
    std::vector<AnimatorTransition> anyStateTransitions;  // tried before the current state's own
    int defaultStateIndex = 0;  // filled by Resolve
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    // Fills the index fields from the names and sorts events. References that name nothing are
    // reported (controller, layer, state and field named) and dropped, so the rest still plays.
    // Returns true when there was nothing to report.
    bool Resolve(std::vector<std::string>& errors);

    [[nodiscard]] int FindParameter(std::string_view parameterName) const;
    [[nodiscard]] int FindLayer(std::string_view layerName) const;
    [[nodiscard]] int FindState(int layer, std::string_view stateName) const;
    // Whether any state animates the transform (then the animator writes it every update).
    [[nodiscard]] bool AnimatesPosition() const { return animatesPosition_; }
    [[nodiscard]] bool AnimatesRotation() const { return animatesRotation_; }

private:
    bool animatesPosition_ = false;
    bool animatesRotation_ = false;
};

// Builds a controller in code:
//   AnimatorControllerBuilder b("Zombie");
//   b.Float("Speed").Float("MultiplyValueForAttack", 1).Trigger("Attack");
//   b.Layer("Base Layer");
//   b.State("Idle", 1.0f).Loop().Transition("Attack").When("Attack");
//   b.State("Attack", 1.2f).SpeedParameter("MultiplyValueForAttack").Event(0.6f, "AttackEnd")
//    .Transition("Idle").ExitTime(1.0f);
//   std::shared_ptr<const AnimatorController> c = b.Build();
// State settings apply to the state added last; When/ExitTime/Offset to the transition added last.
class AnimatorControllerBuilder {
public:
    explicit AnimatorControllerBuilder(std::string name);

    AnimatorControllerBuilder& Float(std::string name, float defaultValue = 0.0f);
    AnimatorControllerBuilder& Int(std::string name, int defaultValue = 0);
    AnimatorControllerBuilder& Bool(std::string name, bool defaultValue = false);
    AnimatorControllerBuilder& Trigger(std::string name);

    AnimatorControllerBuilder& Layer(std::string name, float defaultWeight = 1.0f);
    AnimatorControllerBuilder& State(std::string name, float length = 1.0f);
    AnimatorControllerBuilder& Loop(bool loop = true);
    AnimatorControllerBuilder& Speed(float multiplier);
    AnimatorControllerBuilder& SpeedParameter(std::string floatParameter);
    AnimatorControllerBuilder& Event(float clipTime, std::string functionName);
    AnimatorControllerBuilder& PositionKey(float clipTime, Vector3 localPosition);
    AnimatorControllerBuilder& RotationKey(float clipTime, Vector3 localEulerDegrees);
    // Makes the state added last the layer's default state.
    AnimatorControllerBuilder& Default();

    // A transition from the state added last.
    AnimatorControllerBuilder& Transition(std::string destination);
    // A transition from any state of the current layer.
    AnimatorControllerBuilder& AnyStateTransition(std::string destination, bool canTransitionToSelf = true);
    AnimatorControllerBuilder& When(std::string parameter, AnimatorConditionMode mode = AnimatorConditionMode::If,
                                    float threshold = 0.0f);
    AnimatorControllerBuilder& ExitTime(float normalizedTime);
    AnimatorControllerBuilder& Offset(float normalizedTime);

    // Resolves and returns the controller; problems are logged as errors.
    [[nodiscard]] std::shared_ptr<const AnimatorController> Build();

private:
    AnimatorControllerLayer& CurrentLayer();
    AnimatorControllerState& CurrentState();
    AnimatorTransition& CurrentTransition();

    AnimatorController controller_;
    // The transition added last: in the current state's list or in the layer's any-state list.
    enum class TransitionSlot : std::uint8_t { None, State, AnyState };
    TransitionSlot transitionSlot_ = TransitionSlot::None;
};

}  // namespace Engine
