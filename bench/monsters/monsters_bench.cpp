// The horde under load: 200 live monsters on the first map's stage tracking a stand-in that
// circles the stage position, those in reach attacking, one killed into a ragdoll every half
// second and replaced at once. Each frame's time is split into physics (ragdolls included),
// crowd, animation (the animator system and the bodies' gait) and the state machines with the
// rest of the frame; allocations are counted per frame. Beside it, in the same run and frame by
// frame in turn, the bare libraries do the same work: a Detour crowd of the same agents on a
// mesh baked from the same stage with the same request budget, and a Bullet world with the same
// static colliders, the monsters' kinematic capsules and as many jointed dynamic bodies as the
// horde's ragdolls have.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "bare_scene.h"
#include "content/content_loader.h"
#include "content/scene_builder.h"
#include "content/scene_layout.h"
#include "monsters/damage_interfaces.h"
#include "monsters/entity/monster.h"
#include "monsters/entity/monster_factory.h"
#include "monsters/entity/monster_list.h"
#include "monsters/entity/monster_templates.h"
#include "monsters/entity/player_stand_in.h"
#include "monsters/health/combat_installer.h"
#include "monsters/monster_settings.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/random/random.h"
#include "platform/runtime/engine.h"
#include "pooling/pool_manager.h"
#include "state/spawn_points.h"
#include "state/spawn_position_controller.h"

using namespace Engine;
namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;

namespace {

constexpr int kMonsters = 200;
constexpr double kFrame = 1.0 / 60.0;
constexpr float kStep = 0.02f;
constexpr int kWarmFrames = 60 * 8;
constexpr int kMeasuredFrames = 60 * 20;
constexpr int kReplaceEveryFrames = 30;
// Spare copies per kind over its share: a kind's count wanders as deaths are replaced by random
// kinds, and a dead body holds its copy for up to seven seconds.
constexpr int kPoolSpares = 16;
// Room for the bare world's ragdolls: far more than the horde ever has lying about at once.
constexpr int kMostDynamicBodies = 440;
constexpr float kCircleRadius = 6.0f;
constexpr float kRingInner = 8.0f;
constexpr float kRingOuter = 30.0f;
using Clock = std::chrono::steady_clock;

[[nodiscard]] double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// Phase times of one frame, written by marker systems placed around the engine's own.
struct PhaseTimes {
    double physics = 0.0;
    double crowd = 0.0;
    double animation = 0.0;
    Clock::time_point fixedBegin, fixedMid, animBegin, updateEnd;
    void Reset() { physics = crowd = animation = 0.0; }
};

class PhaseMark final : public IWorldSystem {
public:
    enum class Kind { FixedBegin, FixedMid, FixedEnd, AnimBegin, AnimEnd, UpdateEnd, LateBegin };
    PhaseMark(PhaseTimes& t, Kind k) : times_(t), kind_(k) {}
    void FixedStep(float) override {
        const auto now = Clock::now();
        if (kind_ == Kind::FixedBegin) times_.fixedBegin = now;
        if (kind_ == Kind::FixedMid) {
            times_.physics += Micros(times_.fixedBegin, now);
            times_.fixedMid = now;
        }
        if (kind_ == Kind::FixedEnd) times_.crowd += Micros(times_.fixedMid, now);
    }
    void Update(float, float) override {
        const auto now = Clock::now();
        if (kind_ == Kind::AnimBegin) times_.animBegin = now;
        if (kind_ == Kind::AnimEnd) times_.animation += Micros(times_.animBegin, now);
        if (kind_ == Kind::UpdateEnd) times_.updateEnd = now;
    }
    // Between the systems' updates and their late updates run the components' late updates:
    // the bodies' gait.
    void LateUpdate(float) override {
        if (kind_ == Kind::LateBegin) times_.animation += Micros(times_.updateEnd, Clock::now());
    }

private:
    PhaseTimes& times_;
    Kind kind_;
};

// Circles the stand-in round its start.
class StandInMover final : public Component {
public:
    Vector3 centre{};
    float angle = 0.0f;
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void Update() override {
        angle += 0.35f * Time::deltaTime();
        transform()->SetPosition(centre + Vector3{kCircleRadius * std::cos(angle), 0.0f, kCircleRadius * std::sin(angle)});
    }
};

struct Horde {
    Content::LoadResult loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR);
    World world;
    PhaseTimes times;
    std::vector<std::unique_ptr<PhaseMark>> marks;
    std::vector<B::MonsterSettings*> ordinary;
    B::MonsterRequester* requester = nullptr;
    B::MonsterFactory* factory = nullptr;
    B::MonsterList* list = nullptr;
    B::PlayerStandIn* player = nullptr;
    Vector3 centre{};
    RandomGenerator placement{99u};
    int kills = 0;

