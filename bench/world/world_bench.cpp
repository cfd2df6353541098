// A stage under load: 200 agents walking to a moving target, 1000 short projectile rays and 20
// overlap spheres per physics step. Measured through our seams (components in an engine World)
// and through the bare library calls they wrap (Bullet world, Detour crowd), side by side, on
// the same mesh, obstacles and request pattern. Allocations are counted for operator new and
// for the libraries' own allocators.
#include <benchmark/benchmark.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>
#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "platform/navigation/navigation.h"
#include "platform/navigation/navigation_internal.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"

using namespace Engine;

namespace {

// ---------------------------------------------------------------- library allocations

std::uint64_t gLibraryAllocations = 0;

// Counts the request and then takes the block from malloc, not operator new. The library count and
// the AllocationScope count therefore do not overlap, and the interleaved benchmark can add them
// up. The increment is a plain one, not atomic, so the libraries have to allocate from a single
// thread.
void* CountingBulletAlloc(std::size_t size) {
    ++gLibraryAllocations;
    return std::malloc(size);
}
// Frees are passed on uncounted: the counter tells how often memory was asked for, not how much is
// held.
void CountingBulletFree(void* p) { std::free(p); }
// The hint about the block's lifetime is ignored, so short-lived and permanent blocks count alike.
void* CountingDetourAlloc(std::size_t size, dtAllocHint) {
    ++gLibraryAllocations;
    return std::malloc(size);
}
void* CountingRecastAlloc(std::size_t size, rcAllocHint) {
    ++gLibraryAllocations;
    return std::malloc(size);
}
void PlainFree(void* p) { std::free(p); }

// Installed before any library object exists (static initialisation of this program).
const bool gAllocatorsInstalled = [] {
    // Each allocating hook goes in together with its matching free, because a block from
    // std::malloc must end in std::free. Installed later, a block taken from a library's default
    // allocator could be handed to the wrong free.
    btAlignedAllocSetCustom(&CountingBulletAlloc, &CountingBulletFree);
    dtAllocSetCustom(&CountingDetourAlloc, &PlainFree);
    rcAllocSetCustom(&CountingRecastAlloc, &PlainFree);
    return true;
}();

// ---------------------------------------------------------------- the load, shared by both sides

constexpr float kStep = 0.02f;
// Also the number of entries that the per-step loops index without a check, so the agent lists on
// both sides must hold exactly this many.
constexpr int kAgents = 200;
constexpr int kRays = 1000;
constexpr int kOverlaps = 20;
constexpr int kProps = 200;
// The agents served in a step are those whose index leaves the remainder step % 12. Remainders 0
// to 7 have 17 agents and 8 to 11 have 16, which adds up to all 200 over twelve steps.
constexpr int kRetargetEvery = 12;  // each agent re-targets every 0.24 s, staggered: ~17 per step
constexpr float kRayLength = 3.0f;  // 150 units/s in one step
constexpr float kOverlapRadius = 5.0f;
// 5 s of simulated time, run by each stage's constructor so that buffers have grown and agents are
// moving before anything is measured.
constexpr int kWarmSteps = 250;
// 30 s of simulated time. The target turns 0.01 radians a step, so this covers about 2.4 laps of
// its circle.
constexpr int kMeasuredSteps = 1500;
constexpr float kAgentRadius = 0.4f;
constexpr float kAgentSpeed = 3.5f;

// A small deterministic generator (the same numbers on both sides).
struct Lcg {
    // The whole state of the generator: two instances with the same seed give the same sequence,
    // as long as they are asked for the same number of values in the same order.
    std::uint32_t s;
    float Next() {
        // Unsigned arithmetic wraps modulo 2^32, which the recurrence relies on.
        s = s * 1664525u + 1013904223u;
        // Drops the low 8 bits and keeps 24, which a float holds exactly. The result lies in [0,
        // 1): the largest is 16777215 / 16777216, and nothing rounds up to 1.
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

struct Prop {
    Vector3 center;
    Vector3 size;
};

// Everything random about the scene is drawn here from a fixed seed. The seam stage and the bare
// stage each build their own copy, and the copies stay equal only while both sides advance them in
// the same way.
struct Load {
    std::vector<Prop> props;
    std::vector<Vector3> agentStarts;
    std::vector<Vector3> rayOrigins;
    std::vector<Vector3> rayDirections;
    std::vector<Vector3> overlapCenters;

    Load() {
        Lcg r{12345u};
        // Draws until enough candidates pass, so the number of draws is not fixed. A rejected
        // candidate uses two numbers and an accepted one five; changing the test below therefore
        // also changes the rays and overlap centres drawn afterwards.
        while (static_cast<int>(props.size()) < kProps) {
            const Vector3 c{r.Range(-45.0f, 45.0f), 0.0f, r.Range(-45.0f, 45.0f)};
            const float d = std::sqrt(c.x * c.x + c.z * c.z);
            // For example (10, 5) is 11.2 from the middle and (30, 25) is 39.1, so both are
            // dropped, while (20, 20) at 28.3 stays. Corners beyond 47 are allowed too.
            if (d < 14.0f || (d > 36.0f && d < 47.0f)) continue;  // keep the arena and the start ring clear
            const Vector3 size{r.Range(1.0f, 2.5f), r.Range(1.0f, 3.0f), r.Range(1.0f, 2.5f)};
            // Raised by half its height, so the box stands on the ground plane at y = 0.
            props.push_back({{c.x, size.y * 0.5f, c.z}, size});
        }
        for (int i = 0; i < kAgents; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(kAgents);
            // Three rings at 40, 42 and 44, all inside the band kept free of prop centres.
            // Neighbours are 1.8 degrees apart, more than 1.2 units at these radii, so agents of
            // 0.4 radius do not start inside one another.
            const float radius = 40.0f + static_cast<float>(i % 3) * 2.0f;
            agentStarts.push_back({radius * std::cos(a), 0.0f, radius * std::sin(a)});
        }
        for (int i = 0; i < kRays; ++i) {
            // Rays run level at height 1, which is half the height of a monster's capsule.
            rayOrigins.push_back({r.Range(-40.0f, 40.0f), 1.0f, r.Range(-40.0f, 40.0f)});
            const float a = r.Range(0.0f, 6.2831853f);
            rayDirections.push_back({std::cos(a), 0.0f, std::sin(a)});
        }
        // These centres stay put for the whole run; only the rays move.
        for (int i = 0; i < kOverlaps; ++i) overlapCenters.push_back({r.Range(-30.0f, 30.0f), 1.0f, r.Range(-30.0f, 30.0f)});
    }

    // Projectiles advance by their step and wrap inside the arena.
    void AdvanceRays() {
        // An origin moves at most 3 units a step, so one wrap by the arena's width of 80 is
        // enough. An x of 39 heading along +x becomes 42 and comes back in at -38.
        for (int i = 0; i < kRays; ++i) {
            Vector3& o = rayOrigins[static_cast<std::size_t>(i)];
            o += rayDirections[static_cast<std::size_t>(i)] * kRayLength;
            if (o.x > 40.0f) o.x -= 80.0f;
            if (o.x < -40.0f) o.x += 80.0f;
            if (o.z > 40.0f) o.z -= 80.0f;
            if (o.z < -40.0f) o.z += 80.0f;
        }
    }
};

// The player circles the arena faster than the monsters walk.
Vector3 TargetAt(int step) {
    // 0.5 radians a second on a circle of radius 8 is 4 units a second, against the agents' 3.5.
    // The position depends on the step number alone, so both sides chase the same point without
    // sharing any state.
    const float a = 0.5f * kStep * static_cast<float>(step);
    return {8.0f * std::cos(a), 0.0f, 8.0f * std::sin(a)};
}

// Rays look for monsters and props only; the bare stage's ground is on the Default layer and is
// passed over.
const LayerMask kProjectileMask = MaskOf(Layers::Monster) | MaskOf(Layers::Props);
const LayerMask kMonsterMask = MaskOf(Layers::Monster);

// Per-step timings: mean and 99th percentile into the benchmark's counters.
struct StepTimer {
    std::vector<double> micros;
    // Reserved up front so that recording a sample does not reallocate in the middle of a run and
    // show up in the allocation counts. It holds for up to kMeasuredSteps + 16 samples, which is
    // why the step benchmarks fix their iteration count.
    StepTimer() { micros.reserve(kMeasuredSteps + 16); }
    template <class F>
    void Time(F&& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        // Stored after the second clock reading, so the bookkeeping is not part of the sample.
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    void Report(benchmark::State& state) {
        // Without samples there is no mean to divide for and no last element to read, so no
        // counters are set.
        if (micros.empty()) return;
        std::vector<double> sorted = micros;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0.0;
        for (double m : sorted) sum += m;
        state.counters["step_mean_us"] = sum / static_cast<double>(sorted.size());
        // With 1500 samples this is index 1485 in ascending order, leaving 14 slower steps above
        // it.
        state.counters["step_p99_us"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        state.counters["step_max_us"] = sorted.back();
    }
};

// ---------------------------------------------------------------- through the seams

// What the stage's components do in a physics step, through the engine's static calls.
class LoadDriver final : public Component {
public:
    // Borrowed from the SeamStage that owns both; it must be set before the first physics step,
    // and the stage must not move afterwards.
    Load* load = nullptr;
    std::vector<NavMeshAgent*> agents;
    int step = 0;
    int hits = 0;
    int found = 0;
    bool rays = true;
    bool overlaps = true;
    bool walking = true;

protected:
    // Does the work in the same order as BareStage::Step: targets, rays, overlaps. The step
    // counter rises even when every part is switched off, so the target and the stagger keep their
    // pace.
    void FixedUpdate() override {
        const Vector3 target = TargetAt(step);
        if (walking) {
            for (int i = step % kRetargetEvery; i < kAgents; i += kRetargetEvery) {
                agents[static_cast<std::size_t>(i)]->SetDestination(target);
            }
        }
        if (rays) {
            RaycastHit hit;
            for (int i = 0; i < kRays; ++i) {
                if (Physics::Raycast(load->rayOrigins[static_cast<std::size_t>(i)], load->rayDirections[static_cast<std::size_t>(i)],
                                     hit, kRayLength, kProjectileMask)) {
                    ++hits;
                }
            }
            // Origins advance after the casts and only when rays are on, as on the bare side;
            // otherwise the two ray patterns would drift apart.
            load->AdvanceRays();
        }
        if (overlaps) {
            // One stack buffer serves all the queries of the step, so the driver needs no heap
            // memory for results. Only the returned counts are kept.
            std::array<Collider*, 64> buffer{};
            for (int i = 0; i < kOverlaps; ++i) {
                found += Physics::OverlapSphereNonAlloc(load->overlapCenters[static_cast<std::size_t>(i)], kOverlapRadius, buffer,
                                                        kMonsterMask);
            }
        }
        ++step;
    }
};

struct SeamStage {
    World world;
    Load load;
    LoadDriver* driver = nullptr;

    // Order matters here: settings, then ground and props, then the bake, then the driver and its
    // agents, and last the warm steps, which need all of them.
    explicit SeamStage(bool avoidance = true) {
        // The fixed step equals the time each world.Step(kStep) call advances, which pairs one
        // such call with one bare Step().
        Time::SetFixedDeltaTime(kStep);
        NavigationSettings settings;
        settings.agentRadius = kAgentRadius;
        settings.avoidance = avoidance;
        // At most 17 agents re-target in a step of the shared load, so a budget of 20 leaves none
        // of them waiting. BM_DestinationWave replaces it to study the case where requests do
        // queue up.
        settings.pathRequestsPerStep = 20;
        NavigationWorld::For(world).SetSettings(settings);
        GameObject* ground = world.CreateGameObject("Ground");
        // The box is 1 unit thick and centred at -0.5, so its top lies at y = 0, where agents and
        // props stand.
        ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
        ground->AddComponent<NavMeshSource>();
        for (const Prop& p : load.props) {
            GameObject* o = world.CreateGameObject("Prop");
            o->SetLayer(Layers::Props);
            o->transform()->SetPosition(p.center);
            o->AddComponent<BoxCollider>()->SetSize(p.size);
            o->AddComponent<NavMeshSource>(false);
        }
        (void)NavigationWorld::For(world).Rebuild();
        driver = world.CreateGameObject("Driver")->AddComponent<LoadDriver>();
        driver->load = &load;
        for (const Vector3& start : load.agentStarts) {
            GameObject* m = world.CreateGameObject("Monster");
            m->SetLayer(Layers::Monster);
            m->transform()->SetPosition(start);
            m->AddComponent<Rigidbody>()->SetIsKinematic(true);
            auto* capsule = m->AddComponent<CapsuleCollider>();
            // The transform is at the monster's feet: a capsule of height 2 centred 1 above it
            // spans y = 0 to 2.
            capsule->SetCenter({0.0f, 1.0f, 0.0f});
            capsule->SetRadius(kAgentRadius);
            capsule->SetHeight(2.0f);
            auto* agent = m->AddComponent<NavMeshAgent>();
            agent->SetRadius(kAgentRadius);
            agent->SetSpeed(kAgentSpeed);
            driver->agents.push_back(agent);
        }
        // The driver's switches are still all on here, so every benchmark warms up under the full
        // load, whatever part of it is measured later.
        for (int i = 0; i < kWarmSteps; ++i) world.Step(kStep);
    }
};

// ---------------------------------------------------------------- bare libraries

struct BareUser {
    int layer = 0;
};

struct BareLayerRay final : btCollisionWorld::ClosestRayResultCallback {
    BareLayerRay(const btVector3& from, const btVector3& to, LayerMask m) : ClosestRayResultCallback(from, to), mask(m) {}
    LayerMask mask;
    // Replaces Bullet's own group and mask test with the engine's layer rule, so the filter groups
    // given to the world when objects are added play no part in rays.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The layer travels in the user index, so each object in the bare world must have it set;
        // BareStage does this for statics and monsters alike.
        return MaskHas(mask, o->getUserIndex());
    }
};

// Receives the candidates whose bounding boxes touch the query box, and narrows them by layer and
// then by distance. One instance serves one query, since `found` starts at zero and adds up.
struct BareOverlap final : btBroadphaseAabbCallback {
    btVector3 center;
    float radiusSq = 0.0f;
    LayerMask mask = 0;
    int found = 0;
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!MaskHas(mask, o->getUserIndex())) return true;
        // Monsters are upright capsules: distance to the segment between the cap centres.
        const btVector3 base = o->getWorldTransform().getOrigin();
        const float y = btClamped(center.y(), base.y() + kAgentRadius, base.y() + 2.0f - kAgentRadius);
        const btVector3 onAxis(base.x(), y, base.z());
        const float d = std::max(0.0f, (center - onAxis).length() - kAgentRadius);
        if (d * d <= radiusSq) ++found;
        return true;
    }
};

struct BareStage {
    Load load;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Takes pointers to the four objects above, so it has to be declared after them.
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> monsters;
    // Bullet's capsule height runs between the cap centres: 2.0 - 0.8 = 1.2, which with two caps
    // of 0.4 gives the seam capsule's full height of 2. All monsters share this one shape.
    btCapsuleShape capsule{kAgentRadius, 2.0f - 2.0f * kAgentRadius};
    // The query and the crowd below both refer to this mesh. Being declared after it, they are
    // destroyed before it.
    detail::NavMeshPtr mesh;
    detail::NavQueryPtr query;
    detail::CrowdPtr crowd;
    int step = 0;
    int hits = 0;
    int found = 0;
    bool rays = true;
    bool overlaps = true;
    bool walking = true;

