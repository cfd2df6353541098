#pragma once
// What the stage scene fuzzer checks for one input: the text is read as a stage scene layout, a
// layout the loader would keep (it has a name) is checked as a map's scene and built into a world
// of its own the way a stage scene is loaded (the navigation mesh baked from it), a few frames
// run, and paths are asked from the spawn points to the player. Every fault must name its file and
// say what is wrong; nothing may crash or hang.
#include <string>
#include <string_view>
#include <vector>

namespace Brannock::Fuzz {

struct SceneLayoutReport {
    bool accepted = false;  // no fault in the layout
    bool built = false;
    bool navigable = false;  // a navigation mesh was baked from the built scene
    std::vector<std::string> errors;
    std::string violation;  // the first broken property, empty when all hold
};

[[nodiscard]] SceneLayoutReport CheckSceneLayoutText(std::string_view text);

}  // namespace Brannock::Fuzz
