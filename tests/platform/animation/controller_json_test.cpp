// Controllers from JSON content: the full shape, and bad fields reported with safe defaults.
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller_json.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"

using namespace Engine;

namespace {

// Checks that controller JSON is turned into an AnimatorController, and that bad input still
// leaves something usable. kZombie is the good document: one test compares the parsed fields with
// it, another plays the result in a World. The bad documents sit in a BadCase table, and a single
// parameterised test runs each one, looking for the expected text in both the returned errors and
// the log. The last tests cover what survives a dropped transition and a file that cannot be read.
// Throughout, a failed load still hands back a controller.
constexpr const char* kZombie = R"({
  "name": "Zombie",
  "parameters": [
    {"name": "Speed", "type": "float", "default": 0},
    {"name": "MultiplyValueForAttack", "type": "float", "default": 1},
    {"name": "Aimed", "type": "bool", "default": true},
    {"name": "Gun", "type": "int", "default": 2},
    {"name": "Attack", "type": "trigger"}
  ],
  "layers": [{
    "name": "Base Layer", "defaultState": "Idle",
    "states": [
      {"name": "Attack", "length": 1.2, "speedParameter": "MultiplyValueForAttack",
       "events": [{"time": 0.6, "function": "AttackEnd"}],
       "transitions": [{"to": "Idle", "exitTime": 1.0}]},
      {"name": "Idle", "length": 1.0, "loop": true,
       "transitions": [{"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}]}],
       "localPosition": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 1, 0]}]}
    ],
    "anyState": [{"to": "Idle", "canTransitionToSelf": false,
                  "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 5}]}]
  }, {
    "name": "Shoot", "weight": 0.5,
    "states": [{"name": "Idle", "loop": true}]
  }]
})";

TEST(AnimatorControllerJson, ReadsTheWholeShape) {
    const AnimatorControllerLoad load = ParseAnimatorController(kZombie, "zombie.json");
    // The message is only evaluated when the assertion fails, so front() is not called on the
    // empty error list of a good load.
    ASSERT_TRUE(load.ok()) << load.errors.front();
    const AnimatorController& c = *load.controller;
    EXPECT_EQ(c.name, "Zombie");
    ASSERT_EQ(c.parameters.size(), 5u);
    EXPECT_EQ(c.parameters[1].defaultFloat, 1.0f);
    EXPECT_TRUE(c.parameters[2].defaultBool);
    EXPECT_EQ(c.parameters[3].defaultInt, 2);
    EXPECT_EQ(c.parameters[4].type, AnimatorParameterType::Trigger);
    ASSERT_EQ(c.layers.size(), 2u);
    const AnimatorControllerLayer& base = c.layers[0];
    // Idle is listed second, so index 1 shows that defaultState was looked up by name; simply
    // taking the first state would give 0.
    EXPECT_EQ(base.defaultStateIndex, 1);
    const AnimatorControllerState& attack = base.states[0];
    EXPECT_EQ(attack.length, 1.2f);
    // The parameter name becomes an index into c.parameters: Speed is 0, MultiplyValueForAttack is
    // 1.
    EXPECT_EQ(attack.speedParameterIndex, 1);
    ASSERT_EQ(attack.events.size(), 1u);
    EXPECT_EQ(attack.events[0].functionName, "AttackEnd");
    ASSERT_EQ(attack.transitions.size(), 1u);
    // The JSON has no flag for this; giving "exitTime" is what turns it on.
    EXPECT_TRUE(attack.transitions[0].hasExitTime);
    // Attack points at Idle, which comes after it in the list, so destinations must be resolvable
    // to states listed later.
    EXPECT_EQ(attack.transitions[0].destinationIndex, 1);
    EXPECT_TRUE(base.states[1].loop);
    EXPECT_EQ(base.states[1].localPosition.keys().size(), 2u);
    ASSERT_EQ(base.anyStateTransitions.size(), 1u);
    EXPECT_FALSE(base.anyStateTransitions[0].canTransitionToSelf);
    EXPECT_EQ(base.anyStateTransitions[0].conditions[0].mode, AnimatorConditionMode::Greater);
    EXPECT_EQ(base.anyStateTransitions[0].conditions[0].threshold, 5.0f);
    EXPECT_EQ(c.layers[1].defaultWeight, 0.5f);
    // The two localPosition keys on Idle are the only animated curve in the document, hence
    // position but not rotation.
    EXPECT_TRUE(c.AnimatesPosition());
    EXPECT_FALSE(c.AnimatesRotation());
}

TEST(AnimatorControllerJson, LoadedControllerPlays) {
    World world;
    auto* o = world.CreateGameObject("M");
    auto* a = o->AddComponent<Animator>(ParseAnimatorController(kZombie, "zombie.json").controller);
    world.StepFrames(1);
    // The first frame settles in the default state. Speed starts at 0, below the threshold of 5,
    // so the any-state transition stays out of the way.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    a->SetTrigger("Attack");
    // One frame is enough because Idle's transition has a condition but no exit time. "Attack"
    // names both the trigger and the state.
    world.StepFrames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
}