    explicit BareStage(bool avoidance = true) {
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        const auto addStatic = [this](Vector3 c, Vector3 size, int layer) {
            // Bullet boxes take half extents: the ground of 100 x 1 x 100 becomes 50 x 0.5 x 50.
            auto shape = std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f);
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape.get());
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->setUserIndex(layer);
            dynamics.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                        btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::StaticFilter);
            // The collision object keeps only a raw pointer to its shape, so the shape is stored
            // here for as long as the stage lives.
            shapes.push_back(std::move(shape));
            statics.push_back(std::move(o));
        };
        addStatic({0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f}, Layers::Default);
        for (const Prop& p : load.props) addStatic(p.center, p.size, Layers::Props);

        // The same triangles our bake reads from the scene, baked the same way.
        World scratch;
        NavigationSettings settings;
        settings.agentRadius = kAgentRadius;
        {
            GameObject* ground = scratch.CreateGameObject("Ground");
            ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
            ground->AddComponent<BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
            for (const Prop& p : load.props) {
                GameObject* o = scratch.CreateGameObject("Prop");
                o->transform()->SetPosition(p.center);
                o->AddComponent<BoxCollider>()->SetSize(p.size);
                o->AddComponent<NavMeshSource>(false);
            }
        }
        detail::BakeInput input;
        detail::GatherBakeInput(scratch, input);
        int polygons = 0;
        mesh = detail::BakeNavMesh(input, settings, polygons);
        query.reset(dtAllocNavMeshQuery());
        query->init(mesh.get(), 2048);
        crowd.reset(dtAllocCrowd());
        // Room for 512 agents, well above the 200 used. With a radius of 0.4 the size works out as
        // max(0.4, 1) * 2 = 2.
        crowd->init(512, std::max(kAgentRadius, 1.0f) * 2.0f, mesh.get());  // as the seam sizes it
        // Copies parameter set 0, changes a few fields and writes it back. Agents use this set
        // because their parameters start zeroed, and so does their obstacle avoidance type; the
        // same goes for filter 0 below.
        dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = 5;
        avoid.adaptiveRings = 2;
        avoid.adaptiveDepth = 2;
        crowd->setObstacleAvoidanceParams(0, &avoid);
        crowd->getEditableFilter(0)->setIncludeFlags(detail::kWalkFlag);

