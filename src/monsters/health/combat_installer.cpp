/*
 * Connects the combat classes to the general monster code, which reaches them through two shared
 * sets of functions: one makes attack and mode modules and decorates templates, the other finds a
 * monster's death events. InstallCombatMakers() fills both sets, and RegisterCombatEffects() puts
 * the effect templates into a world. The functions have to be in place before monster templates
 * are built, since the decoration is part of building them.
 */
#include "monsters/health/combat_installer.h"

#include "monsters/attack/melee_attack_module.h"
#include "monsters/attack/monster_projectile_templates.h"
#include "monsters/attack/throw_attack_module.h"
#include "monsters/entity/monster_factory.h"
#include "monsters/health/death_parts.h"
#include "monsters/health/do_die.h"
#include "monsters/monster_module_makers.h"
#include "monsters/monster_settings.h"
#include "monsters/named/anger_controllers.h"
#include "monsters/named/named_monster_mode_module.h"
#include "monsters/named/ui_named_monster_bar.h"
#include "player/projectile_settings.h"
#include "platform/effects/effect_presets.h"
#include "platform/effects/particle_system.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/world.h"
#include "pooling/pooled_effect.h"
#include "pooling/pooled_object_catalog.h"

namespace VeldmarkStudio::Brannock {

namespace {

// A short effect shown again and again (blood, bites): pooled, each copy going back after `life`.
Engine::ObjectTemplate OneShot(std::string name, Engine::EffectPreset preset, float life) {
    // The copy is taken before `name` is moved into the template; the builder keeps it to name
    // every object it makes.
    const std::string objectName = name;
    return Engine::ObjectTemplate{std::move(name), [objectName, preset, life](Engine::Transform* parent) {
                                      Engine::GameObject* o = Engine::GameObject::Create(objectName, parent);
                                      Engine::ConfigureEffect(*o->AddComponent<Engine::ParticleSystem>(), preset);
                                      auto* effect = o->AddComponent<PooledOneShot>();
                                      effect->DeathTimer = life;
                                      // The same name the template is registered under, which ties
                                      // a copy to its template.
                                      effect->TemplateName = objectName;
                                      return o;
                                  }};
}

void AddNamedParts(Engine::GameObject& monster, const MonsterSettings& settings) {
    AddAngerController(monster, static_cast<int>(settings.MonsterId()));
    // After the death component: the bar hears a hit once the hit has been judged.
    monster.AddComponent<NamedMonsterHealthBarBridge>();
}

}  // namespace

void RegisterCombatEffects(Engine::World& world) {
    const auto add = [&world](Engine::ObjectTemplate t) {
        // A name already present is left as it is, so calling this again for the same world adds
        // nothing and an earlier template of that name wins.
        if (world.FindTemplate(t.name) == nullptr) world.RegisterTemplate(std::move(t));
    };
    add(OneShot("FX_BloodDrip", Engine::EffectPreset::BloodDrop, 3.0f));
    add(OneShot("FX_BloodSplash", Engine::EffectPreset::BloodFountain, 2.0f));
    add(OneShot("FX_ZombieBite", Engine::EffectPreset::Impact, 1.5f));
    // Death effects are pooled (one copy per kind, spawned again at every death).
    add(MakePooledEffectTemplate("FX_ZombieDeath", "BloodDropImpact", Engine::EffectPreset::BloodDrop));
    add(MakePooledEffectTemplate("FX_NamedZombieDeath", "BloodDropImpact", Engine::EffectPreset::BloodFountain));
    // Burns on an angry named monster until it calms down.
    add(Engine::ObjectTemplate{AngerControllerBase::kDefaultEffect, [](Engine::Transform* parent) {
                                   Engine::GameObject* o = Engine::GameObject::Create(AngerControllerBase::kDefaultEffect, parent);
                                   Engine::ConfigureEffect(*o->AddComponent<Engine::ParticleSystem>(),
                                                           Engine::EffectPreset::GroundDust);
                                   return o;
                               }});
}

// Writes to the shared current sets, so a second call only replaces the functions with equal ones.
void InstallCombatMakers() {
    MonsterModuleMakers& makers = MonsterModuleMakers::Current();
    makers.Melee = [](const MeleeAttackParts& parts) -> std::unique_ptr<ICharacterAttackModule> {
        return std::make_unique<MeleeAttackModule>(parts);
    };
    makers.Throw = [](const ThrowAttackParts& parts) -> std::unique_ptr<ICharacterAttackModule> {
        return std::make_unique<ThrowAttackModule>(parts);
    };
    makers.NamedMode = [](const NamedModeParts& parts) -> std::unique_ptr<ICharacterModeModule> {
        return std::make_unique<NamedMonsterModeModule>(parts);
    };
    makers.DecorateTemplate = [](Engine::GameObject& monster, const Engine::BodyRig& body, MonsterSettings& settings) {
        // The death parts go on first because the health bar bridge added by AddNamedParts() has
        // to follow them.
        AddDeathParts(monster, body, settings);
        if (settings.IsNamed()) AddNamedParts(monster, settings);
        // Null for a record without a projectile, and then there is nothing to register.
        if (const ProjectileSettings* projectile = settings.ProjectileSettings()) {
            MonsterProjectileTemplates::Register(Engine::World::Current(), *projectile);
        }
    };

    MonsterDeathEvents& events = MonsterDeathEvents::Current();
    // The pointer leads into the monster's own DoDie component, so it is good only while that
    // component lives; a monster without one gives null.
    events.OnDieEvent = [](Engine::GameObject& monster) -> Engine::Event<Engine::Vector3>* {
        DoDie* die = monster.GetComponent<DoDie>();
        return die != nullptr ? &die->OnDieEvent : nullptr;
    };
    events.GoHeavenEvent = [](Engine::GameObject& monster) -> Engine::Event<Engine::Vector3>* {
        DoDie* die = monster.GetComponent<DoDie>();
        return die != nullptr ? &die->GoHeavenEvent : nullptr;
    };
}

}  // namespace VeldmarkStudio::Brannock