    bool replacing = true;

    Horde(bool throwers, bool replace) : replacing(replace) {
        world.MakeCurrent();
        Random::InitState(5);
        Time::SetFixedDeltaTime(kStep);
        B::InstallCombatMakers();
        B::RegisterCombatEffects(world);
        std::vector<B::MonsterSettings*> records;
        for (const auto& m : loaded.pack.monsters) records.push_back(m.get());
        for (B::MonsterSettings* r : records) {
            // Without throwers every monster closes in to strike (and no projectile is made).
            if (!r->IsNamed() && (throwers || r->ProjectileSettings() == nullptr)) ordinary.push_back(r);
        }
        B::RegisterMonsterTemplates(world, records);
        NavigationSettings nav = NavigationWorld::For(world).settings();
        nav.maxAgents = 512;
        NavigationWorld::For(world).SetSettings(nav);

        Content::SceneLayoutSet layouts = Content::LoadSceneLayouts(loaded.pack.directory);
        auto layout = std::make_shared<const Content::SceneLayout>(*layouts.Find(loaded.pack.maps.front()->name));
        world.RegisterScene("Horde Bench", [this, layout] {
            Content::BuiltStageScene built = Content::BuildStageScene(*layout);
            centre = built.targets.front().player->position();
            centre.y = 0.0f;
            player = B::PlayerStandIn::Create(centre, 1 << 30);
            player->gameObject()->AddComponent<StandInMover>()->centre = centre;
            // The stage's pools (death effects, blood, bites, throws), as the horde stage has them.
            GameObject::Create("Pool Manager")->AddComponent<B::PoolManager>();
            GameObject* monsters = GameObject::Create("Monsters");
            list = monsters->AddComponent<B::MonsterList>();
            factory = monsters->AddComponent<B::MonsterFactory>();
            requester = monsters->AddComponent<B::MonsterRequester>();
            requester->spawnPositionController = built.spawnPositionController;
        });
        world.LoadSceneNow(world.SceneIndex("Horde Bench"));
        using K = PhaseMark::Kind;
        const std::pair<K, int> placed[] = {{K::FixedBegin, -1000}, {K::FixedMid, 5},  {K::FixedEnd, 15},
                                            {K::AnimBegin, 19},     {K::AnimEnd, 21},  {K::UpdateEnd, 1 << 20},
                                            {K::LateBegin, -1000}};
        for (const auto& [kind, order] : placed) {
            marks.push_back(std::make_unique<PhaseMark>(times, kind));
            world.AddSystem(marks.back().get(), order);
        }
        // As a stage does before its first wave: each kind's pool holds its share of the horde
        // and the bodies still falling or floating away when their replacements spawn.
        const int kinds = static_cast<int>(ordinary.size());
        factory->Prewarm(ordinary, (kMonsters + kinds - 1) / kinds + kPoolSpares);
        for (int i = 0; i < kMonsters; ++i) Spawn();
        for (int i = 0; i < kWarmFrames; ++i) Frame(i);
    }
    ~Horde() {
        for (auto& m : marks) world.RemoveSystem(m.get());
    }