        for (const Vector3& start : load.agentStarts) {
            // Mass zero, as a kinematic body needs, and no motion state: the transform written in
            // Step() is the only source of its position.
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &capsule);
            auto body = std::make_unique<btRigidBody>(info);
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Keeps the body from being put to sleep.
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setUserIndex(Layers::Monster);
            // The body's origin is the middle of the capsule, 1 above the agent's feet. Step()
            // adds the same offset.
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(start.x, start.y + 1.0f, start.z)));
            // Kinematic monsters touch neither statics nor each other (the seam's rule too).
            dynamics.addRigidBody(body.get(), btBroadphaseProxy::KinematicFilter,
                                  btBroadphaseProxy::AllFilter & ~(btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter));
            monsters.push_back(std::move(body));

            dtCrowdAgentParams p{};
            p.radius = kAgentRadius;
            p.height = settings.agentHeight;
            p.maxAcceleration = 8.0f;
            p.maxSpeed = kAgentSpeed;
            // The ranges scale with the radius: 0.4 gives 4.8 for neighbours and 12 for path
            // optimisation.
            p.collisionQueryRange = kAgentRadius * 12.0f;
            p.pathOptimizationRange = kAgentRadius * 30.0f;
            p.separationWeight = 2.0f;
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
            // Without the separation flag the weight set above has no effect, so leaving out these
            // two flags switches off all steering around neighbours.
            if (avoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            float pos[3] = {start.x, start.y, start.z};
            // An empty crowd hands out its slots in order, so agent i, monsters[i] and index i in
            // Step() are the same monster. Removing an agent or adding one elsewhere would break
            // that pairing.
            crowd->addAgent(pos, &p);
        }
        // As many steps as the seam side takes, so both enter measurement at step 250 with the
        // target at the same angle and the rays equally far along.
        for (int i = 0; i < kWarmSteps; ++i) Step();
    }

    void Step() {
        const Vector3 target = TargetAt(step);
        if (walking) {
            const float ext[3] = {2.0f, 4.0f, 2.0f};
            const float t[3] = {target.x, target.y, target.z};
            for (int i = step % kRetargetEvery; i < kAgents; i += kRetargetEvery) {
                dtPolyRef ref = 0;
                float nearest[3];
                // Looked up again for each agent although the target is shared, so each re-target
                // carries the cost of its own lookup. If no walkable polygon lies within the
                // search box, ref stays 0 and the agent keeps its earlier destination.
                query->findNearestPoly(t, ext, crowd->getFilter(0), &ref, nearest);
                if (ref != 0) crowd->requestMoveTarget(i, ref, nearest);
            }
        }
        if (rays) {
            for (int i = 0; i < kRays; ++i) {
                const Vector3 o = load.rayOrigins[static_cast<std::size_t>(i)];
                const Vector3 e = o + load.rayDirections[static_cast<std::size_t>(i)] * kRayLength;
                const btVector3 from(o.x, o.y, o.z), to(e.x, e.y, e.z);
                BareLayerRay cb(from, to, kProjectileMask);
                dynamics.rayTest(from, to, cb);
                // Only whether something was hit is counted; the total can be compared with the
                // seam's ray_hits.
                if (cb.hasHit()) ++hits;
            }
            load.AdvanceRays();
        }
        if (overlaps) {
            for (int i = 0; i < kOverlaps; ++i) {
                const Vector3 c = load.overlapCenters[static_cast<std::size_t>(i)];
                BareOverlap cb;
                cb.center = btVector3(c.x, c.y, c.z);
                cb.radiusSq = kOverlapRadius * kOverlapRadius;
                cb.mask = kMonsterMask;
                const btVector3 r(kOverlapRadius, kOverlapRadius, kOverlapRadius);
                // The sphere's bounding box picks the candidates from the broadphase tree; the
                // callback then does the distance test.
                broadphase.aabbTest(cb.center - r, cb.center + r, cb);
                found += cb.found;
            }
        }
        // Monsters' bodies go where the crowd put them in the last step; then physics steps,
        // then the crowd walks.
        for (int i = 0; i < kAgents; ++i) {
            const float* p = crowd->getAgent(i)->npos;
            monsters[static_cast<std::size_t>(i)]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p[0], p[1] + 1.0f, p[2])));
        }
        // Zero substeps makes Bullet take one step of exactly the time given, with no accumulator
        // that could run none or several.
        dynamics.stepSimulation(kStep, 0, kStep);
        crowd->update(kStep, nullptr);
        ++step;
    }
};

