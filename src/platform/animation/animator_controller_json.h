#pragma once
// Reads animation controllers from JSON content:
// {
//   "name": "Zombie",
//   "parameters": [ {"name": "Speed", "type": "float", "default": 0}, {"name": "Attack", "type": "trigger"} ],
//   "layers": [ {
//     "name": "Base Layer", "weight": 1, "defaultState": "Idle",
//     "states": [
//       {"name": "Idle", "length": 1.0, "loop": true,
//        "transitions": [ {"to": "Attack", "conditions": [ {"parameter": "Attack", "mode": "if"} ]} ]},
//       {"name": "Attack", "length": 1.2, "speed": 1, "speedParameter": "MultiplyValueForAttack",
//        "events": [ {"time": 0.6, "function": "AttackEnd"} ],
//        "transitions": [ {"to": "Idle", "exitTime": 1.0} ],
//        "localPosition": [ {"time": 0, "value": [0, 0, 0]} ], "localEulerAngles": [ ... ]}
//     ],
//     "anyState": [ {"to": "Jump", "canTransitionToSelf": false, "conditions": [ ... ]} ]
//   } ]
// }
// Parameter types: "float", "int", "bool", "trigger". Condition modes: "if", "ifNot", "greater",
// "less", "equals", "notEqual" (with "threshold"). A transition with "exitTime" waits for it;
// "offset" is the normalised start time in the destination.
// Bad fields are reported (controller, place and field named, the bad text quoted), replaced by a
// safe default and logged as errors; the rest of the controller still loads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"

namespace Engine {

struct AnimatorControllerLoad {
    std::shared_ptr<const AnimatorController> controller;  // never null; empty when unreadable
    std::vector<std::string> errors;
    [[nodiscard]] bool ok() const { return errors.empty(); }
};

// Parses a controller; `sourceName` names it in messages (and is its name if the text has none).
[[nodiscard]] AnimatorControllerLoad ParseAnimatorController(std::string_view jsonText, std::string_view sourceName);
// Reads and parses a controller file.
[[nodiscard]] AnimatorControllerLoad LoadAnimatorControllerFile(const std::string& path);

}  // namespace Engine
