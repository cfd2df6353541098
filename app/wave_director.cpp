/*
 * Holds the shared parts of a wave scene's director and registers such scenes with the world. A
 * director first takes its monster side, which fills the pointers that the listener and the round
 * line use. Registration checks the content at once but builds nothing until the scene is made.
 */
#include "wave_director.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "content/content_pack.h"
#include "content/scene_layout.h"
#include "monsters/entity/monster_list.h"
#include "platform/runtime/engine.h"
#include "platform/ui/text.h"
#include "state/map_setting.h"

namespace Brannock::App {

void WaveDirector::TakeSide(MonsterSide built) {
    // Moved first: the fields below must be read from `side`, as `built` no longer holds the
    // contents.
    side = std::move(built);
    schedule = side.schedule;
    requester = side.requester;
    list = side.list;
    ordinary = side.ordinary;
    named = side.named;
}

void WaveDirector::ShowWave(int dead, int total, int wave) {
    dead_ = dead;
    total_ = total;
    wave_ = wave;
}

// Needs `list`, so TakeSide has to come first.
void WaveDirector::ListenForFieldEmpty() { list->ListEmptyEvent.AddListener(this, &WaveDirector::OnFieldEmpty); }

void WaveDirector::ShowRound() const {
    char line[160];
    if (keys_.Started()) {
        // Rounds and levels count from zero inside, so round 0 at level 2 reads "Round 1" and
        // "level 3"; the wave is printed as reported.
        std::snprintf(line, sizeof line, "Round %d   wave %d   level %d", schedule->currentRound + 1, wave_,
                      schedule->LevelOfRound(schedule->currentRound) + 1);
    } else {
        std::snprintf(line, sizeof line, "Round -   press Space to start");
    }
    roundText->SetText(line);
}

bool RegisterWaveScene(Engine::World& world, VeldmarkStudio::Brannock::Content::ContentPack& pack, const char* sceneName,
                       const char* stageName, const char* who, WaveSceneBuilder build, std::string* error) {
    namespace Content = VeldmarkStudio::Brannock::Content;
    Content::SceneLayoutSet layouts = Content::LoadSceneLayouts(pack.directory);
    const Content::SceneLayout* layout = layouts.Find(stageName);
    // Only the pack's first map is checked, whichever stage is named.
    const VeldmarkStudio::Brannock::Map::Setting* first = pack.maps.empty() ? nullptr : pack.maps.front().get();
    if (layout == nullptr || first == nullptr || first->StageSetting().empty()) {
        if (error != nullptr) *error = std::string(who) + " needs the stage layout and schedule of \"" + stageName + "\"";
        return false;
    }
    // `layouts` ends with this call, so the scene's builder shares ownership of a copy.
    auto kept = std::make_shared<const Content::SceneLayout>(*layout);
    Content::ContentPack* const content = &pack;
    world.RegisterScene(sceneName, [kept, content, build] { build(*kept, *content); });
    return true;
}

}  // namespace Brannock::App