// ---------------------------------------------------------------- benchmarks

void Configure(LoadDriver& d, int what) {
    // Turning walking off only stops new destinations. Agents keep moving towards their last one
    // and the crowd is still updated, so its cost remains in every variant.
    d.walking = (what & 1) != 0;
    d.rays = (what & 2) != 0;
    d.overlaps = (what & 4) != 0;
}

template <class Stage>
void Finish(benchmark::State& state, StepTimer& timer, std::uint64_t steps, std::uint64_t newAllocs, std::uint64_t libAllocs) {
    // Both allocation counts arrive as finished numbers, so the copy that Report() sorts is not
    // included in them.
    timer.Report(state);
    state.counters["allocs_per_step"] = static_cast<double>(newAllocs) / static_cast<double>(steps);
    state.counters["lib_allocs_per_step"] = static_cast<double>(libAllocs) / static_cast<double>(steps);
}

void BM_StageStep_Seam(benchmark::State& state) {
    SeamStage stage(state.range(1) != 0);
    Configure(*stage.driver, static_cast<int>(state.range(0)));
    // The warm steps have already cast rays, so their hits are dropped.
    stage.driver->hits = 0;
    StepTimer timer;
    std::uint64_t steps = 0;
    // Opened after the stage and the timer are built, which keeps construction, warm-up and the
    // sample buffer's reservation out of the count.
    const Brannock::Bench::AllocationScope allocations;
    const std::uint64_t lib0 = gLibraryAllocations;
    for (auto _ : state) {
        timer.Time([&] { stage.world.Step(kStep); });
        ++steps;
    }
    Finish<SeamStage>(state, timer, steps, allocations.Count(), gLibraryAllocations - lib0);
    state.counters["ray_hits"] = stage.driver->hits;
}

