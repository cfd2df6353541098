/*
 * Sets off one blast each time the grenade is enabled and hurts the player if one of the player's
 * colliders is in reach. OnEnable picks up the damage shared by the impact template and marks the
 * blast pending; the next Update clears the mark and explodes. The damage goes through the
 * replaceable hook when one is set, otherwise through DefaultDamage.
 */
#include "monsters/attack/monster_grenade.h"

#include <map>

#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

namespace {
// Created on first use, so callers do not depend on static initialisation order. The transparent
// comparison lets a string_view be looked up without building a string.
std::map<std::string, int, std::less<>>& TemplateDamages() {
    static std::map<std::string, int, std::less<>> damages;
    return damages;
}
}  // namespace

PlayerDamageHooks& PlayerDamageHooks::Current() {
    static PlayerDamageHooks hooks;
    return hooks;
}

// The two parts are independent: a player with only one of them still gets that half.
void PlayerDamageHooks::DefaultDamage(Engine::GameObject& player, int damage, Engine::Vector3 at) {
    if (auto* health = player.GetComponent<IHaveHealth>()) {
        health->GetDamagedEvent().Invoke(damage, at, "default", ProjectileSettings::GunType::MonsterGun_0);
    }
    if (auto* hit = player.GetComponent<IHaveHit>()) hit->Hit(at);
}

// A later call overwrites the earlier value. Grenades already enabled keep their damage until they
// are next enabled.
void MonsterGrenade::SetTemplateDamage(std::string_view impactTemplate, int damage) {
    auto& damages = TemplateDamages();
    auto it = damages.find(impactTemplate);
    if (it == damages.end()) {
        damages.emplace(std::string(impactTemplate), damage);
    } else {
        it->second = damage;
    }
}

int MonsterGrenade::TemplateDamage(std::string_view impactTemplate) {
    const auto& damages = TemplateDamages();
    const auto it = damages.find(impactTemplate);
    return it != damages.end() ? it->second : -1;
}

// Compares squared distances to avoid a root: with Radius 4 the limit is 16, so a nearest point 3
// away (9) is hit and one exactly 4 away still counts. Only colliders on the target object itself
// are looked at, not those on its children.
bool MonsterGrenade::WithinBlast(const Engine::GameObject& target, Engine::Vector3 at) const {
    const float reach = Radius * Radius;
    for (const auto& component : target.components()) {
        const auto* c = dynamic_cast<const Engine::Collider*>(component.get());
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        if ((c->ClosestPoint(at) - at).sqrMagnitude() <= reach) return true;
    }
    return false;
}

void MonsterGrenade::Reset() {
    player = nullptr;
    haveHealth = nullptr;
    haveHit = nullptr;
}

void MonsterGrenade::OnEnable() {
    if (!impactTemplate_.empty()) {
        // Zero is a valid shared damage; only the unset value of -1 leaves the grenade's own
        // figure in place.
        if (const int shared = TemplateDamage(impactTemplate_); shared >= 0) Damage = shared;
    }
    pending_ = true;
}

void MonsterGrenade::OnDisable() { pending_ = false; }

void MonsterGrenade::Update() {
    if (!pending_) return;
    // Cleared before the blast, so one enabling gives at most one explosion.
    pending_ = false;
    Explode();
}

void MonsterGrenade::Explode() {
    const Engine::Vector3 at = transform()->position();
    // Only the player can be hurt, so the blast measures the player's own colliders where they
    // stand now instead of syncing the whole physics world (every monster and ragdoll bone) for
    // one sphere query.
    Engine::GameObject* candidate = Engine::GameObject::FindWithTag("Player");
    if (candidate != nullptr && WithinBlast(*candidate, at)) player = candidate;
    Engine::GameObject* hitPlayer = player.get();
    if (hitPlayer == nullptr) return;
    haveHealth = hitPlayer->GetComponent<IHaveHealth>();
    haveHit = hitPlayer->GetComponent<IHaveHit>();
    if (const auto& damage = PlayerDamageHooks::Current().Damage) {
        damage(*hitPlayer, Damage, at);
    } else {
        PlayerDamageHooks::DefaultDamage(*hitPlayer, Damage, at);
    }
    // The health and hit pointers belong to the player, who may be gone by the next blast, so they
    // are not kept.
    Reset();
}

}  // namespace VeldmarkStudio::Brannock
