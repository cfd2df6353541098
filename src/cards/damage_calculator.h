#pragma once
// Turns the cards in play into numbers: hit damage, critical hits, monster resistances, air-strike
// damage and gauge refill, time between shots, magazine size, maximum health and field item
// values. It keeps no result between calls: every operation recomputes from the stage copies of
// the global game state, so a card taken mid-stage counts from the next call on.
//
// All arithmetic is single precision, in the order the rules give it, with 0.01 and 0.2 as the
// floats nearest to them. Operations allocate nothing once the scratch list has grown to the
// stage's card count.
//
// One instance lives for the whole run (kept across scene loads); a later copy destroys its own
// object.
#include <cstdint>
#include <vector>

#include "platform/random/random.h"
#include "platform/runtime/component.h"

namespace VeldmarkStudio::Brannock {

class CardSetting;
class CardProperty;
class ICard;
class MonsterSettings;

class DamageCalculator : public Engine::Component {
public:
    static DamageCalculator* Instance;

    float WeaponDamage = 0.0f;
    float AmmoDamage = 0.0f;
    float HealthPoint = 0.0f;

    DamageCalculator() = default;

    // The applied cards of `list` (also kept in hasCards until the next call): upgrade cards and
    // types 400 and above with a stack, the selected gun's and ammunition's cards with a stack, and
    // the selected character's card whatever its stack; in list order.
    const std::vector<CardSetting*>& GetHasCards(const std::vector<CardSetting*>& list);

    // Gun card value + ammunition card value, raised by the matching damage effects (and the boost).
    [[nodiscard]] float GetHitDamageFromPlayer(const MonsterSettings& monster);
    // Draws 0..999; critical when chance * 10 >= the draw.
    [[nodiscard]] bool IsCriticalDamage();
    // The critical chance in percent after the CriticalChance effects.
    [[nodiscard]] float GetCriticalChance();
    // The rule of IsCriticalDamage for a given draw.
    [[nodiscard]] static bool IsCriticalForDraw(float chance, int draw) {
        return chance * 10.0f >= static_cast<float>(draw);
    }
    [[nodiscard]] float GetCriticalDamage(float damage);
    [[nodiscard]] float GetDamageThatReflectsMonsterResistance(float damage, const std::vector<CardProperty*>& properties,
                                                               int monsterLevel) const;
    [[nodiscard]] float GetAirStrikeDamage(const MonsterSettings& monster, int defaultDamage);
    // The air-strike damage an explosion deals: GetAirStrikeDamage rounded, halves to even.
    [[nodiscard]] int GetAirStrikeDamageDealt(const MonsterSettings& monster, int defaultDamage);
    [[nodiscard]] float GetAirStrikeRechargeValue(float defalutValue);
    [[nodiscard]] float GetAttackSpeed(float defaultSpeed);
    [[nodiscard]] std::int32_t GetMaxAmmo(std::int32_t defaultAmmo);
    [[nodiscard]] bool IsThereChangeMaxHealth();
    [[nodiscard]] std::int32_t GetMaxHealth(std::int32_t defaultHealth);
    [[nodiscard]] std::int32_t GetItemCoinValue(std::int32_t round, std::int32_t playerLevel);
    [[nodiscard]] float GetDefalutItemCoinValue(std::int32_t round, std::int32_t playerLevel) const;
    // The list argument is not read: the applied cards come from the global game state.
    [[nodiscard]] std::int32_t GetItemExpValue(std::int32_t round, std::int32_t playerLevel,
                                               const std::vector<CardSetting*>& cards);
    [[nodiscard]] float GetDefalutItemExpValue(std::int32_t round, std::int32_t playerLevel) const;
    [[nodiscard]] std::int32_t GetItemGemValue(std::int32_t round) const;
    [[nodiscard]] float GetDefalutItemGemValue(std::int32_t round) const;

    // Restarts the critical draw from a seed (it is seeded from the global stream otherwise).
    void SeedCriticalDraw(std::uint64_t seed) { random_.Seed(seed); }

    // The applied cards found by the most recent operation.
    [[nodiscard]] const std::vector<CardSetting*>& HasCards() const { return hasCards; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The applied cards of the stage's list.
    const std::vector<CardSetting*>& Applied();
    [[nodiscard]] float Multiplied(float start, int effectType);

    std::vector<ICard*> cards;  // declared for the card views; stays empty
    std::vector<CardSetting*> hasCards;
    Engine::RandomGenerator random_;
};

}  // namespace VeldmarkStudio::Brannock