void BM_StageStep_Bare(benchmark::State& state) {
    BareStage stage(state.range(1) != 0);
    const int what = static_cast<int>(state.range(0));
    stage.walking = (what & 1) != 0;
    stage.rays = (what & 2) != 0;
    stage.overlaps = (what & 4) != 0;
    stage.hits = 0;
    StepTimer timer;
    std::uint64_t steps = 0;
    const Brannock::Bench::AllocationScope allocations;
    const std::uint64_t lib0 = gLibraryAllocations;
    for (auto _ : state) {
        timer.Time([&] { stage.Step(); });
        ++steps;
    }
    Finish<BareStage>(state, timer, steps, allocations.Count(), gLibraryAllocations - lib0);
    state.counters["ray_hits"] = stage.hits;
}

// The whole load, one seam step and one bare step in turn, so both see the same machine.
void BM_StageStep_Interleaved(benchmark::State& state) {
    SeamStage seam;
    BareStage bare;
    const int what = static_cast<int>(state.range(0));
    Configure(*seam.driver, what);
    bare.walking = (what & 1) != 0;
    bare.rays = (what & 2) != 0;
    bare.overlaps = (what & 4) != 0;
    StepTimer seamTimer, bareTimer;
    std::uint64_t steps = 0;
    // Summed step by step, because both sides raise the same global counters and one difference
    // over the whole loop could not tell them apart.
    std::uint64_t seamAllocs = 0, bareAllocs = 0, seamLib = 0, bareLib = 0;
    for (auto _ : state) {
        {
            // The scope and lib0 enclose one side's step only, and close before the other side
            // runs.
            const Brannock::Bench::AllocationScope a;
            const std::uint64_t lib0 = gLibraryAllocations;
            seamTimer.Time([&] { seam.world.Step(kStep); });
            seamAllocs += a.Count();
            seamLib += gLibraryAllocations - lib0;
        }
        {
            const Brannock::Bench::AllocationScope a;
            const std::uint64_t lib0 = gLibraryAllocations;
            bareTimer.Time([&] { bare.Step(); });
            bareAllocs += a.Count();
            bareLib += gLibraryAllocations - lib0;
        }
        ++steps;
    }
    // Runs after the loop, so its copy is not counted. It needs at least one sample, which the
    // fixed iteration count provides.
    const auto stat = [](const std::vector<double>& v, double& mean, double& p99) {
        std::vector<double> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0.0;
        for (double m : sorted) sum += m;
        mean = sum / static_cast<double>(sorted.size());
        p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    };
    double sm = 0, sp = 0, bm = 0, bp = 0;
    stat(seamTimer.micros, sm, sp);
    stat(bareTimer.micros, bm, bp);
    state.counters["seam_mean_us"] = sm;
    state.counters["seam_p99_us"] = sp;
    state.counters["bare_mean_us"] = bm;
    state.counters["bare_p99_us"] = bp;
    // Extra cost of the seam relative to the bare step: means of 110 and 100 microseconds give 10.
    state.counters["seam_over_bare_pct"] = (sm / bm - 1.0) * 100.0;
    // Adds operator new and library allocations together, where Finish() reports them as two
    // counters.
    state.counters["seam_allocs_per_step"] = static_cast<double>(seamAllocs + seamLib) / static_cast<double>(steps);
    state.counters["bare_allocs_per_step"] = static_cast<double>(bareAllocs + bareLib) / static_cast<double>(steps);
}
// range(0): 1 walking, 2 rays, 4 overlaps (7: the whole load).
BENCHMARK(BM_StageStep_Interleaved)->ArgName("load")->Arg(7)->Arg(1)->Arg(2)->Arg(4)->Iterations(kMeasuredSteps)->Unit(benchmark::kMicrosecond);

