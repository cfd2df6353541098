/*
 * Plays the reactions of scenery and barriers to being struck. Prop::Hit picks bounce and sound by
 * PropType, then takes a dust effect from the shared pool and turns it away from the prop.
 * Barrier::Hit only bounces and blinks. Missing animators, audio, pools or blinks each drop their
 * own part of the reaction and leave the rest working.
 */
#include "feedback/prop.h"

#include "monsters/monster_parts.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/log/log.h"
#include "platform/math/quaternion.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "pooling/pool_manager.h"
#include "pooling/pool_object.h"

namespace VeldmarkStudio::Brannock {

namespace {
void Sound(std::string_view event, Engine::Vector3 at) {
    if (Engine::AudioSystem* audio = Engine::AudioSystem::CurrentOrNull()) audio->FireCustomEvent(event, at);
}
}  // namespace

void Prop::Awake() {
    if (animator.get() == nullptr) animator = GetComponentInChildren<Engine::Animator>(true);
}

void Prop::Bounce() {
    Engine::Animator* a = animator.get();
    if (a == nullptr) return;
    // Goes back to "Empty" before the trigger is set, so a hit during a bounce asks for it from
    // the same state as the first.
    a->Play("Empty");
    a->SetTrigger("Pong");
}

void Prop::Hit(Engine::Vector3 hitPositon) {
    const Engine::Vector3 at = transform()->position();
    switch (PropType) {
        case Type::Objects:
            Bounce();
            Sound("ObjectsHit", at);
            break;
        case Type::Bush:
            Bounce();
            Sound("SFX_BushHit", at);
            break;
        case Type::House: Sound("SFX_RockHit", at); break;
        case Type::Metal: Sound("ObjectsHit", at); break;
    }
    PoolManager* pools = PoolManager::Instance;
    if (HitEffect.empty() || pools == nullptr) return;
    // Asked for ahead of each Spawn, so the effect needs no pool set up elsewhere.
    pools->MakePool(HitEffect, nullptr, kHitEffectPoolSize);
    // Facing the prop, then turned round: the dust flies back towards the shooter.
    Engine::Vector3 toProp = at - hitPositon;
    // Dropping the height keeps the dust level. A prop at the origin struck at (0, 1, -2) gives
    // (0, 0, 2), so the effect ends up facing -z, the side the hit came from.
    toProp.y = 0.0f;
    const Engine::Quaternion facing =
        toProp.sqrMagnitude() > 1e-8f ? Engine::Quaternion::LookRotation(toProp) : transform()->rotation();
    const Engine::Quaternion away = Engine::Quaternion::AngleAxis(180.0f, Engine::Vector3::up()) * facing;
    IPoolObject* spawned = pools->Spawn(HitEffect, hitPositon, away);
    // A failed spawn casts to null, and clone then keeps the earlier effect.
    if (auto* c = dynamic_cast<Engine::Component*>(spawned)) clone = c->gameObject();
    rotation = away.eulerAngles();
}

// Only the bounce: no sound or dust, and houses and metal do not react.
void Prop::HitByGlobalDamage() {
    if (PropType == Type::Objects || PropType == Type::Bush) Bounce();
}

void Barrier::Awake() {
    if (animator.get() == nullptr) animator = GetComponentInChildren<Engine::Animator>(true);
    // The copy constructor leaves blink out, so each clone looks up the one among its own children
    // here.
    blink = GetComponentInChildren<IBlink>(true);
}

void Barrier::Hit() {
    if (Engine::Animator* a = animator.get()) {
        a->Play("Empty");
        a->SetTrigger("Pong");
    }
    if (blink != nullptr) blink->Blink();
}

void Barrier::Broken() { Engine::Debug::Log(kBrokenLog); }

}  // namespace VeldmarkStudio::Brannock
