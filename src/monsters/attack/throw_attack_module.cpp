/*
 * Runs a monster's throwing attack, from the timed animation to the launch at its hit frame. The
 * constructor wires the parts: it adds a launcher to the anchor, listens to the attack-end event,
 * sets the impact's damage and asks for the pools. After that, two paths run separately: Attack
 * and Attack2X pass the frame time to the timing, which decides when an attack starts, and the
 * attack-end event calls LaunchProjectile. The attack calls themselves launch nothing, so without
 * that event the animation is not followed by a throw.
 */
#include "monsters/attack/throw_attack_module.h"

#include "monsters/attack/monster_exploding_projectile.h"
#include "monsters/attack/monster_grenade.h"
#include "monsters/attack/monster_projectile_launcher.h"
#include "monsters/attack/monster_projectile_templates.h"
#include "monsters/entity/monster.h"
#include "monsters/monster_settings.h"
#include "platform/audio/audio.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"
#include "player/projectile_settings.h"
#include "pooling/pooled_effect.h"

namespace VeldmarkStudio::Brannock {

ThrowAttackModule::ThrowAttackModule(const ThrowAttackParts& parts)
    : haveHit(parts.targetHit), haveHealth(parts.targetHealth), myTransform(parts.launcherAnchor),
      isNamed(parts.isNamed) {
    if (parts.targetHit != nullptr) targetObject_ = parts.targetHit->Me();
    MonsterSettings* const record = parts.settings;
    if (record != nullptr) {
        timing_.attackDelay = record->AttackDelay();
        damage = record->Damage();
    }
    // Starting the count at the full delay makes the first attack due at once: with a delay of 2 s
    // it starts at 2, not 0. This has to come after the record's delay is read.
    timing_.attackDeltaTime = timing_.attackDelay;
    if (Engine::Transform* anchor = parts.launcherAnchor) {
        monster_ = anchor->gameObject()->GetComponentInParent<Monster>();
        auto* launcher = anchor->gameObject()->AddComponent<MonsterProjectileLauncher>();
        if (record != nullptr) {
            launcher->projectileSettings = record->ProjectileSettings();
            launcher->gunSettings = record->GunSettings();
        }
        launcher->IsMonsterWeapon = true;
        // Relies on targetObject_ having been filled from targetHit above.
        if (Engine::GameObject* player = targetObject_.get()) launcher->Target = player->transform();
        projectileLauncher = launcher;
    }
    if (parts.attackEndEvent != nullptr) {
        // The listener is not removed on destruction, so the event may outlive this module. Only
        // the module owns alive_, so the weak pointer expires with it and the captured `this` is
        // then left untouched.
        std::weak_ptr<bool> alive = alive_;
        parts.attackEndEvent->AddListener([this, alive] {
            if (!alive.expired()) LaunchProjectile();
        });
    }
    // The impact effect is shared content: the last thrower assembled sets its damage for all.
    if (record != nullptr && record->ProjectileSettings() != nullptr) {
        const std::string impact = MonsterProjectileTemplates::ImpactOf(record->ProjectileSettings()->bombTemplate);
        if (!impact.empty()) MonsterGrenade::SetTemplateDamage(impact, damage);
        // Assembled as the monster spawns: its throws and their impacts are ready before the first.
        EnsureStagePool(record->ProjectileSettings()->bombTemplate, MonsterProjectileLauncher::kPooledThrows);
        EnsureStagePool(impact, MonsterExplodingProjectile::kPooledImpacts);
    }
}

ThrowAttackModule::~ThrowAttackModule() = default;

void ThrowAttackModule::DoAttack(ICharacterAnimatorModule& animator, bool isAnger) {
    // Attack is called every frame, but the sound below belongs only to frames in which the timing
    // reports an attack.
    if (!timing_.DoAttack(animator, isAnger, Engine::Time::deltaTime())) return;
    if (!isNamed) return;
    Engine::GameObject* player = targetObject_.get();
    // The sound is placed at the player's position, not the thrower's, and is skipped when there
    // is no audio system or no player.
    if (Engine::AudioSystem* audio = Engine::AudioSystem::CurrentOrNull(); audio != nullptr && player != nullptr) {
        audio->FireCustomEvent("SFX_NamedMonsterAttack", player->transform()->position());
    }
}

void ThrowAttackModule::Attack(ICharacterAnimatorModule& animator) { DoAttack(animator, false); }

void ThrowAttackModule::Attack2X(ICharacterAnimatorModule& animator) { DoAttack(animator, true); }

void ThrowAttackModule::LaunchProjectile() {
    // A throw still winding up when the monster dies is not made.
    if (const Monster* m = monster_.get(); m != nullptr && m->IsDeadMonster()) return;
    // Without a launcher anchor the constructor makes no launcher, and the hit frame passes
    // without a throw.
    if (MonsterProjectileLauncher* launcher = projectileLauncher.get()) launcher->Fire();
}

}  // namespace VeldmarkStudio::Brannock