// Every agent told a new destination in the same step, twice a second: the request budget
// (range(0) per step) spreads the wave out; 1000 serves it in one step.
void BM_DestinationWave(benchmark::State& state) {
    SeamStage stage;
    // Switches off the driver's own re-targeting, rays and overlaps, so the waves below are the
    // only source of new destinations.
    Configure(*stage.driver, 0);
    // Starts from the stage's current settings, so that only the budget changes.
    NavigationSettings settings = NavigationWorld::For(stage.world).settings();
    settings.pathRequestsPerStep = static_cast<int>(state.range(0));
    NavigationWorld::For(stage.world).SetSettings(settings);  // read per step; the mesh stays
    StepTimer timer;
    int step = 0;
    for (auto _ : state) {
        // 25 steps of 0.02 s make half a second. With a budget of 20 the 200 requests need ten
        // steps, so a wave is served before the next one starts.
        if (step % 25 == 0) {
            // Alternate between two far corners so every path is long and new.
            const Vector3 target = (step / 25) % 2 == 0 ? Vector3{30.0f, 0.0f, 30.0f} : Vector3{-30.0f, 0.0f, -30.0f};
            // Given outside the timed call: the samples show what the world step does with the
            // requests, not the cost of making them.
            for (NavMeshAgent* a : stage.driver->agents) a->SetDestination(target);
        }
        timer.Time([&] { stage.world.Step(kStep); });
        ++step;
    }
    timer.Report(state);
    // The costliest step of each wave's first half second, averaged over the waves.
    double worst = 0.0, sum = 0.0;
    int waves = 0;
    for (std::size_t i = 0; i < timer.micros.size(); ++i) {
        // A wave is closed by the first step of the next one: samples 0 to 24 are added when i
        // reaches 25. The i > 0 test keeps an empty wave from being added at the start.
        if (i % 25 == 0 && i > 0) {
            sum += worst;
            ++waves;
            worst = 0.0;
        }
        worst = std::max(worst, timer.micros[i]);
    }
    // A run of 25 samples or fewer closes no wave, and the counter is then left out instead of
    // dividing by zero.
    if (waves > 0) state.counters["wave_worst_step_us"] = sum / waves;
}
BENCHMARK(BM_DestinationWave)->ArgName("budget")->Arg(20)->Arg(1000)->Iterations(kMeasuredSteps)->Unit(benchmark::kMicrosecond);

