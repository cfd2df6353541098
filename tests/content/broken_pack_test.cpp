/*
 * Damages copies of the shipped content pack and checks that the loader names each fault
 * precisely. The first test is driven by a JSON file of cases, each giving a file, an operation on
 * it and the text the report must contain. The others cover several faults in one load, faults
 * added by registered checks, and a scene fault that two routes could report. Loads that look only
 * at the records' own faults turn the registered checks off, so that nothing else adds to the
 * report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "content/content_loader.h"
#include "content/stage_scene_check.h"
#include "pack_copy.h"

namespace VeldmarkStudio::Brannock::Content {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

using ::Brannock::Testing::PackCopy;
using ::Brannock::Testing::ReadText;

// The whole JSON case is kept, because the keys it needs depend on its op: "text" reads text,
// "set" reads pointer and value, "remove" reads pointer alone.
struct BrokenCase {
    std::string name;
    Json entry;
};

std::vector<BrokenCase> Cases() {
    const Json all = Json::parse(ReadText(fs::path(BRANNOCK_TEST_DATA_DIR) / "broken_packs.json"));
    std::vector<BrokenCase> out;
    for (const Json& c : all["cases"]) out.push_back({c["name"].get<std::string>(), c});
    return out;
}

TEST(BrokenPack, EachFaultIsReportedWithFileRecordAndField) {
    const auto cases = Cases();
    // Guards against an emptied or shortened case file, with which the loop below would pass while
    // checking little or nothing.
    ASSERT_GT(cases.size(), 30u);
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one case's damage cannot show up in the next one's
        // report.
        PackCopy pack;
        const std::string file = c.entry["file"].get<std::string>();
        const std::string op = c.entry["op"].get<std::string>();
        if (op == "text") {
            // Written raw without parsing, so a case can also supply text that is not valid JSON.
            pack.Write(file, c.entry["text"].get<std::string>());
        } else if (op == "delete") {
            fs::remove(pack.dir() / file);
        } else {
            Json doc = Json::parse(ReadText(pack.dir() / file));
            const Json::json_pointer at(c.entry["pointer"].get<std::string>());
            if (op == "set") {
                // Indexing a non-const document by pointer creates a missing last key, so "set"
                // can add a field as well as change one.
                doc[at] = c.entry["value"];
            } else {
                ASSERT_EQ(op, "remove");
                // Erasing works on the container, so the pointer is split: for "/maps/0" the
                // parent is the array at "/maps" and the last token "0" becomes index 0. In an
                // object the last token is the key itself.
                Json& parent = doc[at.parent_pointer()];
                if (parent.is_array()) parent.erase(static_cast<std::size_t>(std::stoul(at.back())));
                else parent.erase(at.back());
            }
            pack.Write(file, doc.dump(2));
        }
        const LoadResult result = LoadContentPack(pack.dir(), LoadOptions{.runRegisteredChecks = false});
        const std::string expect = c.entry["expect"].get<std::string>();
        const std::string report = result.Report();
        EXPECT_FALSE(result.ok());
        EXPECT_NE(report.find(expect), std::string::npos) << "expected: " << expect << "\nreport:\n" << report;
    }
}

TEST(BrokenPack, CheckContentReportsEveryFaultOnItsOwnLine) {
    PackCopy pack;
    Json maps = Json::parse(ReadText(pack.dir() / "maps.json"));
    // The two faults sit in different maps, so both are reported only if the loader carries on
    // after the first.
    maps["maps"][0]["stageSetting"][0]["SpawnRoundIndexByNamedMonster"] = Json::array({0});
    maps["maps"][1]["stageSetting"][0]["MaxSameTimeSpawn"] = 0;
    pack.Write("maps.json", maps.dump(2));
    std::string report;
    EXPECT_FALSE(CheckContent(pack.dir(), report));
    EXPECT_NE(report.find("field \"SpawnRoundIndexByNamedMonster\""), std::string::npos) << report;
    EXPECT_NE(report.find("field \"MaxSameTimeSpawn\""), std::string::npos) << report;
    const LoadResult result = LoadContentPack(pack.dir(), LoadOptions{.runRegisteredChecks = false});
    // Exactly two: neither fault may hide the other or cause a follow-on error.
    EXPECT_EQ(result.errors.size(), 2u) << result.Report();
    const std::string lines = result.Report();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
    const std::vector<std::string> each = result.ErrorLines();
    ASSERT_EQ(each.size(), 2u);
    // Report ends every line with a newline, the last one included, while ErrorLines gives the
    // same lines without it.
    EXPECT_EQ(each[0] + "\n" + each[1] + "\n", lines);
}

TEST(BrokenPack, RegisteredChecksAddTheirFaults) {
    RegisterContentCheck("scenes-test", [](const ContentPack& pack, const fs::path&, std::vector<ContentError>& errors) {
        errors.push_back({"scenes/x.json", "scene \"" + pack.maps[0]->name + "\"", "stagePositions", "too few"});
    });
    const LoadResult result = LoadContentPack(BRANNOCK_CONTENT_DIR);
    // Removed before the result is checked, so that later loads in this process do not pick up the
    // made-up fault.
    UnregisterContentCheck("scenes-test");
    EXPECT_NE(result.Report().find("scenes/x.json: scene \"2.Brannock-Downtown\": field \"stagePositions\": too few"),
              std::string::npos)
        << result.Report();
}

// The game registers the stage scenes' check itself; the loader must not then report a short scene
// twice (once as its own check, once as the registered one).
TEST(BrokenPack, AShortStageSceneIsReportedOnceEvenWhenItsCheckIsRegisteredAgain) {
    PackCopy pack;
    // PackCopy's constructor takes only the JSON files at the top level, so the scenes have to be
    // copied separately.
    pack.CopyScenes();
    Json scene = Json::parse(ReadText(pack.dir() / "scenes" / "downtown.json"));
    scene["stagePositions"].erase(scene["stagePositions"].size() - 1);
    pack.Write("scenes/downtown.json", scene.dump(2));
    // The pass without registration has to come first, since a registered check stays in force for
    // the loads that follow.
    for (const bool registerAgain : {false, true}) {
        SCOPED_TRACE(registerAgain ? "registered again" : "loader only");
        if (registerAgain) RegisterContentCheck("stage scenes", CheckStageScenes);
        const LoadResult result = LoadContentPack(pack.dir());
        // Fatal on purpose, because the lines below read the first error.
        ASSERT_EQ(result.errors.size(), 1u) << result.Report();
        EXPECT_EQ(result.errors[0].field, "stagePositions") << result.Report();
        EXPECT_NE(result.errors[0].message.find("15"), std::string::npos) << result.Report();
    }
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Content
