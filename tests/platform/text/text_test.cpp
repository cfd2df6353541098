/*
 * Pins the exact text that the number, string and enum helpers produce. The number tests walk
 * tables of a value and its expected string, with rows at the edges: sign, rounding ties, the
 * switch to an exponent and the smallest 64-bit integer. The helpers are plain calls that share no
 * state here, so the tests do not depend on their order.
 */
#include "platform/text/enum_names.h"
#include "platform/text/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine::Text {
namespace {

TEST(TextIntegers, GroupedThousandsHasTwoDigitsAtLeastAndCommaGroups) {
    const struct {
        std::int64_t value;
        const char* expected;
    } cases[] = {
        {0, "00"},        {5, "05"},          {12, "12"},           {999, "999"},
        {1000, "1,000"},  {1234, "1,234"},    {123456, "123,456"},  {1234567, "1,234,567"},
        {-5, "-05"},      {-1234, "-1,234"},  {-999999, "-999,999"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    // Padding and commas apply to the digits and the sign goes in front: -5 is "-05". The smallest
    // int64 has no positive counterpart, so simply negating the value would overflow.
    for (const auto& c : cases) EXPECT_EQ(GroupedThousands(c.value), c.expected) << c.value;
}

TEST(TextIntegers, PaddedAndAlignedForms) {
    EXPECT_EQ(TwoDigitsRightAligned(0), "00");
    EXPECT_EQ(TwoDigitsRightAligned(7), "07");
    EXPECT_EQ(TwoDigitsRightAligned(59), "59");
    EXPECT_EQ(TwoDigitsRightAligned(123), "123");
    EXPECT_EQ(TwoDigitsRightAligned(-3), "-03");
    EXPECT_EQ(ZeroPadded(42, 5), "00042");
    EXPECT_EQ(PadLeft("7", 3), "  7");
    EXPECT_EQ(ToString(-12), "-12");
    EXPECT_EQ(ToString(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(TextDecimals, OneDecimalRoundsHalfAwayFromZeroAfterSignificantDigits) {
    const struct {
        double value;
        const char* expected;
    } doubles[] = {
        {0.0, "0.0"},   {2.25, "2.3"},   {-1.25, "-1.3"}, {0.05, "0.1"},    {0.15, "0.2"},
        {0.04, "0.0"},  {-0.04, "0.0"},  {9.96, "10.0"},  {100.0, "100.0"}, {1234.56, "1234.6"},
        {0.001, "0.0"}, {12.34, "12.3"}, {1e20, "100000000000000000000.0"},
    };
    // The double 0.15 lies just below 0.15, so rounding its binary value would give 0.1; taking
    // significant digits first gives 0.15, then 0.2. Values that round to zero lose their sign:
    // -0.04 is "0.0".
    for (const auto& c : doubles) EXPECT_EQ(OneDecimal(c.value), c.expected) << c.value;

    // Float values are taken at 7 significant digits: 1.45f is 1.4500000476..., 0.35f is 0.3499999940...
    EXPECT_EQ(OneDecimal(1.45f), "1.5");
    EXPECT_EQ(OneDecimal(0.35f), "0.4");
    EXPECT_EQ(OneDecimal(2.5f), "2.5");
    EXPECT_EQ(OneDecimal(-0.75f), "-0.8");
    EXPECT_EQ(OneDecimal(std::nanf("")), "NaN");
    EXPECT_EQ(OneDecimal(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(TextDecimals, GeneralIsShortestRoundTripWithAtMostSevenDigitsForFloats) {
    const struct {
        float value;
        const char* expected;
    } floats[] = {
        {0.5f, "0.5"},        {1.0f, "1"},          {1.43f, "1.43"},       {0.1f, "0.1"},
        {-2.75f, "-2.75"},    {100.0f, "100"},      {1234567.0f, "1234567"}, {16777216.0f, "1.677722E+07"},
        {1e7f, "1E+07"},      {0.0001f, "0.0001"},  {0.00001f, "1E-05"},   {1.5e-5f, "1.5E-05"},
        {3.4028235e38f, "3.402823E+38"},            {0.0f, "0"},           {-0.0f, "-0"},
        {0.0075f, "0.0075"},
        // Float products whose shortest round trip needs eight or nine digits.
        {0.1f * 9.0f, "0.9"}, {0.1f * 13.0f, "1.3"}, {-0.1f * 36.0f, "-3.6"}, {9999999.5f, "1E+07"},
    };
    // Seven digits is the limit for floats: 16777216 has eight and becomes 1.677722E+07, while
    // 1234567 stays plain. Small values switch to an exponent between 0.0001 and 0.00001, and
    // negative zero keeps its sign.
    for (const auto& c : floats) EXPECT_EQ(General(c.value), c.expected) << c.expected;

    EXPECT_EQ(General(0.5), "0.5");
    EXPECT_EQ(General(1.0), "1");
    EXPECT_EQ(General(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(General(123456789012345.0), "123456789012345");
    // The plain form is kept for the fifteen digits above; 1e15 would need sixteen.
    EXPECT_EQ(General(1e15), "1E+15");
    // Widening a float brings its rounding error along, so the double prints 1.4299999475479126
    // where the float prints 1.43.
    EXPECT_EQ(General(static_cast<double>(1.43f)), "1.4299999475479126");
    EXPECT_EQ(General(std::nan("")), "NaN");
}

TEST(TextStrings, SplitKeepsEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Split("9.14:24:30.0010000", '.'), (V{"9", "14:24:30", "0010000"}));
    EXPECT_EQ(Split("a..b", '.'), (V{"a", "", "b"}));
    EXPECT_EQ(Split(".", '.'), (V{"", ""}));
    // n separators give n + 1 pieces, so empty text gives one empty piece, not none.
    EXPECT_EQ(Split("", '.'), (V{""}));
    EXPECT_EQ(Split("00:04:59", ':'), (V{"00", "04", "59"}));
}

TEST(TextStrings, ReplaceEveryOccurrence) {
    EXPECT_EQ(Replace("Card_{0}_{0}", "{0}", "Pistol"), "Card_Pistol_Pistol");
    // Matches are taken from the left without overlap: "aa" becomes "b" and the last "a" is left
    // over.
    EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("abc", "b", ""), "ac");
    EXPECT_EQ(Replace("총 (Clone)", " (Clone)", ""), "총");
}

}  // namespace
}  // namespace Engine::Text

namespace {
enum class Fruit : std::int32_t { Apple = 0, Pear = 7, Plum = -3 };
// Plum has no entry here, so NameOf has to fall back to its number.
constexpr Engine::Text::EnumNames<Fruit, 2> kFruitNames{{{Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}}};
}  // namespace

TEST(TextEnumNames, NamesReadBothWaysAndUnnamedValuesShowTheirNumber) {
    using Engine::Text::NameOf;
    using Engine::Text::ParseName;
    EXPECT_EQ(NameOf(kFruitNames, Fruit::Pear), "Pear");
    EXPECT_EQ(NameOf(kFruitNames, Fruit::Plum), "-3");
    Fruit f = Fruit::Plum;
    EXPECT_TRUE(ParseName(kFruitNames, "Apple", f));
    EXPECT_EQ(f, Fruit::Apple);
    EXPECT_FALSE(ParseName(kFruitNames, "apple", f));  // spelling is exact
    EXPECT_FALSE(ParseName(kFruitNames, "", f));
    EXPECT_EQ(f, Fruit::Apple);  // untouched by a failed parse
}
