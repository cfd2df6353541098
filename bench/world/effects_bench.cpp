// Per-frame cost of the effect-side seams in steady play: particle systems (idle pools and a busy
// fight), animators of a wave of monsters attacking, the camera rig with its shakes and the
// player's aiming solvers.
// Allocations are counted once everything is warm; steady play should make none.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "alloc_counter.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/camera_shake_animations.h"
#include "platform/camera/dolly_cart.h"
#include "platform/camera/virtual_camera.h"
#include "platform/effects/effect_presets.h"
#include "platform/effects/effects_system.h"
#include "platform/effects/particle_system.h"
#include "platform/ik/aim_ik.h"
#include "platform/runtime/engine.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Pooled effects as a stage keeps them: `count` systems of every kind, parked and stopped.
std::vector<ParticleSystem*> MakeEffects(World& world, int count) {
    std::vector<ParticleSystem*> out;
    for (int i = 0; i < count; ++i) {
        auto* ps = world.CreateGameObject("Effect")->AddComponent<ParticleSystem>();
        ConfigureEffect(*ps, static_cast<EffectPreset>(i % (static_cast<int>(EffectPreset::Footstep) + 1)));
        ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        out.push_back(ps);
    }
    return out;
}

// 300 parked effects, nothing playing: what the effects cost when nothing happens (and headless).
void BM_EffectsIdleFrame(benchmark::State& state) {
    World world;
    MakeEffects(world, 300);
    world.StepFrames(2);
    EffectsSystem& effects = EffectsSystem::Of(world);
    Brannock::Bench::TimeFrames(state, [&] { effects.Update(kFrame, kFrame); });
}
BENCHMARK(BM_EffectsIdleFrame)->Unit(benchmark::kMicrosecond);

// A fight: 300 pooled effects (a ninth of them looping blood fountains), `range(0)` of them
// restarted each frame the way pool objects are (clear, simulate one cycle, play); headless
// when `range(1)` is 1.
void BM_EffectsBusyFrame(benchmark::State& state) {
    World world;
    std::vector<ParticleSystem*> effects = MakeEffects(world, 300);
    const auto restarts = static_cast<int>(state.range(0));
    ParticleSystem::SetHeadless(state.range(1) != 0);
    EffectsSystem& system = EffectsSystem::Of(world);
    std::size_t next = 0;
    const auto frame = [&] {
        for (int i = 0; i < restarts; ++i) {
            ParticleSystem* ps = effects[next];
            next = (next + 1) % effects.size();
            ps->Clear();
            ps->Simulate(ps->main.duration);
            ps->Play();
        }
        system.Update(kFrame, kFrame);
    };
    for (int i = 0; i < 120; ++i) frame();  // warm
    Brannock::Bench::TimeFrames(state, frame);
    state.counters["live_particles"] = system.liveParticleCount();
    ParticleSystem::SetHeadless(false);
}
BENCHMARK(BM_EffectsBusyFrame)->ArgsProduct({{10, 30}, {0, 1}})->Unit(benchmark::kMicrosecond);

std::shared_ptr<const AnimatorController> ZombieController() {
    AnimatorControllerBuilder b("Zombie");
    b.Float("Speed").Float("MultiplyValueForAttack", 1.0f).Trigger("Attack").Trigger("Jump");
    b.Layer("Base Layer");
    b.State("Idle", 1.0f).Loop().Event(0.4f, "Footstep").Event(0.9f, "Footstep");
    b.Transition("Attack").When("Attack").Transition("Jump").When("Jump");
    b.State("Attack", 1.2f).SpeedParameter("MultiplyValueForAttack").Event(0.6f, "AttackEnd");
    b.Transition("Idle").ExitTime(1.0f);
    b.State("Jump", 0.5f).Transition("Idle").ExitTime(1.0f);
    return b.Build();
}

// 200 monsters walking (two footstep events a loop) and attacking every 2 s, staggered.
void BM_AnimatorsFrame(benchmark::State& state) {
    World world;
    const auto controller = ZombieController();
    std::vector<Animator*> animators;
    int blows = 0;
    for (int i = 0; i < 200; ++i) {
        auto* a = world.CreateGameObject("Zombie")->AddComponent<Animator>(controller);
        a->animationEvent().AddListener([&blows](std::string_view name) { blows += name == "AttackEnd" ? 1 : 0; });
        animators.push_back(a);
    }
    world.StepFrames(2);
    AnimationSystem& system = AnimationSystem::Of(world);
    int tick = 0;
    const auto frame = [&] {
        // 120 frames between attacks, each monster on its own frame of the cycle.
        for (std::size_t i = static_cast<std::size_t>(tick % 120); i < animators.size(); i += 120) {
            Animator* a = animators[i];
            a->SetFloat("MultiplyValueForAttack", i % 3 == 0 ? 2.0f : 1.0f);
            a->SetFloat("Speed", 0.0f);
            a->Play("Idle");
            a->SetTrigger("Attack");
        }
        ++tick;
        system.Update(kFrame, kFrame);
    };
    for (int i = 0; i < 240; ++i) frame();
    Brannock::Bench::TimeFrames(state, frame);
    state.counters["blows"] = blows;
}
BENCHMARK(BM_AnimatorsFrame)->Unit(benchmark::kMicrosecond);

