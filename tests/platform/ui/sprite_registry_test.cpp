// Sprite definitions read from content, bad records included.
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/runtime/world.h"
#include "platform/ui/sprite_registry.h"

using namespace Engine;
using namespace Engine::UI;

// Feeds small JSON sprite lists to a registry installed in a fresh World, then checks three
// results together: the count LoadJson returns, the definitions found by name, and the messages
// logged or collected as faults. A bad field costs only that field, while a record without a name
// is dropped. Further tests register definitions directly to check how ids and the version behave
// on replacement, and run the colour parser on its own.
TEST(SpriteRegistry, ReadsGeneratedAndFileSprites) {
    World w;
    SpriteRegistry& reg = SpriteRegistry::Install(w);
    const char* json = R"({"sprites": [
        {"name": "Coin", "width": 48, "height": 48, "shape": "circle", "color": "#F5C542", "glyph": "C", "glyphColor": "#7A5A00"},
        {"name": "Logo", "file": "images/logo.png", "width": 300, "height": 90}
    ]})";
    LogCapture log;
    // The second argument only labels messages, while the third is the folder that relative image
    // paths are joined to, so "images/logo.png" is stored as "/content/ui/images/logo.png".
    EXPECT_EQ(reg.LoadJson(json, "sprites.json", "/content/ui"), 2);
    EXPECT_TRUE(log.Entries().empty());
    const SpriteDef* coin = reg.FindDef("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->shape, SpriteShape::Circle);
    EXPECT_EQ(coin->size, Vector2(48, 48));
    EXPECT_EQ(coin->glyph, "C");
    // The definition holds a Color, so it is converted to Color32 and compared as bytes with the
    // digits of "#F5C542".
    EXPECT_EQ(Color32::FromColor(coin->color), Color32(0xF5, 0xC5, 0x42));
    const SpriteDef* logo = reg.FindDef("Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->source, SpriteSource::File);
    EXPECT_EQ(logo->file, "/content/ui/images/logo.png");
}

TEST(SpriteRegistry, BadRecordsAreReportedByRecordAndFieldWithSafeDefaults) {
    World w;
    SpriteRegistry& reg = SpriteRegistry::Install(w);
    const char* json = R"({"sprites": [
        {"width": 10},
        {"name": "Gem", "color": "#GG0000", "width": -4, "shape": "star"},
        {"name": "Photo", "file": "nowhere/photo.png"}
    ]})";
    LogCapture log;
    // Three records give a count of 2: the nameless one is skipped, while Gem with three bad
    // fields and Photo with an unreadable file are still registered.
    EXPECT_EQ(reg.LoadJson(json, "sprites.json", "/content"), 2);
    // A record without a name can only be identified by its position, counted from 0; the others
    // are reported by name.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sprites.json: sprite record 0: field \"name\" is missing or not a text; record skipped"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sprites.json: sprite \"Gem\": field \"color\" has \"#GG0000\", not a colour; using the default"));
    EXPECT_TRUE(log.ContainsFragment("sprite \"Gem\": field \"width\" has -4"));
    EXPECT_TRUE(log.ContainsFragment("sprite \"Gem\": field \"shape\" has \"star\""));
    EXPECT_TRUE(log.ContainsFragment("sprite \"Photo\": field \"file\" names \"nowhere/photo.png\", which cannot be read"));
    const SpriteDef* gem = reg.FindDef("Gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->color, Color::white());
    // Both sides end at 64: the width of -4 is refused and the height was never given.
    EXPECT_EQ(gem->size, Vector2(64, 64));
    EXPECT_EQ(gem->shape, SpriteShape::RoundedRectangle);

    // This is well-formed JSON, but its top level is an array instead of an object holding
    // "sprites", so nothing is loaded and one message covers the whole list.
    EXPECT_EQ(reg.LoadJson("[1, 2]", "other.json", "/"), 0);
    EXPECT_TRUE(log.ContainsFragment("other.json: not a sprite list"));
}

