/*
 * Hangs a flash object under a target and lights its projector for a short blink driven by a
 * coroutine. Make builds and places the copy, Awake leaves the projector dark, and each Active
 * call restarts the blink. Deactive cuts a blink short.
 */
#include "pooling/muzzle_flash.h"

#include "platform/graphics/renderers.h"
#include "platform/log/log.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"

namespace VeldmarkStudio::Brannock {

namespace {
constexpr float kBlinkSeconds = 0.05f;
}

Engine::GameObject* MuzzleFlashFactory::Make(Engine::Transform* target) {
    Engine::World& world = Engine::World::Current();
    const Engine::ObjectTemplate* t = world.FindTemplate(Template);
    if (t == nullptr) {
        Engine::Debug::LogError("[MuzzleFlashFactory] no muzzle flash template \"" + Template + "\"");
        return nullptr;
    }
    Engine::GameObject* copy = world.Instantiate(*t, target);
    copy->SetName("MuzzleFlash");
    // A template without a MuzzleFlash component still yields a copy, just without the initial
    // placement.
    if (auto* flash = copy->GetComponent<MuzzleFlash>()) flash->Initialize();
    return copy;
}

void MuzzleFlash::Awake() {
    projector_ = GetComponentInChildren<Engine::LightProjector>(true);
    if (auto* p = projector_.get()) p->SetEnabled(false);
}

void MuzzleFlash::Initialize() {
    transform()->SetLocalPosition(InitLocalPosition);
    transform()->SetLocalRotation(Engine::Quaternion::Euler(InitLocalRotation));
}

void MuzzleFlash::Active() {
    // The old blink must go first, or its switch-off would cut the new one short: a second shot at
    // 0.03 s stays lit until 0.08 s, not 0.05 s.
    StopCoroutine(blinkRoutine);
    blinkRoutine = StartCoroutine(BlinkRoutine(), "BlinkRoutine");
    blinkStarted_ = true;
}

void MuzzleFlash::Deactive() {
    if (!blinkStarted_) return;
    StopCoroutine(blinkRoutine);
    // A stopped routine never reaches its own switch-off, so the projector is turned off here.
    if (auto* p = projector_.get()) p->SetEnabled(false);
}

bool MuzzleFlash::IsLit() const {
    const auto* p = projector_.get();
    return p != nullptr && p->enabled();
}

Engine::Routine MuzzleFlash::BlinkRoutine() {
    if (auto* p = projector_.get()) p->SetEnabled(true);
    co_await Engine::Wait::Seconds(kBlinkSeconds);
    // Fetched again after the wait, since the projector may have been destroyed in the meantime.
    if (auto* p = projector_.get()) p->SetEnabled(false);
}

}  // namespace VeldmarkStudio::Brannock
