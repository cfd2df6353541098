/*
 * Works out combat and reward numbers by running a start value through the effects of the cards in
 * force. A calculation asks Applied() for those cards, which refills the shared hasCards list from
 * the global state, and then walks the list so that bonuses come before penalties. How an effect
 * acts depends on the result: it may multiply, add points, or divide a shot interval.
 * GetDamageThatReflectsMonsterResistance and the gem value do not walk the card list. Since
 * hasCards is shared scratch, a step must not start another calculation while a walk is running.
 */
#include "cards/damage_calculator.h"

#include <algorithm>
#include <cmath>

#include "cards/card_property.h"
#include "cards/card_setting.h"
#include "monsters/monster_settings.h"
#include "platform/runtime/game_object.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

DamageCalculator* DamageCalculator::Instance = nullptr;

namespace {

// The single-precision constants of the rules (each the float nearest to its decimal).
constexpr float kPercent = 0.01f;
constexpr float kItemRoundStep = 0.2f;

using PT = CardProperty::PropertyType;

// A missing card becomes type -1, which the callers rule out with a >= 0 test, so an empty
// selection matches no card or effect.
[[nodiscard]] int TypeOf(const CardSetting* card) { return card != nullptr ? static_cast<int>(card->type) : -1; }
[[nodiscard]] int ValueOf(const CardSetting* card) { return card != nullptr ? card->value : 0; }

// x = growth * research level + value, in single precision.
[[nodiscard]] float LevelValue(const CardProperty& p, const CardSetting& c) {
    // Level 0 gives the plain value. With value 10, growth 2.5 and level 2 the effect is worth 15.
    return p.increasedValuePerLevelUp * static_cast<float>(c.level) + static_cast<float>(p.value);
}

// One multiplicative step: stacks add up inside a non-negative effect's multiplier; a penalty
// counts once whatever the stack.
[[nodiscard]] float MultiplyStep(float result, const CardProperty& p, const CardSetting& c) {
    // The sign of p.value picks the branch, not the sign of x, so growth cannot turn a bonus into
    // a penalty. From 50, a value of 10 without growth and three stacks gives 50 * 130 * 0.01 =
    // 65, while a value of -20 gives 50 * 80 * 0.01 = 40 with one stack or five.
    const float x = LevelValue(p, c);
    if (p.value >= 0) return result * (x * static_cast<float>(c.stackCount) + 100.0f) * kPercent;
    return result * (x + 100.0f) * kPercent;
}

// Calls step(card, effect) for every effect of the applied cards that `match` accepts: first the
// non-negative effects (cards in list order, effects in card order), then the negative ones.
template <class Match, class Step>
void Pass(const std::vector<CardSetting*>& applied, bool negative, Match match, Step step) {
    // The cards are dereferenced without a test; this relies on GetHasCards having dropped the
    // null entries.
    for (const CardSetting* card : applied) {
        for (const CardProperty* p : card->Properties) {
            if ((p->value < 0) == negative && match(*p)) step(*card, *p);
        }
    }
}

// The order changes the result wherever a step adds or caps instead of only multiplying, as in
// GetCriticalChance and GetAirStrikeRechargeValue. `applied` is normally a reference to hasCards,
// so `step` must not call GetHasCards, which would clear the list under the loop.
template <class Match, class Step>
void TwoPasses(const std::vector<CardSetting*>& applied, Match match, Step step) {
    Pass(applied, false, match, step);
    Pass(applied, true, match, step);
}

}  // namespace

