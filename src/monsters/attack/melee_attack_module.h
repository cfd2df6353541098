#pragma once
// A monster that strikes in reach: the attack animation plays each time the delay has passed,
// and the blow lands at the animation's hit frame (its attack-end event), straight into the
// player's damaged event as a monster melee hit.
#include <memory>
#include <string>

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

class MeleeAttackModule final : public ICharacterAttackModule {
public:
    static constexpr const char* kNamedSoundLog = "몬스터 공격 사운드 출력";
    static constexpr const char* kNoSoundLog = "공격 사운드 출력 안함";
    // Copies of the bite effect in the stage's pool: each bite shows for a second and a half and a
    // crowd round the player bites several times in that while; a pool that still grows once the
    // stage is under way makes copies in the middle of the fight. A horde of 200 closing on a
    // player who walks in circles has shown 79 bites within one bite's life.
    static constexpr int kPooledBites = 96;

    explicit MeleeAttackModule(const MeleeAttackParts& parts);
    ~MeleeAttackModule() override;
    MeleeAttackModule(const MeleeAttackModule&) = delete;
    MeleeAttackModule& operator=(const MeleeAttackModule&) = delete;

    [[nodiscard]] bool AttackStart() const override { return timing_.attackStart; }
    void SetAttackStart(bool value) override { timing_.attackStart = value; }
    [[nodiscard]] float AttackDelay() const override { return timing_.attackDelay; }
    void SetAttackDelay(float value) override { timing_.attackDelay = value; }
    void Attack(ICharacterAnimatorModule& animator) override;
    void Attack2X(ICharacterAnimatorModule& animator) override;
    void ImmediatelyAttack() override { timing_.attackDeltaTime = timing_.attackDelay; }

    // The blow, at the attack animation's hit frame.
    void Hit();

    [[nodiscard]] int Damage() const { return damage; }
    [[nodiscard]] float AttackDeltaTime() const { return timing_.attackDeltaTime; }

    // Fields in declaration order (the timing holds attackStart, attackDelay, attackDeltaTime and
    // hitDeltaTime).
    float hitDelay = 0.0f;  // kept for the content; nothing reads it
    int damage = 0;
    std::string meleeEffect;
    Engine::Ref<Engine::Transform> me;
    Engine::Ref<Engine::Transform> target;
    IHaveHit* haveHitByTarget = nullptr;
    IHaveHealth* haveHealthByTarget = nullptr;
    bool isNamed = false;

private:
    AttackTiming timing_;
    Engine::Event<>* attackEndEvent_ = nullptr;
    Engine::ListenerId attackEndListener_ = 0;
    // The player may go before the monster: its parts are reached through its object.
    Engine::Ref<Engine::GameObject> targetObject_;
    Engine::Ref<Monster> monster_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace VeldmarkStudio::Brannock
