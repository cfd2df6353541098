/*
 * Times a monster's melee attack and delivers the blow when the monster's attack-end event fires.
 * Attack or Attack2X advances one shared timing and starts the animation; the event later calls
 * Hit, which makes the player react, handles sound and effect, and raises the damage last. The two
 * halves meet only through that event, so with none given the animation still plays but no blow
 * follows from here.
 */
#include "monsters/attack/melee_attack_module.h"

#include "monsters/entity/monster.h"
#include "monsters/monster_settings.h"
#include "platform/audio/audio.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"
#include "pooling/pooled_effect.h"

namespace VeldmarkStudio::Brannock {

MeleeAttackModule::MeleeAttackModule(const MeleeAttackParts& parts)
    : me(parts.me), target(parts.target), haveHitByTarget(parts.targetHit), haveHealthByTarget(parts.targetHealth),
      isNamed(parts.isNamed), attackEndEvent_(parts.attackEndEvent) {
    if (parts.settings != nullptr) {
        timing_.attackDelay = parts.settings->AttackDelay();
        damage = parts.settings->Damage();
        meleeEffect = parts.settings->MeleeEffect();
    }
    // Filled after the settings are read, so the first armed frame already passes the delay: with
    // a delay of 2, a frame of 0.02 gives 2.02 > 2.
    timing_.attackDeltaTime = timing_.attackDelay;
    // Assembled as the monster spawns: the bites are ready before the first one lands.
    EnsureStagePool(meleeEffect, kPooledBites);
    if (parts.targetHit != nullptr) targetObject_ = parts.targetHit->Me();
    if (parts.me != nullptr) monster_ = parts.me->gameObject()->GetComponent<Monster>();
    if (attackEndEvent_ != nullptr) {
        // The event lives on the monster's body and may outlast this module (or go first).
        std::weak_ptr<bool> alive = alive_;
        // Destroying the module frees alive_, so an event fired later finds the weak pointer
        // expired and never touches this.
        attackEndListener_ = attackEndEvent_->AddListener([this, alive] {
            if (!alive.expired()) Hit();
        });
    }
}

MeleeAttackModule::~MeleeAttackModule() = default;

// Call this or Attack2X once per frame, not both: each call adds the frame's time to the same
// counter.
void MeleeAttackModule::Attack(ICharacterAnimatorModule& animator) {
    timing_.DoAttack(animator, false, Engine::Time::deltaTime());
}

void MeleeAttackModule::Attack2X(ICharacterAnimatorModule& animator) {
    timing_.DoAttack(animator, true, Engine::Time::deltaTime());
}

void MeleeAttackModule::Hit() {
    // A strike still in the air when the monster dies does not land.
    if (const Monster* m = monster_.get(); m != nullptr && m->IsDeadMonster()) return;
    // The hit part is a plain pointer that cannot tell when the player is gone, so the object
    // reference is checked before it is used. Without a hit part the whole blow is dropped, damage
    // included.
    if (haveHitByTarget == nullptr || targetObject_.get() == nullptr) return;
    haveHitByTarget->Hit(Engine::Vector3{});

    Engine::Transform* const player = target.get();
    if (isNamed) {
        if (Engine::AudioSystem* audio = Engine::AudioSystem::CurrentOrNull()) {
            audio->FireCustomEvent("SFX_NamedMonsterAttack", player != nullptr ? player->position() : Engine::Vector3{});
        }
        Engine::Debug::Log(kNamedSoundLog);
    } else {
        Engine::Debug::Log(kNoSoundLog);
    }

    Engine::Transform* const own = me.get();
    if (!meleeEffect.empty() && own != nullptr) {
        if (Engine::GameObject* effect = SpawnPooledEffect(meleeEffect, kPooledBites, own->position() + Engine::Vector3::up(),
                                                           Engine::Quaternion::identity())) {
            Engine::Transform* t = effect->transform();
            t->SetPosition(own->position() + Engine::Vector3::up());
            if (player != nullptr) t->LookAt(player->position());
            const Engine::Vector3 e = t->eulerAngles();
            // Heading and roll come from LookAt while the pitch is replaced: a heading of 30
            // degrees becomes Euler(-90, 120, roll).
            t->SetRotation(Engine::Quaternion::Euler(-90.0f, e.y + 90.0f, e.z));
        }
    }

    if (haveHealthByTarget != nullptr) {
        haveHealthByTarget->GetDamagedEvent().Invoke(damage, Engine::Vector3{}, "default",
                                                     ProjectileSettings::GunType::MonsterMelee_0);
    }
}

}  // namespace VeldmarkStudio::Brannock
