#pragma once
// The loader's scene-side check: every map has a stage scene layout with at least as many stage
// positions as the map's stage count (GlobalDataController::MaxStages).
#include <filesystem>
#include <vector>

#include "content/content_loader.h"

namespace VeldmarkStudio::Brannock::Content {

void CheckStageScenes(const ContentPack& pack, const std::filesystem::path& directory, std::vector<ContentError>& errors);

}  // namespace VeldmarkStudio::Brannock::Content
