#pragma once
// One effect of a card (or a trait of a monster): what it acts on, its value at research level 0
// and its growth per level. Effect assets are shared: every stage copy of a card points at the
// same CardProperty objects as the card it was copied from.
#include <cstdint>
#include <string>
#include <string_view>

namespace VeldmarkStudio::Brannock {

// Read-only view of an effect's numbers and text.
class IProperty {
public:
    virtual ~IProperty() = default;
    [[nodiscard]] virtual std::int32_t Value() const = 0;
    [[nodiscard]] virtual float IncreasedValuePerLevelUp() const = 0;
    [[nodiscard]] virtual const std::string& Descripsion() const = 0;
};

class CardProperty final : public IProperty {
public:
    // Gun and ammunition damage effects share the numbers of their cards, and a resistance is its
    // damage effect + 300: the damage calculator matches effects to cards by these equalities.
    enum class PropertyType : std::int32_t {
        AttackSpeed = 0,
        MagazineCapacity = 1,
        CriticalDamage = 2,
        CriticalChance = 3,
        MaxHP = 4,
        AirStrikeDamage = 5,
        AngerRecharge = 6,
        Coin = 7,
        XP = 8,
        ChangeCharacter = 9,
        ChangeWeapon = 10,
        ChangeAmmoType = 11,
        NamedZombieDamage = 12,
        GeneralZombieDamage = 13,
        PistolDamage = 100,
        ShotgunDamage = 101,
        AssaultRifleDamage = 102,
        SniperRifleDamage = 103,
        AllWeaponDamage = 199,
        BulletAmmoDamage = 200,
        LaserAmmoDamage = 201,
        PlasmaAmmoDamage = 202,
        AllAmmoDamage = 299,
        PistolDamageResistance = 400,
        ShotgunDamageResistance = 401,
        AssaultRifleDamageResistance = 402,
        SniperRifleDamageResistance = 403,
        AllWeaponDamageResistance = 499,
        BulletAmmoDamageResistance = 500,
        LaserAmmoDamageResistance = 501,
        PlasmaAmmoDamageResistance = 502,
        AllAmmoDamageResistance = 599,
        AirStrikeDamageResistance = 600,
    };

    // Content fields, in declaration order.
    PropertyType type = PropertyType::AttackSpeed;
    std::int32_t value = 0;  // the effect at level 0; negative marks a penalty or a resistance
    std::string title;
    std::string icon;  // picture name
    std::int32_t valueByLevel = 0;
    std::string fomula;
    float increasedValuePerLevelUp = 0.0f;
    std::string descripsion;  // may hold the value placeholder "/d"

    [[nodiscard]] PropertyType Type() const { return type; }
    [[nodiscard]] std::int32_t Value() const override { return value; }
    [[nodiscard]] const std::string& Title() const { return title; }
    [[nodiscard]] const std::string& Icon() const { return icon; }
    [[nodiscard]] std::int32_t ValueByLevel() const { return valueByLevel; }
    void SetValueByLevel(std::int32_t v) { valueByLevel = v; }
    [[nodiscard]] const std::string& Fomula() const { return fomula; }
    [[nodiscard]] float IncreasedValuePerLevelUp() const override { return increasedValuePerLevelUp; }
    [[nodiscard]] const std::string& Descripsion() const override { return descripsion; }

    // The effect at research level L in single precision: increasedValuePerLevelUp * L + value.
    [[nodiscard]] float LevelValue(int level) const {
        return increasedValuePerLevelUp * static_cast<float>(level) + static_cast<float>(value);
    }

    // value + the growth rounded to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
    [[nodiscard]] std::int32_t GetValueByUpdatedLevel(int cardLevel) const;

    // The description with "/d" replaced by the level value, one decimal ("12.5", "10.0").
    [[nodiscard]] std::string GetCompletedDescripsion(int cardLevel) const;
    // As above, then " -> ", the next level's value in the general format, and "%".
    [[nodiscard]] std::string GetCompletedDescripsionForUpgradeInfo(int cardLevel) const;
    // The value for the current stack (the level value alone for penalties), then for a
    // non-negative effect " -> " and the value of one more stack with "%".
    [[nodiscard]] std::string GetSelectedCardDescripsion(int cardLevel, int stack) const;
    // The value for the current stack, one decimal, nothing after it.
    [[nodiscard]] std::string GetSelectedCardDescripsionNoNextValue(int cardLevel, int stack) const;

    // Name of an effect type ("PistolDamage"), or its number as text when it has none.
    [[nodiscard]] static std::string TypeName(PropertyType t);
    // The effect type of a name; false when the name is not one.
    [[nodiscard]] static bool TryParseType(std::string_view name, PropertyType& out);

private:
    // Replaces the first "/" when a "d" follows it; otherwise the text comes back unchanged.
    [[nodiscard]] std::string Compose(std::string_view shown, std::string_view tail) const;
};

}  // namespace VeldmarkStudio::Brannock
