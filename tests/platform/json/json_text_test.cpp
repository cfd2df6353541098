/*
 * Checks that PathAt turns a byte offset in JSON text into the path of fields and array positions
 * around it, ignoring what strings and comments hold.
 */
#include "platform/json/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine::JsonText {
namespace {

TEST(JsonText, PathAtNamesTheEnclosingFieldsPastStringsAndComments) {
    const struct {
        const char* name;
        std::string text;
        std::string marker;  // the path is asked for at its first byte
        std::string path;
    } cases[] = {
        {"fields and positions", R"({"a": [1, {"b": [@]}]})", "@", "a[1].b[0]"},
        {"a key with brackets and a quote", R"({"x[\"": {"b": @}})", "@", R"(x[".b)"},
        {"a comment holding a quote", "{\"a\": 1, // a 5\" screen\n \"b\": [@]}", "@", "b[0]"},
        {"a comment holding brackets and a comma", "{\"a\": [/* [[, */ @]}", "@", "a[0]"},
        {"a line comment ended by a carriage return", "{\"a\": //\"\r [0, @]}", "@", "a[1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker stands where a value would. In the first case one comma precedes the inner
        // object, hence a[1].
        EXPECT_EQ(PathAt(c.text, c.text.find(c.marker)), c.path);
    }
}

}  // namespace
}  // namespace Engine::JsonText