TEST(SpriteRegistry, ImageFilesStayInsideTheListsFolder) {
    World w;
    SpriteRegistry& reg = SpriteRegistry::Install(w);
    struct Case {
        const char* file;
        const char* fault;
    };
    // The third path starts inside the folder, but one step down and two up leads from /content/ui
    // to /content/other, so looking only at the start of a path would not catch it.
    const Case cases[] = {
        {"../../../../etc/passwd", "which leads out of the folder of the file naming it; not read"},
        {"/etc/passwd", "which is an absolute path; paths in the pack are relative to the file naming them; not read"},
        {"images/../../other/logo.png", "which leads out of the folder of the file naming it; not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The capture and the fault list are new for each case, so a message from an earlier path
        // cannot satisfy a later check. The registry is shared, and each round replaces "Photo".
        LogCapture log;
        std::vector<std::string> faults;
        const std::string json = std::string(R"({"sprites": [{"name": "Photo", "file": ")") + c.file + R"(", "width": 8, "height": 8}]})";
        // The count is 1 because refusing the path drops the file field, not the record.
        EXPECT_EQ(reg.LoadJson(json, "sprites.json", "/content/ui", &faults), 1);
        // The next lines read faults[0], so the test has to stop here if the list is empty.
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0], std::string("sprites.json: sprite \"Photo\": field \"file\" names \"") + c.file + "\", " + c.fault);
        EXPECT_TRUE(log.Contains(LogLevel::Error, faults[0]));
        // Drawn as a plain picture of its size; nothing outside the folder is opened.
        EXPECT_EQ(reg.FindDef("Photo")->source, SpriteSource::Generated);
        EXPECT_TRUE(reg.FindDef("Photo")->file.empty());
    }
    std::vector<std::string> faults;
    // Dot segments are allowed as long as the path stays inside: "." vanishes and "a/.." cancels
    // out, which leaves images/logo.png.
    EXPECT_EQ(reg.LoadJson(R"({"sprites": [{"name": "Inside", "file": "images/./a/../logo.png", "width": 8, "height": 8}]})",
                           "sprites.json", "/content/ui", &faults), 1);
    EXPECT_TRUE(faults.empty());
    EXPECT_EQ(reg.FindDef("Inside")->file, "/content/ui/images/logo.png");
}

TEST(SpriteRegistry, ReplacingASpriteKeepsItsIdAndTellsImagesToLookAgain) {
    World w;
    SpriteRegistry& reg = SpriteRegistry::Install(w);
    SpriteDef icon;
    icon.name = "Icon";
    icon.size = {10, 10};
    const SpriteId id = reg.Register(icon);
    const auto before = reg.version();
    icon.size = {20, 20};
    // Registering a known name overwrites the definition under the same id, so ids already handed
    // out stay valid and now lead to the new size. The changed version is what tells holders of an
    // id to refresh.
    EXPECT_EQ(reg.Register(icon), id);
    EXPECT_NE(reg.version(), before);
    EXPECT_EQ(reg.Get(id)->size, Vector2(20, 20));
    EXPECT_EQ(reg.Find("Nope"), kNoSprite);
}

TEST(HtmlColor, ReadsTheFormsContentUses) {
    struct Case {
        const char* text;
        bool ok;
        Color32 expected;
    };
    // Eight digits end in alpha, so 80 gives 128; without alpha it is 255. Three digits are
    // doubled one by one, #abc becoming aa, bb, cc. Names ignore case, and five digits, empty text
    // and unknown names are refused.
    const Case cases[] = {
        {"#ff9911ff", true, {255, 153, 17, 255}}, {"#FF991180", true, {255, 153, 17, 128}}, {"#abc", true, {0xaa, 0xbb, 0xcc, 255}},
        {"orange", true, {255, 165, 0, 255}},     {"Red", true, {255, 0, 0, 255}},          {"#12345", false, {}},
        {"", false, {}},                           {"rouge", false, {}},
    };
    for (const Case& c : cases) {
        Color out = Color::black();
        EXPECT_EQ(ParseHtmlColor(c.text, out), c.ok) << c.text;
        // On failure only the return value is checked; nothing here fixes what the output colour
        // then holds.
        if (c.ok) {
            EXPECT_EQ(Color32::FromColor(out), c.expected) << c.text;
        }
    }
}
