#pragma once
// The horde (development only): the first map's stage with the player stand-in and the monster
// spawn schedule, driven by keys, so the waves can be watched and tried before the stage flow
// exists. The live count, the round and the wave counter are on screen.
//
// Keys: Space starts the schedule, then brings its next batch at once; 1-9 spawn that ordinary
// monster, N a named monster (Tab picks which), K kills everything alive, R starts the next round
// once the field is clear. WASD / arrows / the left half of the screen walk the stand-in.
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/component.h"
#include "stage_assembly.h"
#include "wave_director.h"

namespace Engine {
class World;
namespace UI {
class Text;
}
}  // namespace Engine
namespace VeldmarkStudio::Brannock {
class MonsterList;
class MonsterRequester;
class MonsterSettings;
class PlayerStandIn;
namespace Content {
class ContentPack;
}
}  // namespace VeldmarkStudio::Brannock

namespace Brannock::App {

inline constexpr const char* kHordeSceneName = "Horde";
inline constexpr const char* kHordeStageName = "2.Brannock-Downtown";

// The keys, the schedule and the on-screen figures of the horde scene (one per scene).
class HordeDirector final : public WaveDirector {
public:
    VeldmarkStudio::Brannock::PlayerStandIn* player = nullptr;
    Engine::UI::Text* namedText = nullptr;
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // K: a fatal shotgun blow to every live monster.
    void KillAll();

protected:
    void Start() override;
    void Update() override;
    // The horde's monsters come on the first stage position.
    [[nodiscard]] int KeysStage() const override { return 0; }

private:
    void Refresh();
};

// Registers the "Horde" scene; false (with the reason in `error`) without the first map's layout
// or schedule. `pack` must outlive the world.
bool RegisterHordeScene(Engine::World& world, VeldmarkStudio::Brannock::Content::ContentPack& pack,
                        std::string* error = nullptr);

}  // namespace Brannock::App