// Loading a stage: the bake of the arena (100 x 100 ground, 200 obstacles) when its scene loads.
void BM_BakeArena(benchmark::State& state) {
    // Its constructor has already baked once and run the warm steps, so the loop times repeated
    // bakes of a stage that is in use.
    SeamStage stage;
    NavigationWorld& nav = NavigationWorld::For(stage.world);
    for (auto _ : state) benchmark::DoNotOptimize(nav.Rebuild());
    state.counters["polygons"] = nav.stats().polygons;
}
BENCHMARK(BM_BakeArena)->Unit(benchmark::kMillisecond)->Iterations(5);

// Pieces of the load, seam then bare: range(0) 1 walking, 2 rays, 4 overlaps (7: all of it);
// range(1) crowd avoidance on or off.
void Piece(benchmark::internal::Benchmark* b, int load, int avoid) {
    // The order matters: load becomes range(0) and avoid range(1), as both step benchmarks read
    // them.
    b->ArgNames({"load", "avoid"})->Args({load, avoid})->Iterations(kMeasuredSteps)->Unit(benchmark::kMicrosecond);
}
// Each seam run is registered next to the bare run with the same arguments, so the two appear
// together in the results.
BENCHMARK(BM_StageStep_Seam)->Apply([](auto* b) { Piece(b, 7, 1); });
BENCHMARK(BM_StageStep_Bare)->Apply([](auto* b) { Piece(b, 7, 1); });
BENCHMARK(BM_StageStep_Seam)->Apply([](auto* b) { Piece(b, 1, 1); });
BENCHMARK(BM_StageStep_Bare)->Apply([](auto* b) { Piece(b, 1, 1); });
BENCHMARK(BM_StageStep_Seam)->Apply([](auto* b) { Piece(b, 2, 1); });
BENCHMARK(BM_StageStep_Bare)->Apply([](auto* b) { Piece(b, 2, 1); });
BENCHMARK(BM_StageStep_Seam)->Apply([](auto* b) { Piece(b, 4, 1); });
BENCHMARK(BM_StageStep_Bare)->Apply([](auto* b) { Piece(b, 4, 1); });
// The full load again with avoidance off; set against the first pair, it shows what steering
// around neighbours costs on each side.
BENCHMARK(BM_StageStep_Seam)->Apply([](auto* b) { Piece(b, 7, 0); });
BENCHMARK(BM_StageStep_Bare)->Apply([](auto* b) { Piece(b, 7, 0); });

}  // namespace
