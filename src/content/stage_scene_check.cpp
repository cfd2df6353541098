/*
 * Pairs each map of the content pack with the stage count at the same index, lets
 * ValidateStageScenes compare these needs with the layouts under the directory, and appends its
 * faults to the caller's list.
 */
#include "content/stage_scene_check.h"

#include "content/scene_layout.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock::Content {

void CheckStageScenes(const ContentPack& pack, const std::filesystem::path& directory, std::vector<ContentError>& errors) {
    std::vector<StageSceneRequirement> maps;
    // Stopping at the shorter of the two lists keeps both index reads in range.
    for (std::size_t i = 0; i < pack.maps.size() && i < GlobalDataController::MaxStages.size(); ++i) {
        StageSceneRequirement need;
        need.mapName = pack.maps[i]->name;
        need.stagePositions = GlobalDataController::MaxStages[i];
        need.mapsFile = "maps.json";
        need.mapRecord = "maps[" + std::to_string(i) + "] \"" + pack.maps[i]->name + "\"";
        maps.push_back(std::move(need));
    }
    for (const SceneLayoutError& e : ValidateStageScenes(directory, maps)) {
        errors.push_back({e.file, e.object, e.field, e.message});
    }
}

}  // namespace VeldmarkStudio::Brannock::Content