// The stage camera in play: a rail cart with a virtual camera, the brain blending, a shot shake
// every fifth frame and the hit shake now and then, over a whole frame of the world.
void BM_CameraRigFrame(benchmark::State& state) {
    World world;
    auto* path = world.CreateGameObject("Path")->AddComponent<CameraPath>();
    path->SetWaypoints({{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}});
    path->looped = true;
    auto* cart = world.CreateGameObject("DollyCart")->AddComponent<DollyCart>();
    cart->SetPath(path);
    cart->speed = 0.3f;
    auto* vcam = world.CreateGameObject("VirtualCamera")->AddComponent<VirtualCamera>();
    vcam->SetFollow(cart->transform());
    vcam->SetLookAt(cart->transform());
    GameObject* mount = world.CreateGameObject("CameraPositionAxis");
    GameObject* shot = world.CreateGameObject("Shake", mount->transform());
    GameObject* hit = world.CreateGameObject("Hit", shot->transform());
    GameObject* cam = world.CreateGameObject("Main Camera", hit->transform());
    cam->AddComponent<CameraBrain>()->defaultBlend = 0.5f;
    auto* shotShake = shot->AddComponent<Animator>(BuildShotShakeController());
    auto* hitShake = hit->AddComponent<Animator>(BuildHitShakeController());
    int tick = 0;
    const auto frame = [&] {
        if (tick % 5 == 0) {
            shotShake->Play("cameraShakeIdle", -1, 0.0f);
            shotShake->SetTrigger("CameraBigShakeTrigger");
            shotShake->Play("cameraShakeIdle", -1, 0.0f);
            shotShake->SetTrigger("CameraSmallShakeTrigger");
        }
        if (tick % 90 == 0) {
            hitShake->Play("Idle", -1, 0.0f);
            hitShake->SetTrigger(tick % 180 == 0 ? "Vertical" : "Horizontal");
        }
        if (tick % 300 == 0) vcam->SetEnabled(!vcam->enabled());
        ++tick;
        world.Step(kFrame);
    };
    for (int i = 0; i < 600; ++i) frame();
    Brannock::Bench::TimeFrames(state, frame);
}
BENCHMARK(BM_CameraRigFrame)->Unit(benchmark::kMicrosecond);

// The player's arm and head following a gliding aim target, over a whole frame of the world.
void BM_AimSolversFrame(benchmark::State& state) {
    World world;
    GameObject* body = world.CreateGameObject("Player");
    GameObject* spine = world.CreateGameObject("Spine", body->transform());
    spine->transform()->SetLocalPosition({0, 1.2f, 0});
    GameObject* head = world.CreateGameObject("Head", spine->transform());
    head->transform()->SetLocalPosition({0, 0.5f, 0});
    GameObject* shoulder = world.CreateGameObject("Shoulder", spine->transform());
    shoulder->transform()->SetLocalPosition({0.2f, 0.3f, 0});
    GameObject* elbow = world.CreateGameObject("Elbow", shoulder->transform());
    elbow->transform()->SetLocalPosition({0.3f, 0, 0});
    GameObject* hand = world.CreateGameObject("Hand", elbow->transform());
    hand->transform()->SetLocalPosition({0.3f, 0, 0});
    GameObject* target = world.CreateGameObject("Aim IK Target");
    auto* aim = body->AddComponent<AimIK>();
    aim->AddBone(shoulder->transform());
    aim->AddBone(elbow->transform());
    aim->AddBone(hand->transform());
    aim->SetAimTransform(hand->transform(), Vector3::right());
    aim->SetTarget(target->transform());
    auto* look = body->AddComponent<LookAtIK>();
    look->AddSpine(spine->transform());
    look->SetHead(head->transform());
    look->SetTarget(target->transform());
    float angle = 0.0f;
    const auto frame = [&] {
        angle += 0.02f;
        target->transform()->SetPosition({6.0f * std::sin(angle), 1.5f, 6.0f * std::cos(angle)});
        world.Step(kFrame);
    };
    for (int i = 0; i < 60; ++i) frame();
    Brannock::Bench::TimeFrames(state, frame);
    state.counters["aim_error_deg"] = aim->AngleToTarget();
}
BENCHMARK(BM_AimSolversFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