    // A monster of a random kind at the first stage position, moved onto the ring round the stand-in.
    void Spawn() {
        const int kind = placement.Range(0, static_cast<int>(ordinary.size()));
        GameObject* body = requester->RequesterBySettings(0, kind, ordinary);
        if (body == nullptr) return;
        for (int tries = 0; tries < 8; ++tries) {
            const float a = placement.Range(0.0f, 6.2831853f);
            const float r = placement.Range(kRingInner, kRingOuter);
            Vector3 onMesh;
            if (NavigationWorld::For(world).SamplePosition(centre + Vector3{r * std::cos(a), 0.0f, r * std::sin(a)}, onMesh, 1.0f)) {
                body->transform()->SetPosition(onMesh);
                return;
            }
        }
    }
    // A fatal shotgun blow to a random assembled monster, and a new one in its place.
    void Replace() {
        if (list->Items.empty()) return;
        const int count = list->Count();
        const int start = placement.Range(0, count);
        for (int k = 0; k < count; ++k) {
            Transform* victim = list->Items[static_cast<std::size_t>((start + k) % count)];
            const auto* monster = victim->GetComponent<B::Monster>();
            auto* health = victim->GetComponent<B::IHaveHealth>();
            if (monster == nullptr || !monster->SpawnComplete || health == nullptr || health->Health() <= 0) continue;
            health->GetDamagedEvent().Invoke(health->Health(), victim->position() + Vector3{0.0f, 1.0f, 0.0f}, "default",
                                             B::ProjectileSettings::GunType::Shotgun);
            ++kills;
            Spawn();
            return;
        }
    }
    // One frame; true when it killed and spawned.
    bool Frame(int index) {
        const bool replace = replacing && index % kReplaceEveryFrames == kReplaceEveryFrames - 1;
        if (replace) Replace();
        world.Step(kFrame);
        return replace;
    }
    [[nodiscard]] int DynamicBodies() const {
        int n = 0;
        for (const Rigidbody* b : world.FindObjectsOfType<Rigidbody>()) n += b->isKinematic() ? 0 : 1;
        return n;
    }
};

