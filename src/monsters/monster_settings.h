#pragma once
// A monster kind as the content describes it: identity, looks, growth by level, attack and
// movement figures, and its resistances (as card effects). The spawn schedule sets `_level` on the
// shared records each round; named monsters are spawned from copies.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class CardProperty;
class ProjectileSettings;
class GunSettings;

class MonsterSettings {
public:
    // Below 1000 ordinary monsters, from 1000 on named monsters.
    enum class MonsterID : std::int32_t {
        WeakZombie = 0,
        ThrowZombie = 1,
        RunnerZombie = 2,
        FarmerZombie = 3,
        FarmerDaughterZombie = 4,
        HoboZombie = 5,
        RoadWorkerZombie = 6,
        SoldierZombie = 7,
        TruckerZombie = 8,
        Jeff = 1000,
        Diogo = 1001,
        Atlas = 1002,
        Glover = 1003,
        Serena = 1004,
        Todd = 1005,
        Jamie = 1006,
        Webster = 1007,
        Ronald = 1008,
    };

    // One entry per level; index = level.
    class GrowthTable {
    public:
        int Level = 0;
        int Health = 0;
        int AttackDamage = 0;

        // Outline colour of a level: 0 dark grey, 1 light grey, 2 green, 3 blue, 4 magenta
        // (levels outside 0..4 take the nearest end).
        [[nodiscard]] static Engine::Color32 GetLevelColor(int level);
    };

    // Fields in declaration order (templates and pictures by name).
    MonsterID _monsterID = MonsterID::WeakZombie;
    std::string _icon;
    std::string _name = "None";
    std::string _modelTemplate;
    int _level = 0;
    int _health = 0;  // cache of the current level's health
    std::string deadEffect;
    std::string meleeEffect;
    int _damage = 0;  // cache of the current level's attack damage
    std::string damageFormula = "MonsterDamage";
    std::vector<CardProperty*> _propertys;  // resistances and traits (shared effect assets)
    float _attackDelay = 2.0f;
    float _moveSpeed = 0.0f;
    float turnSpeed = 130.0f;
    float stoppingDistance = 3.0f;
    float jumpingDistance = -1.0f;
    VeldmarkStudio::Brannock::ProjectileSettings* projectileSettings = nullptr;  // throwing monsters
    VeldmarkStudio::Brannock::GunSettings* gunSettings = nullptr;                // throwing monsters
    std::vector<GrowthTable> growthTables;
    bool _useShadow = false;
    std::string _shadowProjector;

    [[nodiscard]] MonsterID MonsterId() const { return _monsterID; }
    [[nodiscard]] const std::string& Icon() const { return _icon; }
    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] int Level() const { return _level; }
    void SetLevel(int level) { _level = level; }
    // The current level's health (the table's last entry for a level beyond it), cached in _health.
    int Health();
    // The current level's attack damage, cached in _damage.
    int Damage();
    [[nodiscard]] const std::string& DeadEffect() const { return deadEffect; }
    [[nodiscard]] const std::string& MeleeEffect() const { return meleeEffect; }
    [[nodiscard]] const std::string& DamageFormula() const { return damageFormula; }
    [[nodiscard]] const std::vector<CardProperty*>& Propertys() const { return _propertys; }
    [[nodiscard]] float AttackDelay() const { return _attackDelay; }
    [[nodiscard]] float MoveSpeed() const { return _moveSpeed; }
    [[nodiscard]] float TurnSpeed() const { return turnSpeed; }
    [[nodiscard]] float StopingDistance() const { return stoppingDistance; }
    [[nodiscard]] float JumpingDistance() const { return jumpingDistance; }
    [[nodiscard]] VeldmarkStudio::Brannock::ProjectileSettings* ProjectileSettings() const { return projectileSettings; }
    [[nodiscard]] VeldmarkStudio::Brannock::GunSettings* GunSettings() const { return gunSettings; }
    [[nodiscard]] const std::vector<GrowthTable>& GrowthTables() const { return growthTables; }
    [[nodiscard]] bool UseShadow() const { return _useShadow; }
    [[nodiscard]] const std::string& ShadowProejector() const { return _shadowProjector; }

    // A copy of the model template at `parent`'s position, unrotated, named `name` (the template's
    // name + " (clone)" when empty); nullptr, logged, when the template is missing.
    Engine::GameObject* MakeModel(const std::string& name, Engine::Transform* parent) const;

    [[nodiscard]] bool IsNamed() const { return static_cast<std::int32_t>(_monsterID) >= 1000; }

    // The growth table's outline colour, reachable from the record too.
    [[nodiscard]] static Engine::Color32 GetLevelColor(int level) { return GrowthTable::GetLevelColor(level); }

    [[nodiscard]] static std::string IdName(MonsterID id);
    [[nodiscard]] static bool TryParseId(std::string_view name, MonsterID& out);

private:
    [[nodiscard]] const GrowthTable* Entry() const;
};

}  // namespace VeldmarkStudio::Brannock
