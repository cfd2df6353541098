/*
 * Checks a scan over raw JSON text that finds the first bracket nested deeper than a limit.
 * FindExcess gives nothing when the text stays within the limit, otherwise the byte offset and
 * depth of that bracket. One test runs a table of short texts with small limits, the other the
 * default limit and a very long input.
 */
#include "platform/json/json_nesting.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine::JsonNesting {
namespace {

// The count must not be negative: the cast would turn it into a huge length.
std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// In the third-level case the brackets open at bytes 0, 5 and 6, so a limit of 2 is broken at 6.
// Closers never take the depth below zero: after four of them, three openers at 4, 5 and 6 still
// exceed 2 at byte 6.
TEST(JsonNesting, CountsOnlyBracketsOutsideStringsAndComments) {
    const struct {
        const char* name;
        std::string text;
        int maxDepth;
        std::optional<std::size_t> offset;  // of the first bracket past the limit
    } cases[] = {
        {"flat values", R"({"a":1,"b":[1,2],"c":{}})", 2, std::nullopt},
        {"a third level", R"({"a":[{}]})", 2, 6},
        {"brackets inside a string", R"({"a":"[[[{{{"})", 1, std::nullopt},
        {"an escaped quote keeps the string open", R"({"a":"\"[[["})", 1, std::nullopt},
        {"an escaped backslash closes it", R"({"a":"\\",[[]]})", 2, 11},
        {"a string never closed", R"(["[[[[)", 1, std::nullopt},
        // Unbalanced closers are the parser's to report; they must not let deeper text through.
        {"closers before the openers", "]]]]" + Repeat('[', 3), 2, 6},
        {"closers in between", "[[]]]][[[", 2, 8},
        {"mixed brackets", "[{[{", 3, 3},
        {"empty text", "", 0, std::nullopt},
        {"a scalar at depth zero", "12", 0, std::nullopt},
        {"any bracket at depth zero", "[]", 0, 0},
        // Layouts allow comments; what a comment holds is no part of the value.
        {"a quote in a line comment", "// a 5\" screen\n[[[", 2, 17},
        {"a quote in a block comment", "/* the \"popup */[[[", 2, 18},
        {"brackets in a line comment", "// [[[[\n[]", 1, std::nullopt},
        {"brackets in a block comment", "[/* [[[[ */]", 1, std::nullopt},
        {"a line comment ends at a carriage return", "//\"\r[[[", 2, 6},
        {"a block comment never closed", "[/* [[[[", 1, std::nullopt},
        {"slashes in a string start no comment", R"(["//", [[]]])", 2, 8},
        {"a lone slash starts no comment", "[/[[", 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Excess> excess = FindExcess(c.text, c.maxDepth);
        // Stops the test on a mismatch, so the expected offset below is only read when there is
        // one.
        ASSERT_EQ(excess.has_value(), c.offset.has_value());
        if (!excess) continue;
        EXPECT_EQ(excess->offset, *c.offset);
        // The scan reports the first bracket past the limit, so the depth is exactly one more than
        // it.
        EXPECT_EQ(excess->depth, c.maxDepth + 1);
    }
}

TEST(JsonNesting, TheDefaultLimitIsExactAndHoldsForAnyLength) {
    const std::string at = Repeat('[', kMaxDepth) + Repeat(']', kMaxDepth);
    EXPECT_FALSE(FindExcess(at).has_value());
    const std::string past = "{\"k\":" + Repeat('[', kMaxDepth) + Repeat(']', kMaxDepth) + "}";
    const std::optional<Excess> excess = FindExcess(past);
    ASSERT_TRUE(excess.has_value());
    // The object takes the first level and its 5 leading bytes shift the brackets, so the last
    // opening bracket is the one too many.
    EXPECT_EQ(excess->offset, 5u + kMaxDepth - 1);
    EXPECT_EQ(excess->depth, kMaxDepth + 1);
    // A million levels are found without recursion, at the first bracket too deep.
    const std::string deep = Repeat('[', 1000000);
    ASSERT_TRUE(FindExcess(deep).has_value());
    // Offsets start at 0, so the first kMaxDepth brackets end at kMaxDepth - 1.
    EXPECT_EQ(FindExcess(deep)->offset, static_cast<std::size_t>(kMaxDepth));
}

}  // namespace
}  // namespace Engine::JsonNesting