// Holds bare pointers, so the text must outlive the test run: string literals do, and so does the
// namespace-level kDeepLayers.
struct BadCase {
    const char* json;
    const char* fragment;  // expected in the error: where, and the bad text
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
// It labels a case by its expected text instead of dumping the struct's bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.fragment; }

class AnimatorControllerJsonErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(AnimatorControllerJsonErrors, ReportsFieldAndBadTextAndKeepsTheRest) {
    // Must exist before the parse, or the messages logged during it would be missed.
    LogCapture log;
    const AnimatorControllerLoad load = ParseAnimatorController(GetParam().json, "bad.json");
    ASSERT_FALSE(load.ok());
    ASSERT_NE(load.controller, nullptr);
    bool found = false;
    // Searches the whole list, since the expected error need not be the first one.
    for (const auto& e : load.errors) found = found || e.find(GetParam().fragment) != std::string::npos;
    EXPECT_TRUE(found) << load.errors.front();
    EXPECT_TRUE(log.ContainsFragment(GetParam().fragment));
}

// Layers nested thousands of levels deep: refused before the text is parsed.
const std::string kDeepLayers = std::string(R"({"name":"Z","layers":[)") + std::string(3000, '[') + std::string(3000, ']') + "]}";

// Byte 148 in the last case follows from kDeepLayers: its 22-byte prefix opens levels 1 and 2, so
// the first extra bracket, at offset 22, is level 3 and the one at 22 + 126 = 148 would be level
// 129. Changing the prefix moves that number. Where the name is not read, the message names the
// file, 'bad.json', instead of 'Z'.
INSTANTIATE_TEST_SUITE_P(
    Fields, AnimatorControllerJsonErrors,
    ::testing::Values(
        BadCase{R"({"name":"Z","layers":[{"name":"B","states":[{"name":"A","length":"long"}]}]})",
                R"(AnimatorController 'Z' layers[0].states[0] 'A'.length: expected a positive number; using 1 (got "long"))"},
        BadCase{R"({"name":"Z","layers":[{"name":"B","states":[{"name":"A","length":-2}]}]})", "'A'.length"},
        BadCase{R"({"name":"Z","parameters":[{"name":"P","type":"colour"}]})", R"(parameters[0].type: expected float, int, bool or trigger; using float (got "colour"))"},
        BadCase{R"({"name":"Z","layers":[{"name":"B","states":[{"name":"A","transitions":[{"to":"Nowhere"}]}]}]})",
                R"(layer 'B' state 'A' transitions[0].to: no state named "Nowhere"; transition dropped)"},
        BadCase{R"({"name":"Z","layers":[{"name":"B","states":[{"name":"A","transitions":[{"to":"A","conditions":[{"parameter":"Ghost"}]}]}]}]})",
                R"(conditions[0].parameter: no parameter named "Ghost")"},
        BadCase{R"({"name":"Z","parameters":[{"name":"F","type":"float"}],"layers":[{"name":"B","states":[{"name":"A","transitions":[{"to":"A","conditions":[{"parameter":"F","mode":"if"}]}]}]}]})",
                R"(conditions[0].mode: does not fit parameter "F")"},
        BadCase{R"({"name":"Z","layers":[{"name":"B","defaultState":"Sleep","states":[{"name":"A"}]}]})",
                R"(defaultState: no state named "Sleep"; using the first state)"},
        BadCase{R"({"name":"Z","layers":[{"name":"B","states":[{"name":"A","events":[{"time":3,"function":"Late"}]}]}]})",
                R"(lies outside the clip; clamped)"},
        BadCase{R"({"name":"Z","layers":[{"name":"B","states":[{"name":"A","localPosition":[{"time":0,"value":[1,2]}]}]}]})",
                R"(localPosition[0].value: expected [x, y, z]; key dropped (got [1,2]))"},
        BadCase{R"(not json at all)", R"(AnimatorController 'bad.json': not a JSON object; loaded empty (text: "not json at all"))"},
        BadCase{R"({"name":"Z","layers":[{"name":"B","states":[{"name":"A","speed":1e300}]}]})",
                R"('A'.speed: expected a number from -1e6 to 1e6; using 1 (got 1e+300))"},
        BadCase{kDeepLayers.c_str(),
                R"(AnimatorController 'bad.json' layers[0][0][0][0][0]...: nested deeper than 128 levels (byte 148); the file is not read; loaded empty)"}));

TEST(AnimatorControllerJson, DroppedTransitionLeavesTheOthers) {
    LogCapture log;
    const auto load = ParseAnimatorController(
        R"({"name":"Z","parameters":[{"name":"T","type":"trigger"}],"layers":[{"name":"B","states":[
            {"name":"A","transitions":[{"to":"Nowhere"},{"to":"C","conditions":[{"parameter":"T"}]}]},{"name":"C"}]}]})",
        "z");
    // The transition to Nowhere goes and the one to C moves up into slot 0.
    ASSERT_EQ(load.controller->layers[0].states[0].transitions.size(), 1u);
    // C is the second state, so its index is 1.
    EXPECT_EQ(load.controller->layers[0].states[0].transitions[0].destinationIndex, 1);
}

TEST(AnimatorControllerJson, MissingFileLoadsEmpty) {
    LogCapture log;
    const auto load = LoadAnimatorControllerFile("/nonexistent/controller.json");
    EXPECT_FALSE(load.ok());
    // The controller is dereferenced although the load failed: callers get an empty one, not null.
    EXPECT_TRUE(load.controller->layers.empty());
}

}  // namespace
