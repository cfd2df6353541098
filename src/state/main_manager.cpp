/*
 * Sets the frame rate in Awake and leaves the first stage to Start; without a StageManager
 * instance no stage begins.
 */
#include "state/main_manager.h"

#include "platform/runtime/time.h"
#include "state/stage_manager.h"

namespace VeldmarkStudio::Brannock {

void MainManager::Awake() { Engine::Time::SetTargetFrameRate(kTargetFrameRate); }

void MainManager::Start() {
    if (StageManager* stage = StageManager::Instance) stage->FirstStage();
}

}  // namespace VeldmarkStudio::Brannock
