/*
 * Gives the world one named builder per scene and can list the same names without building
 * anything. Registering the title scene stores a closure; its objects, starting with the
 * long-lived components, are made when that closure runs. The lobby, the stages and the
 * development scenes are handed on to their own registration functions. Faults from all steps end
 * up in one list, so one broken layout does not hide the next, and the caller decides what to do
 * with them.
 */
#include "game_scenes.h"

#include "cards/damage_calculator.h"
#include "content/content_pack.h"
#include "fight_scene.h"
#include "horde_scene.h"
#include "lobby_scene.h"
#include "content/scene_builder.h"
#include "economy/music/my_audio_all_event.h"
#include "economy/music/song_manager.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_test_scene.h"
#include "player/handheld_controller.h"
#include "player_range_scene.h"
#include "sandbox_scene.h"
#include "services_config.h"
#include "stage_scene.h"
#include "state/title_controller.h"
#include "title_services.h"
#include "platform/runtime/application.h"
#include "platform/runtime/engine.h"
#include "state/global_data_controller.h"

namespace Brannock::App {

using VeldmarkStudio::Brannock::DamageCalculator;
using VeldmarkStudio::Brannock::GlobalDataController;
namespace Content = VeldmarkStudio::Brannock::Content;

namespace {

// The long-lived components are placed ahead of everything else, so every later component
// finds them in Awake.
void BuildTitleScene(const std::filesystem::path& layout, const ServicesConfig& services) {
    Engine::GameObject::Create("GlobalDataController")->AddComponent<GlobalDataController>();
    Engine::GameObject::Create("DamageCalculator")->AddComponent<DamageCalculator>();
    Engine::GameObject::Create("HandheldController")->AddComponent<VeldmarkStudio::Common::HandheldController>();
    Engine::GameObject* audio = Engine::GameObject::Create("AudioManager");
    audio->AddComponent<VeldmarkStudio::Brannock::MyAudioAllEvent>();
    audio->AddComponent<VeldmarkStudio::Brannock::SongManager>();

    // The built-in sprites are registered before the layout is built, so images that name one can
    // find it.
    Engine::UI::RegisterBuiltInSprites(Engine::UI::SpriteRegistry::Install(Engine::World::Current()));
    // Faults are logged by the reader (and --check-content reports them); the screen shows what could be built.
    (void)Engine::UI::BuildUiLayoutFile(layout);
    auto* title = Engine::GameObject::Create("TitleController")->AddComponent<VeldmarkStudio::Brannock::TitleController>();
    // The version label comes from the layout, so the lookup has to follow the build. A layout
    // without it leaves title->Version as it was.
    if (Engine::GameObject* version = Engine::GameObject::Find("Version")) title->Version = version->GetComponent<Engine::UI::Text>();
    title->LoadIndicator = Engine::GameObject::Find(kLoadIndicatorObject);
    AddSceneController();
    AddStartUpServices(services.advertising.appKey);
}

}  // namespace

std::vector<std::string> RegisterGameScenes(Engine::World& world, Content::ContentPack& pack) {
    std::vector<std::string> faults;
    const ServicesConfig services = LoadServicesConfig(pack.directory, faults);
    // Path and services are captured by value because the closure outlives this call and its
    // locals.
    world.RegisterScene(kTitleSceneName, [layout = std::filesystem::path(pack.directory) / kTitleLayoutFile, services] {
        BuildTitleScene(layout, services);
    });

    RegisterLobbyScenes(world, pack, faults);
    // The returned list is a temporary that lives until the loop ends, so its strings can be moved
    // out.
    for (std::string& fault : RegisterStagePlayScenes(world, pack)) faults.push_back(std::move(fault));

    // Development scenes, to look at the widgets, to walk a stage by hand and to watch the horde.
    Engine::UI::RegisterUiTestScene(world, pack.directory);
    // Each registration gets its own error string, and a failure adds one fault without stopping
    // those that follow.
    if (std::string error; !RegisterSandboxScene(world, pack.directory, &error)) faults.push_back(error);
    if (std::string error; !RegisterPlayerRangeScene(world, pack, &error)) faults.push_back(error);
    if (std::string error; !RegisterHordeScene(world, pack, &error)) faults.push_back(error);
    if (std::string error; !RegisterFightScene(world, pack, &error)) faults.push_back(error);
    return faults;
}

std::vector<std::string> GameSceneNames(const Content::ContentPack& pack) {
    // Three fixed names, one per map, then the development names: a pack with 4 maps gives 3 + 4 +
    // 5 = 12.
    std::vector<std::string> names{kTitleSceneName, kLoadingSceneName, kLobbySceneName};
    for (const auto& map : pack.maps) names.push_back(map->name);
    for (std::string& name : DevelopmentSceneNames()) names.push_back(std::move(name));
    return names;
}

std::vector<std::string> DevelopmentSceneNames() {
    return {Engine::UI::kUiTestSceneName, kSandboxSceneName, kPlayerRangeSceneName, kHordeSceneName, kFightSceneName};
}

}  // namespace Brannock::App
