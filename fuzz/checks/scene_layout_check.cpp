/*
 * Parses the text as a stage scene layout, validates it, builds it in a fresh world and asks for
 * monster paths on its navigation mesh. Faults from parsing and validation are collected in the
 * report and do not stop the build; only a layout without a name ends the run early. A violation
 * is a fault without a file or message, so the building and path steps serve to show that such a
 * layout can be run through.
 */
#include "checks/scene_layout_check.h"

#include <array>

#include "content/scene_builder.h"
#include "content/scene_layout.h"
#include "platform/navigation/navigation.h"
#include "platform/runtime/screen.h"
#include "platform/runtime/world.h"
#include "state/global_data_controller.h"

namespace Brannock::Fuzz {

namespace {

namespace Content = VeldmarkStudio::Brannock::Content;

// Only a label for the parser's faults; the text comes from the caller and no such file is opened
// here.
constexpr const char* kFile = "scenes/fuzz.json";

void Note(SceneLayoutReport& report, std::string what) {
    if (report.violation.empty()) report.violation = std::move(what);
}

// Called for the parser's faults and again for the validator's, so the report lists them in that
// order.
void CheckErrors(const std::vector<Content::SceneLayoutError>& errors, SceneLayoutReport& report) {
    for (const Content::SceneLayoutError& e : errors) {
        report.errors.push_back(e.ToString());
        if (e.file.empty() || e.message.empty()) Note(report, "a fault without its file or message: \"" + e.ToString() + "\"");
    }
}

}  // namespace

SceneLayoutReport CheckSceneLayoutText(std::string_view text) {
    SceneLayoutReport report;
    Content::SceneLayoutResult read = Content::ParseSceneLayout(text, kFile);
    report.accepted = read.ok();
    CheckErrors(read.errors, report);
    const Content::SceneLayout& layout = read.layout;
    // The loader keeps (and the game registers) every layout that has a name, faults or not.
    if (layout.name.empty()) return report;

    Content::SceneLayoutSet set;
    set.layouts.push_back(layout);
    // Asks for the layout under its own name, so the set always holds the scene that is required.
    const std::array<Content::StageSceneRequirement, 1> needs{
        Content::StageSceneRequirement{layout.name, VeldmarkStudio::Brannock::GlobalDataController::MaxStages[0], "maps.json", ""}};
    CheckErrors(Content::ValidateStageScenes(set, needs), report);

    Engine::Screen::SetSize(1280, 720);
    Engine::World world;
    // The stage's monsters walk on a mesh baked from the scenery when the scene loads.
    Engine::NavigationWorld& navigation = Engine::NavigationWorld::For(world);
    // The scene function holds the layout by reference. That works because the parse result is
    // declared before the world and so outlives it.
    const int index = world.RegisterScene(layout.name, [&layout] { (void)Content::BuildStageScene(layout); });
    world.LoadSceneNow(index);
    world.StepFrames(2);
    report.built = true;
    report.navigable = navigation.hasMesh();
    // Monsters come from the spawn points to the player's spot at each stage position.
    for (const Content::StagePositionLayout& stage : layout.stagePositions) {
        // Targets and spawn points are relative to their stage position: a stage at x = 10 with
        // the player target at x = 2 puts the player at x = 12.
        const Engine::Vector3 player = stage.position + stage.targets.player;
        for (const Content::SpawnPointLayout& spawn : stage.spawnPoints) {
            Engine::Vector3 onMesh;
            // A path is asked for only when a point on the mesh was found, as onMesh is no usable
            // start otherwise. Neither a spawn point off the mesh nor the path's length counts as
            // a violation.
            if (navigation.SamplePosition(stage.position + spawn.position, onMesh, 4.0f)) {
                (void)navigation.PathLength(onMesh, player);
            }
        }
    }
    return report;
}

}  // namespace Brannock::Fuzz
