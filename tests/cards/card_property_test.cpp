#include <gtest/gtest.h>

#include "cards/card_property.h"
#include "cards/card_setting.h"

namespace VeldmarkStudio::Brannock {
namespace {

CardProperty Effect(int value, float growth, std::string text = "Damage +/d%") {
    CardProperty p;
    p.value = value;
    p.increasedValuePerLevelUp = growth;
    p.descripsion = std::move(text);
    return p;
}

struct RoundingCase {
    int value;
    float growth;
    int level;
    int expected;
};

// The growth is rounded to the nearest integer with halves going to the even neighbour.
TEST(CardPropertyTest, ValueByUpdatedLevelRoundsHalvesToEven) {
    const RoundingCase cases[] = {
        {-30, 0.5f, 5, -28},  // 2.5 -> 2
        {0, 0.5f, 3, 2},      // 1.5 -> 2
        {0, 0.5f, 1, 0},      // 0.5 -> 0
        {0, 0.5f, 7, 4},      // 3.5 -> 4
        {10, -0.5f, 1, 10},   // -0.5 -> -0
        {10, -0.5f, 3, 8},    // -1.5 -> -2
        {5, 0.4f, 4, 7},      // 1.6 -> 2
        {5, 0.3f, 5, 7},      // 0.3f * 5 lands exactly on 1.5 in single precision: 2
        {0, 0.1f, 25, 2},     // 0.1f * 25 is exactly 2.5 in single precision (2.50000004 in double): 2
        {0, 2.5f, 0, 0},
        {-20, 0.0f, 25, -20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Effect(c.value, c.growth).GetValueByUpdatedLevel(c.level), c.expected)
            << "value " << c.value << " growth " << c.growth << " level " << c.level;
    }
}

struct DescriptionCase {
    const char* text;
    int value;
    float growth;
    int level;
    int stack;
    const char* completed;
    const char* upgradeInfo;
    const char* selected;
    const char* selectedNoNext;
};

TEST(CardPropertyTest, DescriptionsFillTheFirstPlaceholder) {
    const DescriptionCase cases[] = {
        // A growing effect: one decimal for the shown value, the general format for the next one.
        {"Damage +/d%", 10, 2.5f, 1, 2, "Damage +12.5%", "Damage +12.5% -> 15%", "Damage +25.0% -> 37.5%", "Damage +25.0%"},
        {"Damage +/d", 10, 0.0f, 0, 1, "Damage +10.0", "Damage +10.0 -> 10%", "Damage +10.0 -> 20%", "Damage +10.0"},
        // A penalty shows its level value whatever the stack, and no preview.
        {"HP /d%", -20, 0.5f, 10, 3, "HP -15.0%", "HP -15.0% -> -14.5%", "HP -15.0%", "HP -15.0%"},
        {"HP /d%", -20, 0.5f, 10, 0, "HP -15.0%", "HP -15.0% -> -14.5%", "HP -15.0%", "HP -15.0%"},
        // Without a placeholder every variant is the text itself.
        {"Just text", 10, 1.0f, 2, 2, "Just text", "Just text", "Just text", "Just text"},
        // Only the first slash counts, and only when a "d" follows it.
        {"a/b then /d", 10, 1.0f, 2, 2, "a/b then /d", "a/b then /d", "a/b then /d", "a/b then /d"},
        {"ends with /", 10, 1.0f, 2, 2, "ends with /", "ends with /", "ends with /", "ends with /"},
        {"/d first", 3, 0.25f, 2, 1, "3.5 first", "3.5 first -> 3.75%", "3.5 first -> 7%", "3.5 first"},
        // The previews show at most seven significant digits: 0.1f * 13 is 1.3000001 as a float.
        {"Rate +/d%", 0, 0.1f, 12, 2, "Rate +1.2%", "Rate +1.2% -> 1.3%", "Rate +2.4% -> 3.6%", "Rate +2.4%"},
        {"Rate +/d%", 0, 0.1f, 8, 1, "Rate +0.8%", "Rate +0.8% -> 0.9%", "Rate +0.8% -> 1.6%", "Rate +0.8%"},
        {"/d", 12345678, 0.0f, 0, 1, "12345680.0", "12345680.0 -> 1.234568E+07%", "12345680.0 -> 2.469136E+07%",
         "12345680.0"},
    };
    for (const auto& c : cases) {
        const CardProperty p = Effect(c.value, c.growth, c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(p.GetCompletedDescripsion(c.level), c.completed);
        EXPECT_EQ(p.GetCompletedDescripsionForUpgradeInfo(c.level), c.upgradeInfo);
        EXPECT_EQ(p.GetSelectedCardDescripsion(c.level, c.stack), c.selected);
        EXPECT_EQ(p.GetSelectedCardDescripsionNoNextValue(c.level, c.stack), c.selectedNoNext);
    }
}

TEST(CardPropertyTest, CardDescriptionsJoinEffectsWithoutATrailingBreak) {
    CardProperty a = Effect(10, 1.0f, "A +/d%");
    CardProperty b = Effect(-5, 0.0f, "B /d%");
    CardSetting card;
    card.level = 2;
    card.stackCount = 1;
    card.Properties = {&a, &b};
    EXPECT_EQ(card.AllDescription(), "A +12.0%\nB -5.0%");
    EXPECT_EQ(card.AllDescriptionForUpgradeInfo(), "A +12.0% -> 13%\nB -5.0% -> -5%");
    EXPECT_EQ(card.AllDescriptionForSelectedCardInfo(), "A +12.0% -> 24%\nB -5.0%");
    EXPECT_EQ(card.AllDescriptionForSelectedCardInfoNoNextValue(), "A +12.0%\nB -5.0%");
    card.Properties.clear();
    EXPECT_EQ(card.AllDescription(), "");
}

TEST(CardPropertyTest, TypeNamesRoundTrip) {
    for (const int raw : {0, 13, 100, 199, 299, 400, 499, 599, 600}) {
        const auto t = static_cast<CardProperty::PropertyType>(raw);
        CardProperty::PropertyType back{};
        ASSERT_TRUE(CardProperty::TryParseType(CardProperty::TypeName(t), back)) << raw;
        EXPECT_EQ(back, t);
    }
    CardProperty::PropertyType unused{};
    EXPECT_FALSE(CardProperty::TryParseType("Pistol", unused));
    EXPECT_EQ(CardProperty::TypeName(static_cast<CardProperty::PropertyType>(42)), "42");
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