void DamageCalculator::Awake() {
    // A duplicate returns before it touches Instance, so the first calculator stays the one that
    // callers reach.
    if (Instance != nullptr && Instance != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    if (gameObject()->transform()->parent() == nullptr) Engine::Object::DontDestroyOnLoad(gameObject());
}

void DamageCalculator::OnDestroy() {
    // A duplicate destroyed by Awake also ends here; without the comparison it would clear the
    // pointer to the surviving instance.
    if (Instance == this) Instance = nullptr;
}

// The returned reference is hasCards itself, so the next call overwrites what an earlier caller
// still holds. Do not pass hasCards back in as `list`: it is cleared before `list` is read.
const std::vector<CardSetting*>& DamageCalculator::GetHasCards(const std::vector<CardSetting*>& list) {
    const int weapon = TypeOf(GlobalDataController::SelectedWeaponCard);
    const int ammo = TypeOf(GlobalDataController::SelectedAmmoCard);
    const int character = TypeOf(GlobalDataController::SelectedCharacterCard);
    hasCards.clear();
    for (CardSetting* card : list) {
        if (card == nullptr) continue;
        const int t = static_cast<int>(card->type);
        bool applied = false;
        // Tested before the stack count so that the chosen character counts even at stack 0. Its
        // non-negative effects are then multiplied by 0 and change nothing, but its penalties
        // still apply in full, since they ignore the stack.
        if (character >= 0 && t == character) {
            applied = true;
        } else if (card->stackCount >= 1) {
            // Types 100 to 199 must equal the selected gun's type and 200 to 299 the selected
            // ammunition's. Types 300 to 399 pass none of these tests, so such a card gets in only
            // through the character test above.
            if (t < 100 || t >= 400) applied = true;
            else if (t < 200) applied = t == weapon;
            else if (t < 300) applied = t == ammo;
        }
        if (applied) hasCards.push_back(card);
    }
    return hasCards;
}

const std::vector<CardSetting*>& DamageCalculator::Applied() {
    return GetHasCards(GlobalDataController::SelectAbleAllCard);
}

// Compounds the effects of one type, each working on the result of the one before. With no
// matching effect, `start` comes back unchanged.
float DamageCalculator::Multiplied(float start, int effectType) {
    float r = start;
    TwoPasses(
        Applied(), [effectType](const CardProperty& p) { return static_cast<int>(p.type) == effectType; },
        [&r](const CardSetting& c, const CardProperty& p) { r = MultiplyStep(r, p, c); });
    return r;
}

float DamageCalculator::GetHitDamageFromPlayer(const MonsterSettings& monster) {
    const CardSetting* weaponCard = GlobalDataController::SelectedWeaponCard;
    const CardSetting* ammoCard = GlobalDataController::SelectedAmmoCard;
    const int weapon = TypeOf(weaponCard);
    const int ammo = TypeOf(ammoCard);
    const bool named = static_cast<int>(monster._monsterID) >= 1000;

    // An effect's type number is compared directly with the selected card's type number: with a
    // gun of type 101 selected, effects of type 101 raise the damage and those of type 102 do
    // nothing. General and named monsters exclude each other, split at monster id 1000.
    const auto qualifies = [weapon, ammo, named](const CardProperty& p) {
        const int t = static_cast<int>(p.type);
        if (p.type == PT::GeneralZombieDamage) return !named;
        if (p.type == PT::NamedZombieDamage) return named;
        if (p.type == PT::AllWeaponDamage || p.type == PT::AllAmmoDamage) return true;
        return (weapon >= 0 && t == weapon) || (ammo >= 0 && t == ammo);
    };
    const auto step = [](float& r) {
        return [&r](const CardSetting& c, const CardProperty& p) { r = MultiplyStep(r, p, c); };
    };

    // With neither card selected the start is 0, and multiplying steps leave it there.
    float damage = static_cast<float>(ValueOf(weaponCard) + ValueOf(ammoCard));
    // One reference serves both passes; it stays valid because nothing between them refills
    // hasCards. Pass is called directly, not through TwoPasses, to leave room for the boost
    // between bonuses and penalties.
    const std::vector<CardSetting*>& applied = Applied();
    Pass(applied, false, qualifies, step(damage));
    if (GlobalDataController::BoostStart) {
        // Like every step: the running result times (rate + 100), then times 0.01. Taking 1.2 first
        // (1.1999999 in single precision) would make a boosted 15 deal 17.
        damage = damage * static_cast<float>(GlobalDataController::BoostStartIncreaseDamageRate + 100) * kPercent;
    }
    Pass(applied, true, qualifies, step(damage));
    return damage;
}

// Bonuses add percentage points and penalties scale the sum. From a default of 5, a bonus of 10
// with two stacks gives 25, and a penalty of -20 then leaves 20. In the opposite order the result
// would be 24.
float DamageCalculator::GetCriticalChance() {
    float chance = GlobalDataController::DefaultCriticalChance;
    TwoPasses(
        Applied(), [](const CardProperty& p) { return p.type == PT::CriticalChance; },
        [&chance](const CardSetting& c, const CardProperty& p) {
            const float x = LevelValue(p, c);
            if (p.value >= 0) chance = chance + x * static_cast<float>(c.stackCount);
            else chance = chance * (x + 100.0f) * kPercent;
        });
    return chance;
}

bool DamageCalculator::IsCriticalDamage() {
    // Each call uses up one draw of random_, so a seeded sequence repeats only if the calls are
    // repeated in the same number.
    const float chance = GetCriticalChance();
    return IsCriticalForDraw(chance, random_.Range(0, 1000));
}

// Returns the whole critical damage, not the extra part. With a default of 150 and a bonus of 25
// at two stacks the percentage is 200, so 20 damage becomes 40.
float DamageCalculator::GetCriticalDamage(float damage) {
    float percent = static_cast<float>(GlobalDataController::DefaultCriticalDamage);
    TwoPasses(
        Applied(), [](const CardProperty& p) { return p.type == PT::CriticalDamage; },
        [&percent](const CardSetting& c, const CardProperty& p) {
            const float x = LevelValue(p, c);
            if (p.value >= 0) percent = percent + x * static_cast<float>(c.stackCount);
            else percent = percent * (x + 100.0f) * kPercent;
        });
    return percent * damage * kPercent;
}

float DamageCalculator::GetDamageThatReflectsMonsterResistance(float damage,
                                                               const std::vector<CardProperty*>& properties,
                                                               int monsterLevel) const {
    const int weapon = TypeOf(GlobalDataController::SelectedWeaponCard);
    const int ammo = TypeOf(GlobalDataController::SelectedAmmoCard);
    // These effects belong to the monster: they have no stack, and the monster's level drives
    // their growth. A resistance's type is the selected card's type plus 300, so a gun of type 101
    // meets resistance 401.
    for (const CardProperty* p : properties) {
        const int t = static_cast<int>(p->type);
        const bool matches = (weapon >= 0 && t == weapon + 300) || (ammo >= 0 && t == ammo + 300) ||
                             p->type == PT::AllAmmoDamageResistance || p->type == PT::AllWeaponDamageResistance;
        if (!matches) continue;
        // A resistance is a negative value: -20 with growth -1 at level 10 gives x = -30, and 50
        // damage drops to 35. Several matches compound.
        const float x = p->increasedValuePerLevelUp * static_cast<float>(monsterLevel) + static_cast<float>(p->value);
        damage = damage * (x + 100.0f) * kPercent;
    }
    return damage;
}

float DamageCalculator::GetAirStrikeDamage(const MonsterSettings& monster, int defaultDamage) {
    float r = Multiplied(static_cast<float>(defaultDamage), static_cast<int>(PT::AirStrikeDamage));
    for (const CardProperty* p : monster._propertys) {
        if (p->type != PT::AirStrikeDamageResistance) continue;
        const float x = p->increasedValuePerLevelUp * static_cast<float>(monster._level) + static_cast<float>(p->value);
        r = r * std::min(-x, 95.0f) * kPercent;
    }
    return r;
}

int DamageCalculator::GetAirStrikeDamageDealt(const MonsterSettings& monster, int defaultDamage) {
    // Rounds before the cast, which alone would cut off the fraction: 3.5 deals 4 and 2.5 deals 2
    // in the default rounding mode.
    return static_cast<int>(std::nearbyint(GetAirStrikeDamage(monster, defaultDamage)));
}

float DamageCalculator::GetAirStrikeRechargeValue(float defalutValue) {
    float r = defalutValue;
    TwoPasses(
        Applied(), [](const CardProperty& p) { return p.type == PT::AngerRecharge; },
        [&r](const CardSetting& c, const CardProperty& p) {
            const float x = LevelValue(p, c);
            const float s = p.value >= 0 ? static_cast<float>(c.stackCount) : 1.0f;
            // The cap of 1 holds after every step, not just at the end, so a surplus is lost
            // before the penalties come. Starting at 0.9, a bonus of 50 stops at 1.0 instead of
            // 1.35, and a penalty of -20 then gives 0.8.
            r = std::min(1.0f, (x * s + 100.0f) * kPercent * r);
        });
    return r;
}

// The value is a time between shots, so the multiplier divides it: 0.5 with a bonus of 25 becomes
// 0.4, and with a penalty of -20 it becomes 0.625.
float DamageCalculator::GetAttackSpeed(float defaultSpeed) {
    float speed = defaultSpeed;
    TwoPasses(
        Applied(), [](const CardProperty& p) { return p.type == PT::AttackSpeed; },
        [&speed](const CardSetting& c, const CardProperty& p) {
            const float x = LevelValue(p, c);
            const float m = p.value >= 0 ? (x * static_cast<float>(c.stackCount) + 100.0f) * kPercent
                                         : (x + 100.0f) * kPercent;
            speed = speed / m;
        });
    return speed;
}

std::int32_t DamageCalculator::GetMaxAmmo(std::int32_t defaultAmmo) {
    const float r = Multiplied(static_cast<float>(defaultAmmo), static_cast<int>(PT::MagazineCapacity));
    // A partial round is dropped: 30 with a bonus of 15 is 34.5 and gives 34.
    return static_cast<std::int32_t>(std::floor(r));
}

// Looks only for the presence of the effect. A MaxHP value of 0, or one on the selected
// character's card at stack 0, also returns true.
bool DamageCalculator::IsThereChangeMaxHealth() {
    for (const CardSetting* card : Applied()) {
        for (const CardProperty* p : card->Properties) {
            if (p->type == PT::MaxHP) return true;
        }
    }
    return false;
}

std::int32_t DamageCalculator::GetMaxHealth(std::int32_t defaultHealth) {
    const float r = Multiplied(static_cast<float>(defaultHealth), static_cast<int>(PT::MaxHP));
    return static_cast<std::int32_t>(std::floor(r));
}

float DamageCalculator::GetDefalutItemCoinValue(std::int32_t round, std::int32_t playerLevel) const {
    // Round 10 at player level 4 gives 2 + 20 + 2 = 24. The lower bound of 1 applies before the
    // Coin effects, which can still take the value below it.
    return std::max(static_cast<float>(round) * kItemRoundStep + 20.0f + static_cast<float>(playerLevel) * 0.5f, 1.0f);
}

std::int32_t DamageCalculator::GetItemCoinValue(std::int32_t round, std::int32_t playerLevel) {
    const float r = Multiplied(GetDefalutItemCoinValue(round, playerLevel), static_cast<int>(PT::Coin));
    return static_cast<std::int32_t>(std::floor(r));
}

float DamageCalculator::GetDefalutItemExpValue(std::int32_t round, std::int32_t playerLevel) const {
    return std::max(static_cast<float>(round) * kItemRoundStep + 10.0f + static_cast<float>(playerLevel) * 0.5f, 1.0f);
}

std::int32_t DamageCalculator::GetItemExpValue(std::int32_t round, std::int32_t playerLevel,
                                               const std::vector<CardSetting*>& /*cards*/) {
    const float r = Multiplied(GetDefalutItemExpValue(round, playerLevel), static_cast<int>(PT::XP));
    return static_cast<std::int32_t>(std::floor(r));
}

float DamageCalculator::GetDefalutItemGemValue(std::int32_t round) const {
    // Doubles the round as an integer before the float step: round 3 gives 6 * 0.2 + 1 = 2.2.
    return static_cast<float>(round * 2) * kItemRoundStep + 1.0f;
}

std::int32_t DamageCalculator::GetItemGemValue(std::int32_t round) const {
    // Rounds up, unlike coins and experience, and no card effect takes part. Round 3 gives 3,
    // round 1 gives 2 and round 0 gives 1; the last line keeps the result at 1 or more for
    // negative rounds too.
    const auto value = static_cast<std::int32_t>(std::ceil(GetDefalutItemGemValue(round)));
    return value < 2 ? 1 : value;
}

}  // namespace VeldmarkStudio::Brannock
