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

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "alloc_counter.h"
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
#include "platform/navigation/navigation_internal.h"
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

// The same agents and bodies straight on the libraries.
struct Bare {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    btCapsuleShape capsule{0.4f, 1.0f};
    btBoxShape limb{btVector3(0.12f, 0.25f, 0.12f)};
    detail::NavMeshPtr mesh;
    detail::NavQueryPtr query;
    detail::CrowdPtr crowd;
    int agents = 0;
    int step = 0;
    int budget = 16;

    Bare(Horde& horde, int dynamicBodies) {
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        // Statics: every collider without a body, as its bounding box.
        for (const Collider* c : horde.world.FindObjectsOfType<Collider>()) {
            if (c->GetComponent<Rigidbody>() != nullptr || c->GetComponentInParent<Rigidbody>() != nullptr) continue;
            const Bounds b = c->bounds();
            auto shape = std::make_unique<btBoxShape>(btVector3(b.extents.x, b.extents.y, b.extents.z));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape.get());
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(b.center.x, b.center.y, b.center.z)));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            dynamics.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                        btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::StaticFilter);
            shapes.push_back(std::move(shape));
            statics.push_back(std::move(o));
        }
        // The ragdolls: chains of eleven jointed limbs lying about the field.
        for (int i = 0; i < dynamicBodies; ++i) {
            const float x = horde.centre.x + static_cast<float>((i / 11) % 10) * 2.0f - 10.0f;
            const float z = horde.centre.z + static_cast<float>(i / 110) * 3.0f + 4.0f;
            const float y = 0.3f + 0.5f * static_cast<float>(i % 11);
            btVector3 inertia;
            limb.calculateLocalInertia(1.0f, inertia);
            motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), btVector3(x, y, z))));
            auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, motions.back().get(), &limb, inertia));
            dynamics.addRigidBody(body.get());
            if (i % 11 != 0) {
                auto joint = std::make_unique<btPoint2PointConstraint>(*bodies.back(), *body, btVector3(0, 0.25f, 0), btVector3(0, -0.25f, 0));
                dynamics.addConstraint(joint.get(), true);
                joints.push_back(std::move(joint));
            }
            bodies.push_back(std::move(body));
        }
        // The crowd: the same mesh, the monsters' agents where they stand now.
        detail::BakeInput input;
        detail::GatherBakeInput(horde.world, input);
        int polygons = 0;
        const NavigationSettings settings = NavigationWorld::For(horde.world).settings();
        budget = settings.pathRequestsPerStep;
        mesh = detail::BakeNavMesh(input, settings, polygons);
        query.reset(dtAllocNavMeshQuery());
        query->init(mesh.get(), 2048);
        crowd.reset(dtAllocCrowd());
        crowd->init(512, 2.0f, mesh.get());
        dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = 5;
        avoid.adaptiveRings = 2;
        avoid.adaptiveDepth = 2;
        crowd->setObstacleAvoidanceParams(0, &avoid);
        crowd->getEditableFilter(0)->setIncludeFlags(detail::kWalkFlag);
        for (const NavMeshAgent* a : horde.world.FindObjectsOfType<NavMeshAgent>()) {
            if (!a->isActiveAndEnabled()) continue;
            dtCrowdAgentParams p{};
            p.radius = a->radius();
            p.height = settings.agentHeight;
            p.maxAcceleration = a->acceleration();
            p.maxSpeed = a->speed();
            p.collisionQueryRange = a->radius() * 12.0f;
            p.pathOptimizationRange = a->radius() * 30.0f;
            p.separationWeight = 2.0f;
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                            DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            float pos[3];
            detail::ToDt(a->transform()->position(), pos);
            if (crowd->addAgent(pos, &p) >= 0) {
                auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &capsule));
                body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                body->setActivationState(DISABLE_DEACTIVATION);
                dynamics.addRigidBody(body.get(), btBroadphaseProxy::KinematicFilter,
                                      btBroadphaseProxy::AllFilter & ~(btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter));
                bodies.push_back(std::move(body));
                ++agents;
            }
        }
    }
    ~Bare() {
        for (auto& j : joints) dynamics.removeConstraint(j.get());
        for (auto& b : bodies) dynamics.removeRigidBody(b.get());
        for (auto& o : statics) dynamics.removeCollisionObject(o.get());
    }

    // One physics step: bodies placed, physics, then the crowd with this step's requests.
    void Step(Vector3 target, double& physics, double& crowdTime) {
        const auto t0 = Clock::now();
        const std::size_t first = bodies.size() - static_cast<std::size_t>(agents);
        for (int i = 0; i < agents; ++i) {
            const float* p = crowd->getAgent(i)->npos;
            bodies[first + static_cast<std::size_t>(i)]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p[0], p[1] + 0.9f, p[2])));
        }
        dynamics.stepSimulation(kStep, 0, kStep);
        const auto t1 = Clock::now();
        const float ext[3] = {2.0f, 4.0f, 2.0f};
        float t[3];
        detail::ToDt(target, t);
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(t, ext, crowd->getFilter(0), &ref, nearest);
        for (int k = 0; k < budget && agents > 0; ++k) {
            if (ref != 0) crowd->requestMoveTarget((step * budget + k) % agents, ref, nearest);
        }
        crowd->update(kStep, nullptr);
        ++step;
        const auto t2 = Clock::now();
        physics += Micros(t0, t1);
        crowdTime += Micros(t1, t2);
    }
};

struct Series {
    // Room for the whole run, so recording a frame never reallocates between measured frames.
    Series() { v.reserve(kMeasuredFrames); }
    std::vector<double> v;
    void Add(double x) { v.push_back(x); }
    [[nodiscard]] double Mean() const {
        double s = 0.0;
        for (double x : v) s += x;
        return v.empty() ? 0.0 : s / static_cast<double>(v.size());
    }
    [[nodiscard]] double P99() const {
        if (v.empty()) return 0.0;
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s[std::min(s.size() - 1, s.size() * 99 / 100)];
    }
};

// Arguments: throwers among the kinds (0/1), a death and a replacement every half second (0/1).
void BM_Horde200(benchmark::State& state) {
    for (auto _ : state) {
        Horde horde(state.range(0) != 0, state.range(1) != 0);
        const int dynamic = horde.DynamicBodies();
        Bare bare(horde, dynamic);
        Series steadyAllocSeries, replaceAllocSeries;
        Series replaceFrame, steadyFrame, frame, physics, crowd, animation, machines, bareFrame, barePhysics, bareCrowd;
        std::uint64_t steadyAllocs = 0, replaceAllocs = 0;
        int steadyFrames = 0, replaceFrames = 0, attacking = 0;
        double accumulator = 0.0;
        for (int i = 0; i < kMeasuredFrames; ++i) {
            horde.times.Reset();
            const std::uint64_t a0 = Brannock::Bench::AllocationCount();
            const auto t0 = Clock::now();
            const bool replaced = horde.Frame(kWarmFrames + i);
            const auto t1 = Clock::now();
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

            // The bare libraries step as often as the engine did this frame.
            double bp = 0.0, bc = 0.0;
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
        state.counters["physics_us"] = physics.Mean();
        state.counters["crowd_us"] = crowd.Mean();
        state.counters["animation_us"] = animation.Mean();
        state.counters["fsm_and_rest_us"] = machines.Mean();
        state.counters["bare_frame_us"] = bareFrame.Mean();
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
