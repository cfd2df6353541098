/*
 * Checks the arithmetic that turns selected cards, cards in play and monster resistances into
 * damage, critical hits, fire rate, capacity, health and item values. The calculator reads its
 * input from static fields of GlobalDataController, so a test arranges those first and then asks
 * for a result. Bonuses grow with a card's stack, while penalties count once and are applied
 * separately. Many expectations are exact because the results are rounded or cut to integers,
 * where a tiny float difference would change the outcome. The last fixture covers the calculator
 * as a component with a single registered instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "cards/card_property.h"
#include "cards/card_setting.h"
#include "cards/damage_calculator.h"
#include "monsters/monster_settings.h"
#include "platform/runtime/engine.h"
#include "state/global_data_controller.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

using G = GlobalDataController;
using CT = CardSetting::CardType;
using PT = CardProperty::PropertyType;

// The stage's cards as the calculator sees them, with the selections restored afterwards.
class DamageCalculatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Most expectations start from this pair: pistol 10 plus bullet ammunition 5 gives a base
        // hit of 15. With the shotgun's 6 the base is 11.
        pistol = &Card(CT::Pistol, 0, 10);
        shotgun = &Card(CT::Shotgun, 0, 6);
        bullet = &Card(CT::BulletAmmo, 0, 5);
        laser = &Card(CT::LaserAmmo, 0, 9);
        man = &Card(CT::BusinessMan, 0, 0);
        G::SelectedWeaponCard = pistol;
        G::SelectedAmmoCard = bullet;
        G::SelectedCharacterCard = man;
        G::BoostStart = false;
        G::SelectAbleAllCard.clear();
        weak._monsterID = MonsterSettings::MonsterID::WeakZombie;
        jeff._monsterID = MonsterSettings::MonsterID::Jeff;
    }
    // The static fields point into the deques of this fixture, which are destroyed with it, so the
    // pointers must be dropped before the next test runs.
    void TearDown() override {
        G::SelectedWeaponCard = G::SelectedAmmoCard = G::SelectedCharacterCard = nullptr;
        G::SelectAbleAllCard.clear();
        G::BoostStart = false;
    }

    // Returns a reference that stays valid while more cards are added, because a deque does not
    // move its elements when it grows at the end. A vector here would leave the selections and the
    // list in play dangling.
    CardSetting& Card(CT type, int stack, int value = 0, int level = 0) {
        CardSetting& c = cards.emplace_back();
        c.type = type;
        c.stackCount = stack;
        c.value = value;
        c.level = level;
        return c;
    }
    CardProperty* Effect(PT type, int value, float growth = 0.0f) {
        CardProperty& p = effects.emplace_back();
        p.type = type;
        p.value = value;
        p.increasedValuePerLevelUp = growth;
        return &p;
    }
    // An upgrade card in play with one effect.
    CardSetting& InPlay(PT effect, int value, int stack, float growth = 0.0f, int level = 0) {
        // The card's own type only has to be an upgrade type, which is applied through its stack;
        // the effect under test is set separately and need not match it.
        CardSetting& c = Card(CT::AttackSpeed, stack, 0, level);
        c.Properties = {Effect(effect, value, growth)};
        G::SelectAbleAllCard.push_back(&c);
        return c;
    }

    DamageCalculator calc;
    std::deque<CardSetting> cards;
    std::deque<CardProperty> effects;
    MonsterSettings weak;
    MonsterSettings jeff;
    CardSetting* pistol = nullptr;
    CardSetting* shotgun = nullptr;
    CardSetting* bullet = nullptr;
    CardSetting* laser = nullptr;
    CardSetting* man = nullptr;
};

// A MaxHP effect leaves the hit alone, so 10 + 5 = 15 remains. The boost then multiplies by 120
// and by 0.01, which must land on 18 and not just below it, since the hit is cut down to an
// integer.
TEST_F(DamageCalculatorTest, WithoutMatchingEffectsTheHitIsGunPlusAmmunition) {
    InPlay(PT::MaxHP, 50, 2);
    EXPECT_FLOAT_EQ(calc.GetHitDamageFromPlayer(weak), 15.0f);
    G::BoostStart = true;
    EXPECT_EQ(calc.GetHitDamageFromPlayer(weak), 18.0f);  // exactly: the hit deals 18, not 17
}

TEST_F(DamageCalculatorTest, AGunDamageEffectCountsOnlyWithThatGun) {
    // The value at level 5 is 10 + 1.0 * 5 = 15, and two stacks make it 30, so the hit of 15
    // becomes 19.5.
    CardSetting& c = Card(CT::Pistol, 2, 10, 5);
    c.Properties = {Effect(PT::PistolDamage, 10, 1.0f)};  // x = 15, stack 2: x 1.3
    G::SelectAbleAllCard = {&c};
    G::SelectedWeaponCard = &c;
    EXPECT_FLOAT_EQ(calc.GetHitDamageFromPlayer(weak), 15.0f * 1.3f);

    // The same effect on an upgrade card with the shotgun selected multiplies by 1.
    CardSetting& up = InPlay(PT::PistolDamage, 10, 2, 1.0f, 5);
    // InPlay has appended to the list, so it is replaced here to leave the pistol card out and
    // test the upgrade card alone.
    G::SelectAbleAllCard = {&up};
    G::SelectedWeaponCard = shotgun;
    EXPECT_FLOAT_EQ(calc.GetHitDamageFromPlayer(weak), 11.0f);
}

struct QualifyCase {
    PT effect;
    bool onWeak;
    bool onNamed;
};

// General damage counts on the weak zombie, named damage on Jeff. Weapon and ammunition effects
// depend on the selection, here pistol and bullets, so the laser and shotgun effects leave both
// hits at 15.
TEST_F(DamageCalculatorTest, WhichDamageEffectsQualify) {
    const QualifyCase cases[] = {
        {PT::GeneralZombieDamage, true, false}, {PT::NamedZombieDamage, false, true},
        {PT::AllWeaponDamage, true, true},      {PT::AllAmmoDamage, true, true},
        {PT::BulletAmmoDamage, true, true},     {PT::LaserAmmoDamage, false, false},
        {PT::ShotgunDamage, false, false},      {PT::MaxHP, false, false},
    };
    for (const auto& c : cases) {
        G::SelectAbleAllCard.clear();
        // One stack of 100 gives (100 * 1 + 100) percent, so 15 becomes 30 when the effect counts
        // and stays 15 when it does not.
        InPlay(c.effect, 100, 1);  // doubles a qualifying hit
        SCOPED_TRACE(CardProperty::TypeName(c.effect));
        EXPECT_FLOAT_EQ(calc.GetHitDamageFromPlayer(weak), c.onWeak ? 30.0f : 15.0f);
        EXPECT_FLOAT_EQ(calc.GetHitDamageFromPlayer(jeff), c.onNamed ? 30.0f : 15.0f);
    }
}

// The result is 80 percent of 15, which is 12; multiplying the penalty by its three stacks would
// give 6.
TEST_F(DamageCalculatorTest, APenaltyCountsOnceWhateverTheStack) {
    InPlay(PT::AllWeaponDamage, -20, 3);
    EXPECT_FLOAT_EQ(calc.GetHitDamageFromPlayer(weak), 12.0f);
}

TEST_F(DamageCalculatorTest, PenaltiesApplyAfterTheBoost) {
    // Order only shows in rounding; the values are those of the rules' evaluation order.
    InPlay(PT::AllWeaponDamage, -20, 1);
    InPlay(PT::AllAmmoDamage, 50, 1);
    G::BoostStart = true;
    // Built step by step in float with the same order of operations, since the comparison is
    // exact: 15 becomes 22.5 with the bonus, 27 with the boost and 21.6 with the penalty. The
    // penalty card comes first in the list and still applies last.
    float expected = 15.0f;
    expected = expected * (50.0f + 100.0f) * 0.01f;
    expected = expected * 120.0f * 0.01f;
    expected = expected * (-20.0f + 100.0f) * 0.01f;
    EXPECT_EQ(calc.GetHitDamageFromPlayer(weak), expected);
    EXPECT_FLOAT_EQ(expected, 21.6f);
}

struct AppliedCase {
    CT type;
    int stack;
    bool applied;
};

// An upgrade card needs a stack of at least 1. Gun and ammunition cards must also be of the
// selected type; the card tested is a new object, so the type is matched and not the pointer. The
// selected character is applied even with stack 0, and a raw type of 400 follows the stack rule.
TEST_F(DamageCalculatorTest, WhichCardsAreApplied) {
    const AppliedCase cases[] = {
        {CT::MaxHP, 1, true},      {CT::MaxHP, 0, false},       {CT::Pistol, 1, true},
        {CT::Shotgun, 1, false},   {CT::BulletAmmo, 1, true},   {CT::LaserAmmo, 2, false},
        {CT::BusinessMan, 0, true}, {CT::Woman, 1, false},
        {static_cast<CT>(400), 1, true}, {static_cast<CT>(400), 0, false},
    };
    for (const auto& c : cases) {
        CardSetting& card = Card(c.type, c.stack);
        const std::vector<CardSetting*> list{&card};
        EXPECT_EQ(calc.GetHasCards(list).size(), c.applied ? 1u : 0u) << CardSetting::TypeName(c.type) << " stack " << c.stack;
    }
}

TEST_F(DamageCalculatorTest, TheSelectedCharactersEffectsCountWithoutAStack) {
    // At stack 0 a bonus is 20 * 0 + 100 percent and changes nothing, but the penalty ignores the
    // stack and still takes the hit to 12.
    man->Properties = {Effect(PT::AllWeaponDamage, 20)};  // stack 0: x 1.0 for a bonus
    man->stackCount = 0;
    G::SelectAbleAllCard = {man};
    EXPECT_FLOAT_EQ(calc.GetHitDamageFromPlayer(weak), 15.0f);
    man->Properties = {Effect(PT::AllWeaponDamage, -20)};  // a penalty counts once
    EXPECT_FLOAT_EQ(calc.GetHitDamageFromPlayer(weak), 12.0f);
    ASSERT_EQ(calc.HasCards().size(), 1u);
}

// The base is 150 percent, so 20 becomes 30. Bonus points are added to it, 150 + 25 * 2 = 200
// percent, giving 40. The penalty then scales the result by a half, once despite its three stacks,
// which gives 20.
TEST_F(DamageCalculatorTest, CriticalDamage) {
    EXPECT_FLOAT_EQ(calc.GetCriticalDamage(20.0f), 30.0f);
    InPlay(PT::CriticalDamage, 25, 2);  // +50 points
    EXPECT_FLOAT_EQ(calc.GetCriticalDamage(20.0f), 40.0f);
    InPlay(PT::CriticalDamage, -50, 3);  // then scaled by 0.5, once
    EXPECT_FLOAT_EQ(calc.GetCriticalDamage(20.0f), 20.0f);
}

struct DrawCase {
    float chance;
    int draw;
    bool critical;
};

// Bonus points add to the base chance: 10 + 5 * 2 = 20. The draw is compared with ten times the
// chance, and equality counts, so 100 is critical at chance 10 and 101 is not. For the same reason
// a draw of 0 is critical even at chance 0.
TEST_F(DamageCalculatorTest, CriticalChanceAgainstTheDraw) {
    EXPECT_FLOAT_EQ(calc.GetCriticalChance(), 10.0f);
    InPlay(PT::CriticalChance, 5, 2);
    EXPECT_FLOAT_EQ(calc.GetCriticalChance(), 20.0f);
    const DrawCase cases[] = {{10.0f, 0, true},  {10.0f, 100, true},  {10.0f, 101, false},
                              {20.0f, 200, true}, {20.0f, 201, false}, {0.0f, 0, true},
                              {100.0f, 999, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(DamageCalculator::IsCriticalForDraw(c.chance, c.draw), c.critical) << c.chance << " vs " << c.draw;
    }
}

// Draws of 0 to 100 are critical, 101 of 1000 values, hence 0.101 and not 0.1. With 20000 hits the
// tolerance of 0.01 is more than four standard deviations, and the fixed seed makes the run
// repeatable.
TEST_F(DamageCalculatorTest, TheDefaultChanceIsCriticalAboutOnceInTen) {
    calc.SeedCriticalDraw(1234);
    int critical = 0;
    constexpr int kHits = 20000;
    for (int i = 0; i < kHits; ++i) critical += calc.IsCriticalDamage() ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(critical) / kHits, 0.101, 0.01);
}

struct ResistanceCase {
    CardSetting* weapon;
    std::vector<std::pair<PT, int>> resistances;
    int level;
    float expected;
};

// Resistances that fit the selected gun or ammunition multiply one after another: -30 and -10
// leave 100 * 0.7 * 0.9 = 63, and two of -50 leave 25. Those for another gun, other ammunition or
// the air strike are skipped.
TEST_F(DamageCalculatorTest, MonsterResistances) {
    const ResistanceCase cases[] = {
        {pistol, {}, 0, 100.0f},
        {pistol, {{PT::PistolDamageResistance, -30}, {PT::AllWeaponDamageResistance, -10}}, 0, 63.0f},
        {shotgun, {{PT::PistolDamageResistance, -30}}, 0, 100.0f},
        {pistol, {{PT::BulletAmmoDamageResistance, -50}, {PT::AllAmmoDamageResistance, -50}}, 0, 25.0f},
        {pistol, {{PT::LaserAmmoDamageResistance, -50}, {PT::AirStrikeDamageResistance, -50}}, 0, 100.0f},
        {pistol, {{PT::PistolDamageResistance, 20}}, 0, 120.0f},  // not capped either way
    };
    for (const auto& c : cases) {
        // The resistances are matched against the global selection, so the case's weapon has to be
        // selected before the call.
        G::SelectedWeaponCard = c.weapon;
        std::vector<CardProperty*> list;
        for (const auto& [type, value] : c.resistances) list.push_back(Effect(type, value));
        EXPECT_FLOAT_EQ(calc.GetDamageThatReflectsMonsterResistance(100.0f, list, c.level), c.expected);
    }
    // The growth follows the monster's level.
    std::vector<CardProperty*> growing{Effect(PT::AllWeaponDamageResistance, -10, -5.0f)};
    // At level 4 the value is -10 - 5 * 4 = -30, which leaves 70 of 100.
    EXPECT_FLOAT_EQ(calc.GetDamageThatReflectsMonsterResistance(100.0f, growing, 4), 70.0f);
}

// A resistance of -98 leaves 2 percent of the hit, 0.3 of 15; the lower bound of 1 has to be taken
// before rounding down, or the hit would deal 0.
TEST_F(DamageCalculatorTest, AHitBelowOneStillDealsOne) {
    // The projectile's pricing: floor(max(d, 1)).
    std::vector<CardProperty*> list{Effect(PT::PistolDamageResistance, -98)};
    const float d = calc.GetDamageThatReflectsMonsterResistance(calc.GetHitDamageFromPlayer(weak), list, 0);
    EXPECT_LT(d, 1.0f);
    EXPECT_EQ(static_cast<int>(std::floor(std::max(d, 1.0f))), 1);
}

struct AirStrikeCase {
    int resistance;  // 0: none
    int cardValue;   // AirStrikeDamage card, 0: none
    int dealt;
};

TEST_F(DamageCalculatorTest, AirStrikeDamageAndItsRounding) {
    // The size of the resistance value is the share of damage that remains: -10 leaves 5 of 50,
    // and -200 is capped at 95 percent. A card bonus of 5 gives 52.5, dealt as 52, while 57.5 is
    // dealt as 58.
    const AirStrikeCase cases[] = {
        {0, 0, 50},
        {-40, 0, 20},    // 40 % remains
        {-200, 0, 48},   // capped at 95 %: 47.5 rounds to even
        {0, 5, 52},      // 52.5 rounds to even
        {0, 15, 58},     // 57.5 rounds to even
        {-10, 0, 5},
        {0, 0, 50},
    };
    for (const auto& c : cases) {
        G::SelectAbleAllCard.clear();
        MonsterSettings m;
        if (c.resistance != 0) m._propertys = {Effect(PT::AirStrikeDamageResistance, c.resistance)};
        if (c.cardValue != 0) InPlay(PT::AirStrikeDamage, c.cardValue, 1);
        EXPECT_EQ(calc.GetAirStrikeDamageDealt(m, G::AirStrikeDamage), c.dealt)
            << "resistance " << c.resistance << " card " << c.cardValue << " raw " << calc.GetAirStrikeDamage(m, 50);
    }
    // An effect whose value is 0 differs from having no effect at all: here nothing remains of the
    // damage, while a monster without the effect takes the full 50.
    MonsterSettings zero;
    zero._propertys = {Effect(PT::AirStrikeDamageResistance, 0)};
    EXPECT_LE(calc.GetAirStrikeDamage(zero, 50), 0.0f);
    // The resistance grows with the monster's level.
    MonsterSettings growing;
    growing._level = 4;
    growing._propertys = {Effect(PT::AirStrikeDamageResistance, -60, 5.0f)};
    // At level 4 the value is -60 + 5 * 4 = -40, so 40 percent of 50 is dealt.
    EXPECT_EQ(calc.GetAirStrikeDamageDealt(growing, 50), 20);
}

// A bonus of 100 doubles the refill from 0.0075 to 0.015. The huge last bonus would go far beyond
// a full gauge, and the result has to be exactly 1.
TEST_F(DamageCalculatorTest, TheGaugeRefillNeverPassesFull) {
    EXPECT_FLOAT_EQ(calc.GetAirStrikeRechargeValue(G::AirStrikeRechargingValue), 0.0075f);
    InPlay(PT::AngerRecharge, 100, 1);
    EXPECT_FLOAT_EQ(calc.GetAirStrikeRechargeValue(G::AirStrikeRechargingValue), 0.015f);
    InPlay(PT::AngerRecharge, 1000000, 3);
    EXPECT_EQ(calc.GetAirStrikeRechargeValue(0.5f), 1.0f);
}

// More speed means less time between shots: 0.3 / 1.5 = 0.2. The penalty halves the speed factor
// to 0.75, so the time grows to 0.3 / 0.75 = 0.4.
TEST_F(DamageCalculatorTest, AttackSpeedDividesTheTimeBetweenShots) {
    EXPECT_FLOAT_EQ(calc.GetAttackSpeed(0.35f), 0.35f);
    InPlay(PT::AttackSpeed, 25, 2);  // x 1.5
    EXPECT_FLOAT_EQ(calc.GetAttackSpeed(0.3f), 0.2f);
    InPlay(PT::AttackSpeed, -50, 2);  // x 0.5, once
    EXPECT_FLOAT_EQ(calc.GetAttackSpeed(0.3f), 0.4f);
}

TEST_F(DamageCalculatorTest, MagazineAndHealthRoundDown) {
    EXPECT_EQ(calc.GetMaxAmmo(12), 12);
    EXPECT_FALSE(calc.IsThereChangeMaxHealth());
    InPlay(PT::MagazineCapacity, 20, 1);
    EXPECT_EQ(calc.GetMaxAmmo(12), 14);  // 14.4
    InPlay(PT::MaxHP, 0, 1);
    EXPECT_TRUE(calc.IsThereChangeMaxHealth());  // any MaxHP effect, whatever its value
    EXPECT_EQ(calc.GetMaxHealth(G::PlayerHealth), 50);
    // The effect of value 0 stays in play and multiplies by 1, so only the 33 percent shows: 50
    // becomes 66.5, cut to 66.
    InPlay(PT::MaxHP, 33, 1);
    EXPECT_EQ(calc.GetMaxHealth(G::PlayerHealth), 66);  // 66.5
}

// Each step multiplies the running result by (x * stack + 100) first and by 0.01f after: with
// the multiplier formed first, 5 * (120 * 0.01f) is 5.9999995 and the magazine would lose a shot.
TEST_F(DamageCalculatorTest, TheHundredthIsAppliedAfterTheProduct) {
    InPlay(PT::MagazineCapacity, 20, 1);
    EXPECT_EQ(calc.GetMaxAmmo(5), 6);
    G::SelectAbleAllCard.clear();
    InPlay(PT::MaxHP, -40, 1);
    EXPECT_EQ(calc.GetMaxHealth(5), 3);
    EXPECT_LT(5.0f * (60.0f * 0.01f), 3.0f);  // the order that would be wrong
}

struct ItemCase {
    int round;
    int level;
    int coin;
    int exp;
    int gem;
};

TEST_F(DamageCalculatorTest, FieldItemValues) {
    // Coins are round * 0.2 + 20 + level * 0.5, cut down: round 10 at level 3 gives 23.5 and so
    // 23. Experience follows the same steps from 10, giving 13. Gems are rounded up instead, so
    // 1.4 in round 1 becomes 2.
    const ItemCase cases[] = {
        {0, 0, 20, 10, 1},  {1, 0, 20, 10, 2},   {5, 0, 21, 11, 3},   {3, 0, 20, 10, 3},
        {10, 3, 23, 13, 5}, {25, 24, 37, 27, 11}, {100, 0, 40, 30, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.round);
        EXPECT_EQ(calc.GetItemCoinValue(c.round, c.level), c.coin);
        EXPECT_EQ(calc.GetItemExpValue(c.round, c.level, {}), c.exp);
        EXPECT_EQ(calc.GetItemGemValue(c.round), c.gem);
    }
    // 0.2 is the float nearest to it: round 1 gives 1.4 exactly as the float does.
    EXPECT_EQ(calc.GetDefalutItemGemValue(1), static_cast<float>(2) * 0.2f + 1.0f);
    EXPECT_EQ(calc.GetDefalutItemCoinValue(3, 1), 3.0f * 0.2f + 20.0f + 0.5f);
    // Far below zero the formula would give -180, so the result is held at a minimum of 1.
    EXPECT_EQ(calc.GetDefalutItemCoinValue(-1000, 0), 1.0f);
}

// Each effect raises its own kind of item: 20 coins become 30 while experience stays at 10, and
// two stacks of 15 then make that 13.
TEST_F(DamageCalculatorTest, CoinAndXpCardsRaiseTheirItems) {
    InPlay(PT::Coin, 50, 1);
    EXPECT_EQ(calc.GetItemCoinValue(0, 0), 30);
    EXPECT_EQ(calc.GetItemExpValue(0, 0, {}), 10);
    InPlay(PT::XP, 15, 2);
    EXPECT_EQ(calc.GetItemExpValue(0, 0, {}), 13);
}

class DamageCalculatorInstanceTest : public ::Brannock::Testing::WorldTest {};

TEST_F(DamageCalculatorInstanceTest, ASecondCalculatorRemovesItself) {
    auto* first = Make("Calculator")->AddComponent<DamageCalculator>();
    EXPECT_EQ(DamageCalculator::Instance, first);
    Engine::GameObject* second = Make("Calculator (2)");
    second->AddComponent<DamageCalculator>();
    // The surplus object is looked up after a frame has run, so that its removal has taken effect;
    // the first calculator must still be the registered one.
    Frames(1);
    EXPECT_EQ(DamageCalculator::Instance, first);
    EXPECT_EQ(Engine::GameObject::Find("Calculator (2)"), nullptr);
    // Destroying the registered calculator has to clear the static pointer too, or later users
    // would reach a destroyed object.
    Engine::Object::Destroy(first->gameObject());
    Frames(1);
    EXPECT_EQ(DamageCalculator::Instance, nullptr);
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
