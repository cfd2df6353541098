#pragma once
// What a scene's frame would cost on the bare libraries: a Detour crowd of the scene's live
// agents on a mesh baked from the same colliders with the same request budget, and a Bullet
// world with the same static colliders (as boxes), a kinematic capsule per agent and as many
// jointed dynamic bodies as the scene's ragdolls have, frame by frame: ragdolls come and go as
// monsters die and float away, so the bare world drops in fresh chains and takes old ones out
// as the scene's count moves (MatchDynamicBodies). Benchmarks step it beside the game's own
// frame, in the same run, to show what the seams and the game add.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/navigation/navigation.h"
#include "platform/navigation/navigation_internal.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"

namespace Brannock::Bench {

using BenchClock = std::chrono::steady_clock;
inline constexpr float kBareStep = 0.02f;

[[nodiscard]] inline double BenchMicros(BenchClock::time_point a, BenchClock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// Per-frame samples of one figure.
struct Series {
    // Room for the whole run, so recording a frame never reallocates between measured frames.
    explicit Series(std::size_t frames = 60 * 60) { v.reserve(frames); }
    std::vector<double> v;
    void Add(double x) { v.push_back(x); }
    [[nodiscard]] double Mean() const {
        double s = 0.0;
        for (double x : v) s += x;
        return v.empty() ? 0.0 : s / static_cast<double>(v.size());
    }
    [[nodiscard]] double Max() const { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }
    [[nodiscard]] double P99() const {
        if (v.empty()) return 0.0;
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s[std::min(s.size() - 1, s.size() * 99 / 100)];
    }
};

// The scene's agents and bodies straight on the libraries.
struct BareScene {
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
    Engine::detail::NavMeshPtr mesh;
    Engine::detail::NavQueryPtr query;
    Engine::detail::CrowdPtr crowd;
    int agents = 0;
    int step = 0;
    int budget = 16;
    int chains_ = 0;  // chains made; the agents' capsules follow their limbs in `bodies`
    int first_ = 0;   // the oldest chain in the world
    int live_ = 0;    // chains in the world
    Engine::Vector3 centre_{};

    static constexpr int kChainLimbs = 11;

    // `dynamicBodies`: the scene's jointed bodies now; `maxDynamicBodies`: the most it will have.
    BareScene(Engine::World& world, Engine::Vector3 centre, int dynamicBodies, int maxDynamicBodies = 0) {
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        // Statics: every collider without a body, as its bounding box.
        for (const Engine::Collider* c : world.FindObjectsOfType<Engine::Collider>()) {
            if (c->GetComponent<Engine::Rigidbody>() != nullptr || c->GetComponentInParent<Engine::Rigidbody>() != nullptr) continue;
            const Engine::Bounds b = c->bounds();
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
        // The ragdolls: chains of eleven jointed limbs dropped about the field, made for the most
        // the scene can hold and put into the world as its count asks.
        const int chains = (std::max(dynamicBodies, maxDynamicBodies) + kChainLimbs - 1) / kChainLimbs;
        btVector3 inertia;
        limb.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < chains * kChainLimbs; ++i) {
            motions.push_back(std::make_unique<btDefaultMotionState>(btTransform::getIdentity()));
            auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, motions.back().get(), &limb, inertia));
            if (i % kChainLimbs != 0) {
                joints.push_back(std::make_unique<btPoint2PointConstraint>(*bodies.back(), *body, btVector3(0, 0.25f, 0), btVector3(0, -0.25f, 0)));
            }
            bodies.push_back(std::move(body));
        }
        chains_ = chains;
        centre_ = centre;
        MatchDynamicBodies(dynamicBodies);
        // The crowd: the same mesh, the monsters' agents where they stand now.
        Engine::detail::BakeInput input;
        Engine::detail::GatherBakeInput(world, input);
        int polygons = 0;
        const Engine::NavigationSettings settings = Engine::NavigationWorld::For(world).settings();
        budget = settings.pathRequestsPerStep;
        mesh = Engine::detail::BakeNavMesh(input, settings, polygons);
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
        crowd->getEditableFilter(0)->setIncludeFlags(Engine::detail::kWalkFlag);
        for (const Engine::NavMeshAgent* a : world.FindObjectsOfType<Engine::NavMeshAgent>()) {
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
            Engine::detail::ToDt(a->transform()->position(), pos);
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
    ~BareScene() {
        MatchDynamicBodies(0);
        for (std::size_t i = static_cast<std::size_t>(chains_ * kChainLimbs); i < bodies.size(); ++i) dynamics.removeRigidBody(bodies[i].get());
        for (auto& o : statics) dynamics.removeCollisionObject(o.get());
    }

    // As many chains in the world as `dynamicBodies` fill: a new one is dropped in fresh (as a
    // monster's body falls when it dies), the oldest goes out first. Returns the time it took, in
    // microseconds (the scene pays for its own ragdolls coming and going inside its frame).
    double MatchDynamicBodies(int dynamicBodies) {
        const auto t0 = BenchClock::now();
        const int wanted = std::min((dynamicBodies + kChainLimbs / 2) / kChainLimbs, chains_);
        while (live_ < wanted) {
            const int chain = (first_ + live_) % (chains_);
            const float x = centre_.x + static_cast<float>(chain % 10) * 2.0f - 10.0f;
            const float z = centre_.z + static_cast<float>(chain / 10) * 3.0f + 4.0f;
            for (int k = 0; k < kChainLimbs; ++k) {
                btRigidBody& b = *bodies[static_cast<std::size_t>(chain * kChainLimbs + k)];
                b.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x, 0.3f + 0.5f * static_cast<float>(k), z)));
                b.getMotionState()->setWorldTransform(b.getWorldTransform());
                b.setLinearVelocity(btVector3(0, 0, 0));
                b.setAngularVelocity(btVector3(0, 0, 0));
                b.clearForces();
                dynamics.addRigidBody(&b);
                b.activate(true);
                if (k != 0) dynamics.addConstraint(joints[static_cast<std::size_t>(chain * (kChainLimbs - 1) + k - 1)].get(), true);
            }
            ++live_;
        }
        while (live_ > wanted) {
            const int chain = first_;
            for (int k = kChainLimbs - 1; k >= 0; --k) {
                if (k != 0) dynamics.removeConstraint(joints[static_cast<std::size_t>(chain * (kChainLimbs - 1) + k - 1)].get());
                dynamics.removeRigidBody(bodies[static_cast<std::size_t>(chain * kChainLimbs + k)].get());
            }
            first_ = (first_ + 1) % (chains_);
            --live_;
        }
        return BenchMicros(t0, BenchClock::now());
    }
    [[nodiscard]] int LiveDynamicBodies() const { return live_ * kChainLimbs; }

    // One physics step: bodies placed, physics, then the crowd with this step's requests.
    void Step(Engine::Vector3 target, double& physics, double& crowdTime) {
        const auto t0 = BenchClock::now();
        const std::size_t first = static_cast<std::size_t>(chains_ * kChainLimbs);
        for (int i = 0; i < agents; ++i) {
            const float* p = crowd->getAgent(i)->npos;
            bodies[first + static_cast<std::size_t>(i)]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p[0], p[1] + 0.9f, p[2])));
        }
        dynamics.stepSimulation(kBareStep, 0, kBareStep);
        const auto t1 = BenchClock::now();
        const float ext[3] = {2.0f, 4.0f, 2.0f};
        float t[3];
        Engine::detail::ToDt(target, t);
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(t, ext, crowd->getFilter(0), &ref, nearest);
        for (int k = 0; k < budget && agents > 0; ++k) {
            if (ref != 0) crowd->requestMoveTarget((step * budget + k) % agents, ref, nearest);
        }
        crowd->update(kBareStep, nullptr);
        ++step;
        const auto t2 = BenchClock::now();
        physics += BenchMicros(t0, t1);
        crowdTime += BenchMicros(t1, t2);
    }
};

}  // namespace Brannock::Bench
