#include "horde_scene.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "content/content_pack.h"
#include "content/scene_builder.h"
#include "content/scene_layout.h"
#include "monsters/damage_interfaces.h"
#include "monsters/entity/monster.h"
#include "monsters/entity/monster_factory.h"
#include "monsters/entity/monster_list.h"
#include "monsters/entity/monster_templates.h"
#include "monsters/entity/player_stand_in.h"
#include "monsters/health/combat_installer.h"
#include "monsters/health/health_bar.h"
#include "monsters/named/anger_gauge.h"
#include "monsters/named/combat_hud.h"
#include "monsters/monster_settings.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/ui_builder.h"
#include "pooling/pool_manager.h"
#include "stage_assembly.h"
#include "state/monster_spawn_schedule_manager.h"

namespace Brannock::App {
namespace {

namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;
using Engine::Color;
using Engine::Vector3;
using Engine::UI::RectSpec;

constexpr Vector3 kCameraOffset{0.0f, 10.5f, -8.5f};
constexpr float kWalkSpeed = 6.0f;

// Walks the stand-in with the "Move" stick (WASD, arrows, the left half of the screen) and keeps
// the camera above and behind it, high enough to see a wave coming.
class HordeWalker final : public Engine::Component {
public:
    Engine::Transform* cameraTransform = nullptr;
    Engine::Joystick* stick = nullptr;
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Update() override {
        const Engine::Vector2 axes = stick != nullptr ? stick->axes() : Engine::Vector2{};
        const Vector3 move = Vector3{axes.x, 0.0f, axes.y} * (kWalkSpeed * Engine::Time::deltaTime());
        // The limit is on the squared length, so steps shorter than 0.00001 are dropped. It also
        // keeps a zero vector away from normalized() and LookRotation, which need a direction.
        if (move.sqrMagnitude() < 1e-10f) return;
        Engine::Transform* t = transform();
        const Vector3 next = t->position() + move;
        constexpr Engine::LayerMask solid = (1u << Engine::Layers::Props) | (1u << Engine::Layers::Barrier);
        // One slot is enough, because only the question whether anything was hit matters.
        Engine::Collider* hit[1] = {};
        // The sphere is tested at the destination, not along the way. It reaches from 0.45 to 1.35
        // above the position, so lower props do not stop the walk, and triggers are ignored.
        if (Engine::Physics::OverlapSphereNonAlloc(next + Vector3{0.0f, 0.9f, 0.0f}, 0.45f, hit, solid,
                                                   Engine::QueryTriggerInteraction::Ignore) == 0) {
            t->SetPosition(next);
        }
        t->SetRotation(Engine::Quaternion::LookRotation(move.normalized()));
    }
    // Runs after the frame's Update calls, so the camera follows the position just reached and
    // does not lag a frame behind.
    void LateUpdate() override {
        if (cameraTransform == nullptr) return;
        const Vector3 at = transform()->position();
        cameraTransform->SetPosition(at + kCameraOffset);
        cameraTransform->LookAt(at + Vector3{0.0f, 0.5f, 3.5f});
    }
};

// Refresh writes through the text pointers set here without testing them, so this has to run
// before the director's first Update.
void MakeHud(HordeDirector& director) {
    Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas("Horde Canvas", 10);
    DevPanel panel(canvas->transform(), "HORDE", 560, 196, 30);
    director.roundText = panel.Line("Round", "round", 24, Color::white());
    director.liveText = panel.Line("Live", "alive", 24, Color::white());
    director.namedText = panel.Line("Named", "named", 22, Color{1.0f, 0.72f, 0.65f, 1.0f});
    director.playerText = panel.Line("Stand-in", "stand-in", 22, Color{0.7f, 0.85f, 1.0f, 1.0f});
    director.noticeText = Engine::UI::CreateText(canvas->transform(), "Notice", RectSpec::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 150}, {900, 60}),
                                                 "", 34, Color{1.0f, 0.9f, 0.4f, 1.0f});
    panel.Hint("Space: start / next batch   1-9: a monster   N: named (Tab picks)   K: kill all   R: next round   WASD: walk", 21, 1220, 48);
}

// The boss bar and the air-strike gauge. Until the stage's air strike exists, the gauge's button
// hits every live monster with an air-strike blow of 150, so strikes from below can be watched.
void MakeCombatHud(B::MonsterList& list) {
    Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas("Combat Canvas", 11);
    B::BuildNamedMonsterBar(canvas->transform());
    B::BuildAngerGauge(canvas->transform());
    // The hook outlives the scene: it holds the list weakly.
    B::AirStrikeHooks::Current().CallAirStrike = [monsters = Engine::Ref<B::MonsterList>(&list)] {
        if (monsters.get() == nullptr) return;
        // Copied because a deadly blow takes its monster out of Items while the loop is running.
        const std::vector<Engine::Transform*> live = monsters->Items;
        for (Engine::Transform* t : live) {
            if (auto* health = t->gameObject()->GetComponent<B::HealthBar>()) {
                health->GetDamagedEvent().Invoke(150, t->position(), "default", B::ProjectileSettings::GunType::Global_0);
            }
        }
    };
}