// Arguments: throwers among the kinds (0/1), a death and a replacement every half second (0/1).
void BM_Horde200(benchmark::State& state) {
    for (auto _ : state) {
        Horde horde(state.range(0) != 0, state.range(1) != 0);
        const int dynamic = horde.DynamicBodies();
        Brannock::Bench::BareScene bare(horde.world, horde.centre, dynamic, kMostDynamicBodies);
        Brannock::Bench::Series dynamicBodies;
        Brannock::Bench::Series steadyAllocSeries, replaceAllocSeries;
        Brannock::Bench::Series replaceFrame, steadyFrame, frame, physics, crowd, animation, machines, bareFrame, barePhysics, bareCrowd;
        // The phases of the frames that killed and spawned, which set the p99.
        Brannock::Bench::Series replacePhysics, replaceCrowd, replaceAnimation, replaceMachines;
        std::uint64_t steadyAllocs = 0, replaceAllocs = 0;
        int steadyFrames = 0, replaceFrames = 0, attacking = 0;
        double accumulator = 0.0;
        int bodiesNow = dynamic;
        // BRANNOCK_TRACE_ALLOCS=1 prints the stack of every allocation in a measured frame.
        const bool trace = std::getenv("BRANNOCK_TRACE_ALLOCS") != nullptr;
        for (int i = 0; i < kMeasuredFrames; ++i) {
            horde.times.Reset();
            Brannock::Testing::TraceAllocations(trace);
            const std::uint64_t a0 = Brannock::Bench::AllocationCount();
            const auto t0 = Clock::now();
            const bool replaced = horde.Frame(kWarmFrames + i);
            const auto t1 = Clock::now();
            Brannock::Testing::TraceAllocations(false);
            const std::uint64_t allocs = Brannock::Bench::AllocationCount() - a0;
            (replaced ? replaceAllocs : steadyAllocs) += allocs;
            (replaced ? replaceFrames : steadyFrames) += 1;
            (replaced ? replaceAllocSeries : steadyAllocSeries).Add(static_cast<double>(allocs));
            const double total = Micros(t0, t1);
            frame.Add(total);
            (replaced ? replaceFrame : steadyFrame).Add(total);
            physics.Add(horde.times.physics);
            crowd.Add(horde.times.crowd);
            animation.Add(horde.times.animation);
            machines.Add(total - horde.times.physics - horde.times.crowd - horde.times.animation);
            if (replaced) {
                replacePhysics.Add(horde.times.physics);
                replaceCrowd.Add(horde.times.crowd);
                replaceAnimation.Add(horde.times.animation);
                replaceMachines.Add(total - horde.times.physics - horde.times.crowd - horde.times.animation);
            }

            // The bare libraries step as often as the engine did this frame, with as many
            // ragdoll bodies as the horde has now.
            // Counted every quarter second (the count walks every object, which would crowd the
            // caches of the frames measured); bodies come and go about twice a second.
            if (i % 15 == 0) bodiesNow = horde.DynamicBodies();
            dynamicBodies.Add(static_cast<double>(bodiesNow));
            double bp = bare.MatchDynamicBodies(bodiesNow), bc = 0.0;
            accumulator += kFrame;
            while (accumulator >= kStep - 1e-9) {
                accumulator -= kStep;
                bare.Step(horde.player->transform()->position(), bp, bc);
            }
            barePhysics.Add(bp);
            bareCrowd.Add(bc);
            bareFrame.Add(bp + bc);
        }
        for (const Transform* t : horde.list->Items) {
            if (Vector3::Distance(t->position(), horde.player->transform()->position()) < 3.5f) ++attacking;
        }
        const double libraryPart = physics.Mean() + crowd.Mean();
        state.counters["frame_mean_us"] = frame.Mean();
        state.counters["frame_p99_us"] = frame.P99();
        state.counters["steady_frame_p99_us"] = steadyFrame.P99();
        state.counters["replace_frame_mean_us"] = replaceFrame.Mean();
        state.counters["replace_physics_us"] = replacePhysics.Mean();
        state.counters["replace_crowd_us"] = replaceCrowd.Mean();
        state.counters["replace_animation_us"] = replaceAnimation.Mean();
        state.counters["replace_fsm_and_rest_us"] = replaceMachines.Mean();
        state.counters["physics_us"] = physics.Mean();
        state.counters["crowd_us"] = crowd.Mean();
        state.counters["animation_us"] = animation.Mean();
        state.counters["fsm_and_rest_us"] = machines.Mean();
        state.counters["bare_frame_us"] = bareFrame.Mean();
        state.counters["ragdoll_bodies_mean"] = dynamicBodies.Mean();
        state.counters["bare_physics_us"] = barePhysics.Mean();
        state.counters["bare_crowd_us"] = bareCrowd.Mean();
        state.counters["horde_over_bare"] = bareFrame.Mean() > 0.0 ? frame.Mean() / bareFrame.Mean() : 0.0;
        state.counters["seams_over_bare"] = bareFrame.Mean() > 0.0 ? libraryPart / bareFrame.Mean() : 0.0;
        state.counters["allocs_steady_frame"] = steadyFrames > 0 ? static_cast<double>(steadyAllocs) / steadyFrames : 0.0;
        state.counters["allocs_replace_frame"] = replaceFrames > 0 ? static_cast<double>(replaceAllocs) / replaceFrames : 0.0;
        state.counters["allocs_steady_p99"] = steadyAllocSeries.P99();
        state.counters["allocs_replace_p99"] = replaceAllocSeries.P99();
        state.counters["live"] = horde.list->Count();
        state.counters["in_reach"] = attacking;
        state.counters["ragdoll_bodies"] = dynamic;
        state.counters["kills"] = horde.kills;
        state.counters["stand_in_hits"] = horde.player->Hits;
    }
}

}  // namespace

BENCHMARK(BM_Horde200)->ArgNames({"throwers", "deaths"})->Args({1, 1})->Args({0, 1})->Args({0, 0})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
