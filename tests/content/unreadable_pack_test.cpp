// Packs broken the way a hostile tester breaks them: values nested past any sane depth, files
// replaced by links to themselves or by folders, values far too big to quote. Each must come back
// as a content error naming the file (and the field), never as a crash or an exception.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "content/content_loader.h"
#include "pack_copy.h"

namespace VeldmarkStudio::Brannock::Content {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using ::Brannock::Testing::PackCopy;
using ::Brannock::Testing::ReadText;

constexpr int kDeep = 100000;

std::string Deep(int levels) { return std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']'); }

// The pack's file with the field `key` of the object at `pointer` holding `value` (JSON text).
std::string WithField(const fs::path& file, const std::string& pointer, const std::string& key, const std::string& value) {
    Json doc = Json::parse(ReadText(file));
    doc[Json::json_pointer(pointer)][key] = "@VALUE@";
    std::string text = doc.dump(1);
    text.replace(text.find("\"@VALUE@\""), 9, value);
    return text;
}

const ContentError* FindError(const LoadResult& r, const std::string& file) {
    for (const ContentError& e : r.errors) {
        if (e.file == file) return &e;
    }
    return nullptr;
}

TEST(UnreadablePack, AValueNestedTooDeepIsRefusedNamingTheFileAndField) {
    // Fields the readers read (and whose bad value they would quote), and one no reader knows.
    struct Case {
        const char* file;
        const char* pointer;  // the object that gets the deep value
        const char* key;
        const char* field;    // how the error names the place
    };
    const Case cases[] = {
        {"cards.json", "/cards/9", "maxLevel", "cards[9].maxLevel[0][0][0]..."},
        {"cards.json", "/cards/9/Properties/0", "value", "cards[9].Properties[0].value[0]..."},
        {"monsters.json", "/monsters/3", "_moveSpeed", "monsters[3]._moveSpeed[0][0][0]..."},
        {"maps.json", "/maps/1/stageSetting/0", "MaxSpawnLimit", "maps[1].stageSetting[0].MaxSpawnLimit[0]..."},
        {"guns.json", "/guns/0", "_maxAmmo", "guns[0]._maxAmmo[0][0][0]..."},
        {"projectiles.json", "/grid/0/guns/0", "min", "grid[0].guns[0].min[0]..."},
        {"items.json", "/items/0", "Value", "items[0].Value[0][0][0]..."},
        {"products.json", "/products/0", "value", "products[0].value[0][0][0]..."},
        {"player.json", "", "name", "name[0][0][0][0][0]..."},
        {"research_slots.json", "", "Prices", "Prices[0][0][0][0][0]..."},
        {"scenes/downtown.json", "", "name", "name[0][0][0][0][0]..."},
        {"items.json", "", "zz", "zz[0][0][0][0][0]..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.field);
        PackCopy pack;
        pack.CopyScenes();
        pack.Write(c.file, WithField(pack.dir() / c.file, c.pointer, c.key, Deep(kDeep)));
        const LoadResult result = LoadContentPack(pack.dir());
        const ContentError* e = FindError(result, c.file);
        ASSERT_NE(e, nullptr) << result.Report();
        EXPECT_EQ(e->field, c.field) << result.Report();
        EXPECT_NE(e->message.find("nested deeper than 128 levels"), std::string::npos) << e->message;
    }
}

TEST(UnreadablePack, NestingUpToTheLimitIsReadAsUsual) {
    PackCopy pack;
    // 126 lists inside the record inside the list inside the file: 129 levels, one too many.
    pack.Write("items.json", WithField(pack.dir() / "items.json", "/items/0", "zz", Deep(126)));
    EXPECT_NE(LoadContentPack(pack.dir(), {.runRegisteredChecks = false}).Report().find("nested deeper"), std::string::npos);
    // One fewer is parsed, and refused only as the unknown field it is.
    pack.Write("items.json", WithField(pack.dir() / "items.json", "/items/0", "zz", Deep(125)));
    const std::string report = LoadContentPack(pack.dir(), {.runRegisteredChecks = false}).Report();
    EXPECT_EQ(report, "items.json: items[0]: field \"zz\": unknown field\n");
}

TEST(UnreadablePack, FilesystemFaultsAreContentErrorsOfTheFile) {
    enum class Break { LinkToItself, Folder };
    struct Case {
        const char* file;
        Break how;
        const char* expect;
    };
    const Case cases[] = {
        {"cards.json", Break::LinkToItself, "Too many levels of symbolic links"},
        {"maps.json", Break::Folder, "is a directory, not a file"},
        {"scenes/downtown.json", Break::LinkToItself, "Too many levels of symbolic links"},
        {"scenes/extra.json", Break::Folder, "is a directory, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PackCopy pack;
        pack.CopyScenes();
        const fs::path path = pack.dir() / c.file;
        fs::remove(path);
        if (c.how == Break::LinkToItself) fs::create_symlink(path.filename(), path);
        else fs::create_directory(path);
        LoadResult result;
        EXPECT_NO_THROW(result = LoadContentPack(pack.dir()));
        const ContentError* e = FindError(result, c.file);
        ASSERT_NE(e, nullptr) << result.Report();
        EXPECT_NE(e->message.find("cannot"), std::string::npos) << e->message;
        EXPECT_NE(e->message.find(c.expect), std::string::npos) << e->message;
    }
}

TEST(UnreadablePack, AMissingPackFolderIsOneFault) {
    const LoadResult result = LoadContentPack("/nonexistent/brannock-pack");
    ASSERT_EQ(result.errors.size(), 1u) << result.Report();
    EXPECT_EQ(result.errors[0].ToString(), "/nonexistent/brannock-pack: the content pack folder does not exist");
    PackCopy pack;
    EXPECT_EQ(LoadContentPack(pack.dir() / "cards.json").Report(),
              (pack.dir() / "cards.json").string() + ": the content pack folder is not a folder\n");
}

// True when `text` is well-formed UTF-8 (a cut through a character would not be).
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

TEST(UnreadablePack, HugeValuesAreRefusedAndQuotedShort) {
    const std::string big(300000, 'x');
    std::string korean = "Z";  // one byte ahead, so no cut falls on a character's edge by chance
    while (korean.size() < 300000) korean += "좀비";
    Json millionPrices = Json::array();
    for (int i = 0; i < 1000000; ++i) millionPrices.push_back(2000);
    struct Case {
        const char* file;
        const char* pointer;
        Json value;
        const char* expect;
    };
    const Case cases[] = {
        {"cards.json", "/cards/0/maxLevel", big, "field \"maxLevel\": expected a whole number from 0 to 99, got \"xxxx"},
        {"cards.json", "/cards/0/type", big, "field \"type\": unknown value \"xxxx"},
        {"maps.json", "/maps/0/stageSetting/0/Monsters/0", big, "field \"Monsters\": no monster \"xxxx"},
        {"research_slots.json", "/Prices", millionPrices, "field \"Prices\": at most 16 entries, found 1000000"},
        // Cut between characters, never inside one.
        {"maps.json", "/maps/0/stageSetting/0/NamedMonsters/0", korean, "field \"NamedMonsters\": no monster \"Z좀비좀비"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        PackCopy pack;
        Json doc = Json::parse(ReadText(pack.dir() / c.file));
        doc[Json::json_pointer(c.pointer)] = c.value;
        pack.Write(c.file, doc.dump());
        const LoadResult result = LoadContentPack(pack.dir(), {.runRegisteredChecks = false});
        EXPECT_NE(result.Report().find(c.expect), std::string::npos) << result.Report().substr(0, 2000);
        for (const std::string& line : result.ErrorLines()) {
            EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
            EXPECT_TRUE(IsUtf8(line)) << line.substr(0, 400);
        }
    }
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Content
