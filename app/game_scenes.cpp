#include "game_scenes.h"

#include "platform/runtime/engine.h"
#include "state/global_data_controller.h"

namespace Brannock::App {

using VeldmarkStudio::Brannock::GlobalDataController;

namespace {

// The long-lived components are placed ahead of everything else, so every later component
// finds them in Awake.
void BuildTitleScene() {
    Engine::GameObject::Create("GlobalDataController")->AddComponent<GlobalDataController>();
}

}  // namespace

void RegisterGameScenes(Engine::World& world) { world.RegisterScene(kTitleSceneName, BuildTitleScene); }

}  // namespace Brannock::App
