// The player firing its fastest gun (the assault rifle; the shotgun beside it) into a field of 200
// target bodies, with the projectiles, muzzle flares, shells, impacts and blood from the pools and
// the muzzle flash, laser pointer, aim and sight ray running. Timed once warm: the pools have
// grown, the magazine has emptied and reloaded several times. The same field without the player is
// timed beside it, so the difference is the player's share of a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "cards/damage_calculator.h"
#include "content/content_loader.h"
#include "monsters/monster_settings.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "player/aim/auto_fire_control.h"
#include "player/aim/look_at_aimed_target.h"
#include "player/aim/ray_check.h"
#include "player/projectiles/projectile_launcher.h"
#include "player/target_body.h"
#include "player/weapons/gun.h"
#include "player/weapons/weapon_requester.h"
#include "player/weapons/weapon_setup.h"
#include "pooling/pool_manager.h"
#include "state/global_data_controller.h"

using namespace Engine;
using namespace VeldmarkStudio::Brannock;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBodies = 200;
constexpr int kAssaultRifle = 2;

struct Stage {
    World world;
    std::unique_ptr<Content::ContentPack> pack;
    MonsterSettings weak;
    PlayerWeaponParts parts;
    int shots = 0;
    TargetBody* front = nullptr;

    explicit Stage(bool withPlayer, int gunType = kAssaultRifle) {
        auto loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR, {.runRegisteredChecks = false});
        pack = std::make_unique<Content::ContentPack>(std::move(loaded.pack));
        weak = *pack->FindMonster(MonsterSettings::MonsterID::WeakZombie);
        using CT = CardSetting::CardType;
        GlobalDataController::SelectedWeaponCard = pack->FindCard(static_cast<CT>(100 + gunType));
        GlobalDataController::SelectedAmmoCard = pack->FindCard(CT::BulletAmmo);
        GlobalDataController::SelectedCharacterCard = pack->FindCard(CT::BusinessMan);
        RegisterWeaponTemplates(world);
        GameObject* scene = world.CreateGameObject("Scene");
        world.CreateGameObject("DamageCalculator")->AddComponent<DamageCalculator>()->SeedCriticalDraw(1);
        AddWeaponSceneParts(*scene, *pack);
        // The nearest body stands in the line of fire; the rest fill the field behind and beside it.
        front = TargetBody::Create(nullptr, Vector3{0.0f, -0.2f, 5.0f}, 1 << 30, &weak);
        for (int i = 1; i < kBodies; ++i) {
            const float x = static_cast<float>(i % 20) * 1.5f - 14.25f;
            const float z = 7.0f + static_cast<float>(i / 20) * 1.5f;
            TargetBody::Create(nullptr, Vector3{x, 0.0f, z}, 1 << 30, &weak);
        }
        if (withPlayer) {
            GameObject* player = world.CreateGameObject("Player");
            player->SetTag("Player");
            player->SetLayer(Layers::Player);
            GameObject* hand = world.CreateGameObject("Hand", player->transform());
            hand->transform()->SetLocalPosition(Vector3{0.0f, 1.0f, 0.3f});
            parts = AddPlayerWeaponParts(*player, hand->transform(), nullptr);
            // The player controller's relays.
            parts.lookAt->AimEvent().AddListener([this] { parts.autoFire->aimEvent.Invoke(); });
            parts.lookAt->ReleaseEvent().AddListener([this] { parts.autoFire->releaseEvent.Invoke(); });
            parts.rayCheck->RayHitEvent.AddListener([this](bool hit) { parts.autoFire->IsSightAlimentComplete = hit; });
            parts.requester->Anchor(gunType, 0);
            dynamic_cast<Gun*>(parts.requester->Gun)->GetProjectileLauncher()->TriggerEvent().AddListener([this] { ++shots; });
        }
        Physics::SyncTransforms();
        for (int i = 0; i < 900; ++i) world.Step(kFrame);  // 15 s: several magazines and reloads
    }
    ~Stage() {
        GlobalDataController::SelectedWeaponCard = nullptr;
        GlobalDataController::SelectedAmmoCard = nullptr;
        GlobalDataController::SelectedCharacterCard = nullptr;
        GlobalDataController::SelectedBaseGunSetting = nullptr;
    }
};

int PooledCopies() {
    int n = 0;
    for (const auto& pool : PoolManager::Instance->AllPoolController) n += pool->Count();
    return n;
}

// range(0): the gun type (2 the assault rifle, the fastest; 1 the shotgun, six pellets a blast).
void BM_PlayerFiringInto200Bodies(benchmark::State& state) {
    Stage stage(true, static_cast<int>(state.range(0)));
    const int warmCopies = PooledCopies();
    const int warmShots = stage.shots;
    const int warmHits = stage.front->DamageCount();
    std::uint64_t frames = 0;
    const Brannock::Bench::AllocationScope allocations;
    for (auto _ : state) {
        stage.world.Step(kFrame);
        ++frames;
    }
    const double f = static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / f;
    state.counters["shots_per_s"] = static_cast<double>(stage.shots - warmShots) / (f * kFrame);
    state.counters["hits_per_s"] = static_cast<double>(stage.front->DamageCount() - warmHits) / (f * kFrame);
    state.counters["pooled_copies"] = warmCopies;
    state.counters["grown_while_timed"] = PooledCopies() - warmCopies;
}
BENCHMARK(BM_PlayerFiringInto200Bodies)->ArgName("gun")->Arg(kAssaultRifle)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_200BodiesWithoutPlayer(benchmark::State& state) {
    Stage stage(false);
    Brannock::Bench::TimeFrames(state, [&] { stage.world.Step(kFrame); });
}
BENCHMARK(BM_200BodiesWithoutPlayer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
