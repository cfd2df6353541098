#pragma once
// Where the player and the monsters meet. Each side was built against stand-ins (target bodies
// for the guns, a capsule for the monsters); these few pieces put the real ones in their place:
//
//   Scene start, before the monster templates are registered:
//     InstallMonsterLinkedMakers();   // the combat makers, plus an aim pivot and the record the
//                                     // player's projectiles price their hits from
//   On the live list's object:
//     list->gameObject()->AddComponent<MonsterListAimSource>();   // the aim reads the live list
//   Once the player is built:
//     LinkPlayerToMonsters(*controller, maxHealth);   // health, death, and the monsters' hooks
#include <memory>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "player/aim/aim_targets.h"
#include "player/projectiles/monster_settings_holder.h"

namespace VeldmarkStudio::Brannock {

class DoDieForPlayer;
class HealthBar;
class Monster;
class MonsterList;
class PlayerController;

// Feeds the aim from the stage's live monster list, in the list's order.
class MonsterListAimSource final : public Engine::Component, public IAimTargetSource {
public:
    MonsterListAimSource() = default;
    MonsterListAimSource(const MonsterListAimSource& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    [[nodiscard]] int AimTargetCount() const override;
    [[nodiscard]] Engine::Transform* AimTargetAt(int index) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    MonsterList* list_ = nullptr;
};

// The monster's record as the player's projectiles read it: the same record the monster itself
// plays by (level-scaled, a named monster's own copy), so resistances are the live ones.
class MonsterRecordForWeapons final : public Engine::Component, public IHaveMonsterSettings {
public:
    MonsterRecordForWeapons() = default;
    MonsterRecordForWeapons(const MonsterRecordForWeapons& other) : Engine::Component(other), monster(other.monster) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Monster> monster;
    [[nodiscard]] const MonsterSettings* GetMonsterSettings() const override;

protected:
    void Awake() override;
};

// The monsters' combat makers with the two parts the player's weapons need on every monster
// template: the "AimPivot" at chest height and MonsterRecordForWeapons. Safe to call per scene.
void InstallMonsterLinkedMakers();

struct PlayerMonsterLink {
    HealthBar* health = nullptr;
    DoDieForPlayer* death = nullptr;
};

// Gives the built player its health (`maxHealth`) and its death, and points the monsters' hooks
// (projectile and grenade damage, kills, the player's death) at the player controller. The hooks
// look the controller up when they run, so a later scene's player takes them over.
PlayerMonsterLink LinkPlayerToMonsters(PlayerController& player, int maxHealth);

}  // namespace VeldmarkStudio::Brannock
