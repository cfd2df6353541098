// A schedule the waves cannot be made from stops the content pack from loading, with the file,
// record and field named, before any stage starts.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "content/content_loader.h"
#include "content/pack_copy.h"

namespace Brannock::Testing {
namespace {

using Json = nlohmann::ordered_json;
namespace Content = VeldmarkStudio::Brannock::Content;

// Each case breaks one element of a copied pack, writes the file back and expects the load to fail
// with a report that holds the given text.
TEST(ScheduleContent, AMissingMonsterOrAShortGrowthTableIsNamedAtLoad) {
    struct Case {
        const char* name;
        const char* file;
        const char* pointer;
        Json value;  // null: remove the element
        // Matched as a part of the report, so a case may leave out the file and record, as the
        // second one does.
        const char* expect;
    };
    const Case cases[] = {
        {"schedule names a monster that does not exist", "maps.json", "/maps/0/stageSetting/0/Monsters/1", "GhostZombie",
         "maps.json: maps[0] \"2.Brannock-Downtown\" stageSetting[0]: field \"Monsters\": no monster \"GhostZombie\" in monsters.json"},
        {"named wave names a monster that does not exist", "maps.json", "/maps/1/stageSetting/0/NamedMonsters/0", "Bigfoot",
         "field \"NamedMonsters\": no monster \"Bigfoot\" in monsters.json"},
        {"growth table shorter than the highest level", "monsters.json", "/monsters/2/growthTables/3", nullptr,
         "monsters.json: monsters[2] \"RunnerZombie\": field \"growthTables\": monsters reach level 4, so the table needs 5 entries, found 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case keeps one case's damage out of the next.
        PackCopy pack;
        Json doc = Json::parse(ReadText(pack.dir() / c.file));
        const Json::json_pointer at(c.pointer);
        if (c.value.is_null()) {
            // Erasing from an array takes a number, while the pointer's last token is text:
            // "/monsters/2/growthTables/3" erases index 3 of its parent. A null case must
            // therefore point at an array element. Levels 0 to 4 need five entries, and this
            // leaves four.
            doc[at.parent_pointer()].erase(static_cast<std::size_t>(std::stoul(at.back())));
        } else {
            doc[at] = c.value;
        }
        pack.Write(c.file, doc.dump(2));
        // Registered checks are turned off, so the errors have to come from the loading itself.
        const Content::LoadResult result = Content::LoadContentPack(pack.dir(), Content::LoadOptions{.runRegisteredChecks = false});
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.Report().find(c.expect), std::string::npos) << result.Report();
    }
}

}  // namespace
}  // namespace Brannock::Testing
