#pragma once
// A monster that throws: the attack animation plays each time the delay has passed and, at its
// hit frame, the launcher on the monster's anchor throws the record's projectile, whose impact
// hurts the player through the grenade on the impact effect.
#include <memory>

#include "monsters/attack/attack_timing.h"
#include "monsters/character_attack_module.h"
#include "monsters/damage_interfaces.h"
#include "monsters/monster_module_makers.h"
#include "platform/runtime/object.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {

class Monster;
class MonsterProjectileLauncher;

class ThrowAttackModule final : public ICharacterAttackModule {
public:
    explicit ThrowAttackModule(const ThrowAttackParts& parts);
    ~ThrowAttackModule() override;
    ThrowAttackModule(const ThrowAttackModule&) = delete;
    ThrowAttackModule& operator=(const ThrowAttackModule&) = delete;

    [[nodiscard]] bool AttackStart() const override { return timing_.attackStart; }
    void SetAttackStart(bool value) override { timing_.attackStart = value; }
    [[nodiscard]] float AttackDelay() const override { return timing_.attackDelay; }
    void SetAttackDelay(float value) override { timing_.attackDelay = value; }
    void Attack(ICharacterAnimatorModule& animator) override;
    void Attack2X(ICharacterAnimatorModule& animator) override;
    void ImmediatelyAttack() override { timing_.attackDeltaTime = timing_.attackDelay; }

    // At the attack animation's hit frame.
    void LaunchProjectile();

    // Fields in declaration order (the timing holds attackStart, attackDelay, attackDeltaTime and
    // fireDeltaTime).
    int damage = 0;
    IHaveHit* haveHit = nullptr;
    IHaveHealth* haveHealth = nullptr;
    Engine::Ref<MonsterProjectileLauncher> projectileLauncher;
    Engine::Ref<Engine::Transform> myTransform;
    bool isNamed = false;

private:
    void DoAttack(ICharacterAnimatorModule& animator, bool isAnger);

    AttackTiming timing_;
    Engine::Ref<Engine::GameObject> targetObject_;
    Engine::Ref<Monster> monster_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace VeldmarkStudio::Brannock