void BuildHorde(const Content::SceneLayout& layout, Content::ContentPack& pack) {
    Engine::World& world = Engine::World::Current();
    InstallUiBasics(world);
    Content::BuiltStageScene built = Content::BuildStageScene(layout);
    Vector3 start{};
    if (!built.targets.empty() && built.targets.front().player != nullptr) start = built.targets.front().player->position();
    start.y = 0.0f;

    B::PlayerStandIn* player = B::PlayerStandIn::Create(start);
    auto* walker = player->gameObject()->AddComponent<HordeWalker>();
    if (built.mainCamera != nullptr) {
        // The brain is switched off so that HordeWalker alone places the camera.
        if (auto* brain = built.mainCamera->GetComponent<Engine::CameraBrain>()) brain->SetEnabled(false);
        walker->cameraTransform = built.mainCamera->transform();
        walker->cameraTransform->SetPosition(start + kCameraOffset);
        walker->cameraTransform->LookAt(start + Vector3{0.0f, 0.5f, 3.5f});
    }
    Engine::GameObject* stickObject = Engine::GameObject::Create("Move Joystick");
    walker->stick = stickObject->AddComponent<Engine::Joystick>("Move");
    // The area is given in fractions of the screen: from the left edge to the middle, over the
    // full height.
    walker->stick->SetArea({0.0f, 0.0f, 0.5f, 1.0f});

    // Death effects are pooled.
    Engine::GameObject::Create("Pool Manager")->AddComponent<B::PoolManager>();
    Engine::GameObject* directorObject = Engine::GameObject::Create("Horde Director");
    auto* director = directorObject->AddComponent<HordeDirector>();
    // The monster side is taken over before the HUD is made, because MakeCombatHud below
    // dereferences director->list.
    director->TakeSide(BuildMonsterSide(world, pack, built, 0, 0, director, false));
    director->player = player;
    MakeHud(*director);
    MakeCombatHud(*director->list);
}

}  // namespace

void HordeDirector::KillAll() {
    // Copied: each death takes its monster out of the list.
    const std::vector<Engine::Transform*> alive = list->Items;
    for (Engine::Transform* t : alive) {
        B::IHaveHealth* health = t->GetComponent<B::IHaveHealth>();
        // Entries without health, or already at 0, are skipped, so a monster that is down gets no
        // second deadly blow.
        if (health == nullptr || health->Health() <= 0) continue;
        const Vector3 hit = t->position() + Vector3{0.0f, 1.2f, -0.4f};
        // The blow equals the health that is left: a monster at 80 takes 80.
        health->GetDamagedEvent().Invoke(health->Health(), hit, "default", B::ProjectileSettings::GunType::Shotgun);
    }
}

void HordeDirector::Start() {
    BindKeys();
    ListenForFieldEmpty();
}

void HordeDirector::Update() {
    // Keys come first and Refresh last, so the figures already show what this frame's presses did.
    PollKeys();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::K)) KillAll();
    Refresh();
}

void HordeDirector::Refresh() {
    ShowRound();
    char line[160];
    // snprintf cuts a line that is longer than the buffer instead of writing past its end.
    std::snprintf(line, sizeof line, "Alive %d   killed %d / %d   spawned %d", list->Count(), dead_, total_,
                  schedule->TotalSpawnedMonster);
    liveText->SetText(line);
    const B::MonsterSettings* next = schedule->beSpawnedNamedMonster;
    const B::MonsterSettings* pick = keys_.SelectedNamed();
    // The countdown shows 0 until the schedule has been started, and a missing named monster shows
    // as a dash.
    std::snprintf(line, sizeof line, "Named in %d waves: %s    N spawns %s", keys_.Started() ? schedule->RemainRoundBySpwanNamedMonster : 0,
                  next != nullptr ? next->Name().c_str() : "-", pick != nullptr ? pick->Name().c_str() : "-");
    namedText->SetText(line);
    const B::IHaveHealth* health = player->GetComponent<B::IHaveHealth>();
    std::snprintf(line, sizeof line, "Stand-in health %d   hits taken %d", health != nullptr ? health->Health() : 0, player->Hits);
    playerText->SetText(line);
    noticeText->SetText(keys_.RoundCleared() ? kRoundClearedNotice : "");
}

bool RegisterHordeScene(Engine::World& world, Content::ContentPack& pack, std::string* error) {
    return RegisterWaveScene(world, pack, kHordeSceneName, kHordeStageName, "the horde", &BuildHorde, error);
}

}  // namespace Brannock::App
