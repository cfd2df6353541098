/*
 * Feeds scene layouts to the parser, the folder loader and the map check, then compares the
 * objects and error records that come back, down to exact message texts. Most cases start from one
 * valid yard text, change it as parsed JSON, dump it and parse the dump, so the parser works from
 * text as it would from a file. Object indexes and counts expected throughout follow from the
 * yard's three objects, with additions pushed behind them; changing the yard shifts them. The
 * folder cases write such texts to a temporary directory, and the closing ones read the shipped
 * content instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/scene_layout.h"
#include "platform/graphics/material.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock::Content {
namespace {

using json = nlohmann::json;

// A small but complete layout: every fault case below breaks one thing in it.
const char* const kLayoutYard = R"({
  "name": "Test Yard",
  "colors": {"grass": "#40a040"},
  "materials": {"ground": {"shader": "Lit", "pattern": "Noise"}},
  "kits": {
    "crate": {"role": "prop", "propType": "Objects", "paint": "#a07040",
              "parts": [{"center": [0, 0.5, 0], "size": [1, 1, 1], "color": "paint"}]}
  },
  "objects": [
    {"name": "Ground", "role": "ground", "material": "ground", "position": [0, 0, 0],
     "parts": [{"center": [0, -0.5, 0], "size": [40, 1, 40], "color": "grass"}]},
    {"name": "Crate", "kit": "crate", "position": [5, 0, 5]},
    {"name": "Fence", "role": "barrier", "position": [0, 0, 15],
     "parts": [{"center": [0, 0.5, 0], "size": [10, 1, 0.3], "color": "#806040"}]}
  ],
  "doNotEnterSign": {"parts": [{"center": [0, 1, 0], "size": [1, 2, 0.2], "color": "#d02020"}]},
  "stageDefaults": {
    "spawnPoints": [{"position": [0, 0, 8]}, {"group": "Gate", "position": [-3, 0, 8]}],
    "targets": {"player": [0, 0, -2], "followCamera": [0, 0, -2], "doNotEnter": [0, 0, -8], "aimTarget": [0, 1, 2]},
    "followOffset": [0, 20, -12]
  },
  "stagePositions": [{"name": "Yard A", "position": [0, 0, 0]}, {"name": "Yard B", "position": [0, 0, -10]}]
})";

// Puts one error on each line for use in failure messages; an empty list gives an empty string.
std::string AllLayoutErrors(const std::vector<SceneLayoutError>& errors) {
    std::string s;
    for (const auto& e : errors) s += e.ToString() + "\n";
    return s;
}

// Covers what the parser fills in beyond the written text: kit values copied into the object,
// colliders worked out from parts, the sign's name, and stage defaults.
TEST(SceneLayout, TheYardReadsCleanAndKeepsWhatWasWritten) {
    const SceneLayoutResult r = ParseSceneLayout(kLayoutYard, "yard.json");
    // A fatal check, because the indexing below relies on a layout that was read without errors.
    ASSERT_TRUE(r.ok()) << AllLayoutErrors(r.errors);
    const SceneLayout& l = r.layout;
    EXPECT_EQ(l.name, "Test Yard");
    ASSERT_EQ(l.objects.size(), 3u);
    const ObjectLayout& crate = l.objects[1];
    EXPECT_EQ(crate.role, LayoutRole::Prop);
    EXPECT_EQ(crate.propType, PropKind::Objects);
    ASSERT_EQ(crate.parts.size(), 1u);
    // The kit paints #a07040, so red is 0xa0 = 160, and 160 / 255 is about 0.627. The part itself
    // says only "paint".
    EXPECT_NEAR(crate.parts[0].tint.r, 0xa0 / 255.0f, 1e-6f) << "the kit's paint fills its painted parts";
    EXPECT_TRUE(crate.hasCollider) << "props get the bounds of their parts as collider";
    // The crate is one unrotated 1 x 1 x 1 part, so its bounds equal the part's size and can be
    // compared exactly.
    EXPECT_EQ(crate.collider.size, (Engine::Vector3{1, 1, 1}));
    EXPECT_EQ(l.objects[0].material, "ground");
    EXPECT_TRUE(l.doNotEnterSign.hasCollider);
    EXPECT_EQ(l.doNotEnterSign.name, "Do Not Enter Sign");
    ASSERT_EQ(l.stagePositions.size(), 2u);
    // Yard B writes only a name and a position; both of its points come from stageDefaults.
    EXPECT_EQ(l.stagePositions[1].spawnPoints.size(), 2u) << "stages take the defaults they leave out";
    EXPECT_EQ(l.stagePositions[1].spawnPoints[1].group, "Gate");
    // Yard B writes no waypoint of its own, and the result is then the stage's position.
    EXPECT_EQ(l.stagePositions[1].WorldWaypoint(), (Engine::Vector3{0, 0, -10}));
}

// Three ways of turning short text into full objects are checked together: a kit with a rotated
// part, a repeat that makes copies, and an object overriding what its kit gives.
TEST(SceneLayout, KitsRepeatsAndRotatedPartsExpandAsWritten) {
    json j = json::parse(kLayoutYard);
    // The extra braces round the part matter: nlohmann reads a list of pairs that start with a
    // string as an object, so one more level is needed to make "parts" an array holding one
    // object. The kit has no paint, which leaves the colour to whoever uses it.
    j["kits"]["post"] = {{"role", "barrier"},
                         {"parts", {{{"center", {0, 1, 0}}, {"rotation", {0, 0, 90}}, {"size", {2, 0.5, 0.5}}, {"color", "paint"}}}}};
    // Three copies four units apart stand at x = -10, -6 and -2. With two paints they come out
    // red, grass, red.
    j["objects"].push_back({{"name", "Post"}, {"kit", "post"}, {"position", {-10, 0, -15}},
                            {"repeat", {{"count", 3}, {"step", {4, 0, 0}}, {"paints", {"#ff0000", "grass"}}}}});
    // Both paint and collider are also given or implied by the crate kit, so the values read back
    // below show which side wins.
    j["objects"].push_back({{"name", "Big Crate"}, {"kit", "crate"}, {"position", {-5, 0, 5}}, {"paint", "#0000ff"},
                            {"collider", {{"center", {0, 1, 0}}, {"size", {2, 2, 2}}}}});
    const SceneLayoutResult r = ParseSceneLayout(j.dump(), "yard.json");
    ASSERT_TRUE(r.ok()) << AllLayoutErrors(r.errors);
    // The yard's three objects come first, then the three posts at 3 to 5, then the big crate at
    // 6. A repeat is expanded in place, so later objects move back by the number of extra copies.
    ASSERT_EQ(r.layout.objects.size(), 3u + 3u + 1u);
    const ObjectLayout& p3 = r.layout.objects[5];
    EXPECT_EQ(p3.name, "Post 3");
    EXPECT_EQ(p3.position, (Engine::Vector3{-2, 0, -15}));
    // The third copy has index 2, and 2 modulo 2 paints is 0, the same paint as the first copy.
    EXPECT_EQ(p3.parts[0].tint, r.layout.objects[3].parts[0].tint) << "paints cycle";
    EXPECT_NE(r.layout.objects[4].parts[0].tint, r.layout.objects[3].parts[0].tint);
    // The part is 2 x 0.5 x 0.5 before turning. A quarter turn about z swaps its x and y extents,
    // giving 0.5 x 2 x 0.5; the tolerance allows for rounding in the rotation.
    EXPECT_NEAR(p3.collider.size.x, 0.5f, 1e-5f) << "a part turned a quarter about z stands upright";
    EXPECT_NEAR(p3.collider.size.y, 2.0f, 1e-5f);
    const ObjectLayout& big = r.layout.objects[6];
    // Without the override the size would be 1 x 1 x 1, the bounds of the kit's single part.
    EXPECT_EQ(big.collider.size, (Engine::Vector3{2, 2, 2})) << "an object's own collider overrides the kit's";
    EXPECT_FLOAT_EQ(big.parts[0].tint.b, 1.0f);
}

// One way to spoil the yard and the error it must cause. The object and field texts have to match
// whole, while the fragment may stand anywhere in the message; the description is used only when a
// case fails.
struct FaultCase {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* object;
    const char* field;
    const char* fragment;
};

// Table-driven, so a new parser rule needs just one more row here.
TEST(SceneLayout, BrokenLayoutsNameFileObjectAndField) {
    // The expected object tells where the author of a layout has to look. A kit with an unknown
    // propType is blamed itself, but a kit that lacks propType or paint is reported at the object
    // using it, since that object could have supplied the value.
    const FaultCase cases[] = {
        {"missing name", [](json& j) { j.erase("name"); }, "scene", "name", "missing"},
        {"misspelt key", [](json& j) { j["stagePosition"] = json::array(); }, "scene \"Test Yard\"", "stagePosition",
         "unknown field"},
        {"no objects", [](json& j) { j.erase("objects"); }, "scene \"Test Yard\"", "objects", "missing"},
        {"no ground", [](json& j) { j["objects"].erase(0); }, "scene \"Test Yard\"", "objects", "\"ground\""},
        {"short size", [](json& j) { j["objects"][0]["parts"][0]["size"] = {40, 1}; }, "objects[0] \"Ground\"",
         "parts[0].size", "[40,1]"},
        {"flat box", [](json& j) { j["objects"][2]["parts"][0]["size"] = {10, 0, 0.3}; }, "objects[2] \"Fence\"",
         "parts[0].size", "above 0"},
        {"unknown role", [](json& j) { j["objects"][2]["role"] = "wall"; }, "objects[2] \"Fence\"", "role", "\"wall\""},
        {"prop without type", [](json& j) { j["kits"]["crate"].erase("propType"); }, "objects[1] \"Crate\"", "propType",
         "missing"},
        {"type on a barrier", [](json& j) { j["objects"][2]["propType"] = "Metal"; }, "objects[2] \"Fence\"", "propType",
         "only props"},
        {"unknown prop type", [](json& j) { j["kits"]["crate"]["propType"] = "Rock"; }, "kits \"crate\"", "propType",
         "\"Rock\""},
        {"unknown kit", [](json& j) { j["objects"][1]["kit"] = "box"; }, "objects[1] \"Crate\"", "kit", "\"box\""},
        {"unknown material", [](json& j) { j["objects"][0]["material"] = "mud"; }, "objects[0] \"Ground\"", "material",
         "\"mud\""},
        {"unknown colour", [](json& j) { j["objects"][0]["parts"][0]["color"] = "moss"; }, "objects[0] \"Ground\"",
         "parts[0].color", "\"moss\""},
        {"bad hex", [](json& j) { j["colors"]["grass"] = "#40a04"; }, "scene \"Test Yard\"", "colors.grass", "\"#40a04\""},
        {"paint missing", [](json& j) { j["kits"]["crate"].erase("paint"); }, "objects[1] \"Crate\"", "paint", "missing"},
        {"unpainted second kit of a cycle",
         [](json& j) {
             // This kit uses "paint" without defining one, while the crate kit has its own. The
             // fault must be found even though the first kit in the list is complete.
             j["kits"]["bare"] = {{"role", "prop"}, {"propType", "Metal"},
                                  {"parts", {{{"size", {1, 1, 1}}, {"color", "paint"}}}}};
             // Pushed behind the yard's three objects, so the error names index 3.
             j["objects"].push_back({{"name", "Pair"}, {"position", {-10, 0, -15}},
                                     {"repeat", {{"count", 4}, {"step", {2, 0, 0}}, {"kits", {"crate", "bare"}}}}});
         },
         "objects[3] \"Pair\"", "paint", "missing"},
        {"prop without collider", [](json& j) { j["objects"][1]["collider"] = "none"; }, "objects[1] \"Crate\"",
         "collider", "must have a collider"},
        {"repeat without count", [](json& j) { j["objects"][2]["repeat"] = {{"step", {1, 0, 0}}}; }, "objects[2] \"Fence\"",
         "repeat.count", "missing"},
        {"repeat of none", [](json& j) { j["objects"][2]["repeat"] = {{"count", 0}, {"step", {1, 0, 0}}}; },
         "objects[2] \"Fence\"", "repeat.count", "got 0"},
        {"no sign", [](json& j) { j.erase("doNotEnterSign"); }, "scene \"Test Yard\"", "doNotEnterSign", "missing"},
        {"no stage positions", [](json& j) { j["stagePositions"] = json::array(); }, "scene \"Test Yard\"",
         "stagePositions", "non-empty"},
        {"no spawn points", [](json& j) { j["stageDefaults"].erase("spawnPoints"); }, "stagePositions[0] \"Yard A\"",
         "spawnPoints", "nowhere to appear"},
        {"group named like a point", [](json& j) { j["stageDefaults"]["spawnPoints"][1]["group"] = "Gate/SpawnPoint"; },
         "scene \"Test Yard\"", "stageDefaults.spawnPoints[1].group", "may not be named"},
        {"empty group segment", [](json& j) { j["stageDefaults"]["spawnPoints"][1]["group"] = "Gate//Left"; },
         "scene \"Test Yard\"", "stageDefaults.spawnPoints[1].group", "empty group name"},
        {"target missing", [](json& j) { j["stageDefaults"]["targets"].erase("player"); }, "stagePositions[0] \"Yard A\"",
         "targets.player", "missing"},
        {"focus off the quarter turns", [](json& j) { j["stagePositions"][1]["focusRotation"] = {0, 45, 0}; },
         "stagePositions[1] \"Yard B\"", "focusRotation", "multiple of 90"},
        {"point inside a prop",
         [](json& j) { j["stagePositions"][0]["spawnPoints"] = {{{"position", {0, 0, 8}}}, {{"position", {5.2, 0, 4.8}}}}; },
         "stagePositions[0] \"Yard A\"", "spawnPoints[1].position", "inside prop \"Crate\""},
        {"point off the ground", [](json& j) { j["stagePositions"][1]["position"] = {0, 0, -30}; },
         "stagePositions[1] \"Yard B\"", "spawnPoints[0].position", "not above any ground"},
        {"stage without position", [](json& j) { j["stagePositions"][1].erase("position"); }, "stagePositions[1] \"Yard B\"",
         "position", "missing"},
        {"camera lens out of range", [](json& j) { j["camera"] = {{"fieldOfView", 170}}; }, "scene \"Test Yard\"",
         "camera.fieldOfView", "got 170"},
        {"camera offset not a vector", [](json& j) { j["camera"] = {{"playOffset", {0, 16}}}; }, "scene \"Test Yard\"",
         "camera.playOffset", "[0,16]"},
        {"stage far beyond the map", [](json& j) { j["stagePositions"][1]["position"] = {0, 1e300, 0}; },
         "stagePositions[1] \"Yard B\"", "position", "each coordinate from -10000 to 10000, got [0,1e+300,0]"},
        {"repeat past any scene", [](json& j) { j["objects"][2]["repeat"] = {{"count", 1000000}, {"step", {1, 0, 0}}}; },
         "objects[2] \"Fence\"", "repeat.count", "got 1000000"},
        {"repeat count past 64 bits",
         [](json& j) { j["objects"][2]["repeat"] = {{"count", 18446744073709551615ull}, {"step", {1, 0, 0}}}; },
         "objects[2] \"Fence\"", "repeat.count", "got 18446744073709551615"},
        {"fraction of a copy", [](json& j) { j["objects"][2]["repeat"] = {{"count", 2.5}, {"step", {1, 0, 0}}}; },
         "objects[2] \"Fence\"", "repeat.count", "got 2.5"},
    };
    for (const FaultCase& c : cases) {
        // Parsed afresh for each case, so that one case's damage doesn't carry over into the next.
        json j = json::parse(kLayoutYard);
        c.breakIt(j);
        const SceneLayoutResult r = ParseSceneLayout(j.dump(), "scenes/yard.json");
        // One matching error is enough, because a single fault can bring others with it: without
        // the ground, for example, the spawn points have nothing under them either.
        bool found = false;
        for (const SceneLayoutError& e : r.errors) {
            // All four conditions must hold for the same error. Checking the file as well shows
            // that the name handed to the parser reaches its errors unchanged.
            found = found || (e.file == "scenes/yard.json" && e.object == c.object && e.field == c.field &&
                              e.message.find(c.fragment) != std::string::npos);
        }
        // A non-fatal check, so the remaining cases still run and one run lists every failing
        // case.
        EXPECT_TRUE(found) << c.what << ": expected " << c.object << " / " << c.field << " / " << c.fragment
                           << ", got:\n" << AllLayoutErrors(r.errors);
    }
}

// The limit counts the whole scene, not one repeat: every row here asks for an acceptable 1000
// copies and only their sum goes too far.
TEST(SceneLayout, CopiesStopAtTheSceneObjectLimit) {
    json j = json::parse(kLayoutYard);
    for (int i = 0; i < 25; ++i) {
        // The 0.01 step keeps a row between x = -30 and -20.01 at z = 20, well away from the spawn
        // points, so that no "inside prop" error gets in front of the one expected.
        j["objects"].push_back({{"name", "Row " + std::to_string(i)}, {"kit", "crate"}, {"position", {-30, 0, 20}},
                                {"repeat", {{"count", 1000}, {"step", {0.01, 0, 0}}}}});
    }
    const SceneLayoutResult r = ParseSceneLayout(j.dump(), "yard.json");
    ASSERT_FALSE(r.errors.empty());
    // The yard's 3 objects and rows 0 to 18 make 19003. Row 19 would bring that to 20003, past
    // 20000, and it stands at index 3 + 19 = 22.
    EXPECT_EQ(r.errors[0].ToString(),
              "yard.json: objects[22] \"Row 19\": field \"repeat.count\": the scene would hold more than 20000 objects; the rest are left out");
    // An upper bound only, which leaves open how many copies of the row that hits the limit are
    // kept.
    EXPECT_LE(r.layout.objects.size(), 20000u);
}

// Comments have to be skipped properly when nesting is measured. Both directions are tried: a
// quote in a comment that could hide real brackets, and brackets in a comment that could be
// counted as real ones.
TEST(SceneLayout, CommentsNeitherHideNestingNorAddToIt) {
    // 100000 arrays inside each other, far beyond the 128 levels the parser accepts.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string yard = kLayoutYard;
    // Replacing zero characters inserts, so the deep value becomes the first member of the yard
    // and the text stays valid JSON around it.
    yard.replace(yard.find("\"name\": \"Test Yard\""), 0, "\"zz\": " + deep + ", ");
    // A quote in a comment opens no string, so the deep value after it is still found.
    for (const char* comment : {"// the \"avenue\n", "/* 5\" kerb */"}) {
        // Names the comment in use when a check fails, as both rounds run the same checks.
        SCOPED_TRACE(comment);
        const SceneLayoutResult r = ParseSceneLayout(comment + yard, "scenes/yard.json");
        // Exactly one error: the unknown key "zz" must not be reported a second time next to the
        // nesting fault.
        ASSERT_EQ(r.errors.size(), 1u) << AllLayoutErrors(r.errors);
        // The path is cut after five indexes; written out down to the fault it would be far too
        // long to read.
        EXPECT_EQ(r.errors[0].field, "zz[0][0][0][0][0]...");
        EXPECT_NE(r.errors[0].message.find("nested deeper than 128 levels"), std::string::npos) << r.errors[0].message;
    }
    // Brackets in comments open nothing: the yard reads as clean as without them.
    const std::string brackets = "// " + std::string(200, '[') + "\n/* " + std::string(200, '{') + " */";
    // Each comment holds 200 opening brackets, more than the limit of 128, so counting either one
    // would make this valid yard fail.
    const SceneLayoutResult r = ParseSceneLayout(brackets + kLayoutYard, "scenes/yard.json");
    EXPECT_TRUE(r.ok()) << AllLayoutErrors(r.errors);
}

// The faulty part belongs to a repeated object, which is where one written mistake could easily
// turn into four reports.
TEST(SceneLayout, ABadValueFallsBackToADefaultAndReportsOnce) {
    json j = json::parse(kLayoutYard);
    j["objects"][2]["parts"][0]["size"] = "big";
    // Four copies of the fence replace the single one: ground, crate and fences at indexes 2 to 5,
    // six objects in all.
    j["objects"][2]["repeat"] = {{"count", 4}, {"step", {0, 0, 1}}};
    const SceneLayoutResult r = ParseSceneLayout(j.dump(), "yard.json");
    // The error belongs to the object as written, not to its copies, so four fences still give one
    // report.
    ASSERT_EQ(r.errors.size(), 1u) << AllLayoutErrors(r.errors);
    EXPECT_EQ(r.errors[0].ToString(),
              "yard.json: objects[2] \"Fence\": field \"parts[0].size\": expected [x, y, z], got \"big\"");
    ASSERT_EQ(r.layout.objects.size(), 6u) << "the copies are still made";
    // The last copy also has the fallback size, a unit cube, rather than an empty or zero-sized
    // part.
    EXPECT_EQ(r.layout.objects[5].parts[0].size, (Engine::Vector3{1, 1, 1}));
}

TEST(SceneLayout, TextThatIsNotJsonSaysWhere) {
    // The array opened on the second line is closed by a brace, so that is the line the message
    // has to name.
    const SceneLayoutResult r = ParseSceneLayout("{\"name\": \"x\",\n  \"objects\": [}", "scenes/bad.json");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].file, "scenes/bad.json");
    EXPECT_NE(r.errors[0].message.find("line 2"), std::string::npos) << r.errors[0].message;
    // Valid JSON this time, but with a list at the root; the parser has to refuse it with a
    // message of its own instead of a syntax error.
    const SceneLayoutResult arr = ParseSceneLayout("[1, 2]", "scenes/list.json");
    ASSERT_EQ(arr.errors.size(), 1u);
    EXPECT_NE(arr.errors[0].message.find("one JSON object"), std::string::npos);
}

// Gives each test a scenes folder of its own, named after the running test so that different tests
// don't share files. The loader is handed the parent directory and finds "scenes" below it.
class SceneFolderTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("brannock_scenes_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run may have left, since a stray layout would be loaded with the
        // others and change the counts. A path that doesn't exist is no error for remove_all.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary, destroyed at the end of the statement, which flushes and closes
    // the file before anything loads it.
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / "scenes" / file) << text; }
};

// Two checks in sequence: loading the folder finds faults among the layouts, then validating
// compares the loaded set with what the maps ask for.
TEST_F(SceneFolderTest, MapsNeedALayoutOfTheirNameWithEnoughStagePositions) {
    Write("yard.json", kLayoutYard);
    json other = json::parse(kLayoutYard);
    // The copy keeps the yard's name on purpose. Of the two files yard.json is the one that stays,
    // and the copy is the one reported.
    other["name"] = "Test Yard";
    Write("zz_copy.json", other.dump());
    Write("notes.txt", "not a layout");
    const SceneLayoutSet set = LoadSceneLayouts(dir);
    // The text file adds neither a layout nor an error, so files of other kinds may lie in the
    // folder.
    ASSERT_EQ(set.layouts.size(), 1u);
    ASSERT_EQ(set.errors.size(), 1u) << AllLayoutErrors(set.errors);
    EXPECT_EQ(set.errors[0].field, "name");
    EXPECT_NE(set.errors[0].message.find("yard.json"), std::string::npos) << "says which file has the name already";

    // The yard has two stage positions: asking for 3 fails, asking for 2 passes, and no layout is
    // called "Lost Mill". The last two texts say where the requirement was written and are used to
    // label an error about the map itself.
    const StageSceneRequirement maps[] = {{"Test Yard", 3, "maps.json", "maps[0] \"Test Yard\""},
                                          {"Test Yard", 2, "maps.json", ""},
                                          {"Lost Mill", 1, "maps.json", "maps[2] \"Lost Mill\""}};
    const std::vector<SceneLayoutError> errors = ValidateStageScenes(set, maps);
    // The duplicate name found while loading isn't repeated here; this overload reports only what
    // the maps lack.
    ASSERT_EQ(errors.size(), 2u) << AllLayoutErrors(errors);
    // Too few positions is blamed on the layout file, which has to grow, while a layout that
    // doesn't exist is blamed on the map list that asks for it.
    EXPECT_EQ(errors[0].file, "scenes/yard.json");
    EXPECT_EQ(errors[0].object, "scene \"Test Yard\"");
    EXPECT_EQ(errors[0].field, "stagePositions");
    EXPECT_EQ(errors[0].message, "2 stage positions, the map needs 3");
    EXPECT_EQ(errors[1].ToString(), "maps.json: maps[2] \"Lost Mill\": field \"name\": no stage scene layout named "
                                    "\"Lost Mill\" in scenes/");
}

TEST_F(SceneFolderTest, AMissingFolderIsAFault) {
    std::filesystem::remove_all(dir / "scenes");
    const StageSceneRequirement maps[] = {{"Test Yard", 1, "maps.json", ""}};
    // This overload takes the directory and loads it itself, so loading faults are part of its
    // result, with the absent folder first.
    const std::vector<SceneLayoutError> errors = ValidateStageScenes(dir, maps);
    ASSERT_EQ(errors.size(), 2u) << AllLayoutErrors(errors);
    EXPECT_NE(errors[0].message.find("folder is missing"), std::string::npos);
}

// The shipped pack: every map's scene reads clean and holds what a stage needs.
TEST(ShippedSceneLayouts, EveryStageSceneReadsCleanWithTheMapsStagePositions) {
    const SceneLayoutSet set = LoadSceneLayouts(BRANNOCK_CONTENT_DIR);
    ASSERT_TRUE(set.ok()) << AllLayoutErrors(set.errors);
    // One layout for each entry of MaxStages, neither fewer nor more.
    ASSERT_EQ(set.layouts.size(), GlobalDataController::MaxStages.size());
    // Collects the distinct numbers of stage positions, compared once after all scenes have been
    // read.
    std::set<int> counts;
    for (const SceneLayout& l : set.layouts) {
        SCOPED_TRACE(l.file);
        counts.insert(static_cast<int>(l.stagePositions.size()));
        std::set<PropKind> kinds;
        int barriers = 0;
        for (const ObjectLayout& o : l.objects) {
            // A set, so many props of one kind count once and a size of 4 means four different
            // kinds.
            if (o.role == LayoutRole::Prop) kinds.insert(o.propType);
            if (o.role == LayoutRole::Barrier) ++barriers;
        }
        EXPECT_EQ(kinds.size(), 4u) << "props of all four kinds";
        EXPECT_GT(barriers, 0);
        for (const StagePositionLayout& s : l.stagePositions) {
            std::set<std::size_t> depths;
            for (const SpawnPointLayout& p : s.spawnPoints) {
                // Depth is the number of group names above the point: no group is 0, "Gate" is 1,
                // "Gate/Left" has one slash and is 2.
                depths.insert(p.group.empty() ? 0 : 1 + static_cast<std::size_t>(std::count(p.group.begin(), p.group.end(), '/')));
            }
            EXPECT_GE(s.spawnPoints.size(), 2u) << s.name;
            EXPECT_GE(depths.size(), 2u) << s.name << ": points at different depths";
        }
    }
    // 15, 16 and 17 must each occur and no other count may; which scene has which is not compared
    // here.
    EXPECT_EQ(counts, (std::set<int>{15, 16, 17}));
}

// Paint laid on the ground is a slab a couple of hundredths thick. An outline hull round it pokes
// out beside and above it and, cut by the ground it lies on, draws a broken dark line along every
// marking; so a part thinner than its outline must use a surface without one.
TEST(ShippedSceneLayouts, NoPartIsThinnerThanTheOutlineDrawnRoundIt) {
    const SceneLayoutSet set = LoadSceneLayouts(BRANNOCK_CONTENT_DIR);
    ASSERT_TRUE(set.ok()) << AllLayoutErrors(set.errors);
    for (const SceneLayout& l : set.layouts) {
        SCOPED_TRACE(l.file);
        // Outline width by material name, filled before the objects are visited because they refer
        // to materials by name only.
        std::map<std::string, float, std::less<>> outline;
        for (const MaterialLayout& m : l.materials) {
            // A real material is created so that the width comes from the shader's own default and
            // not from a number copied into this test.
            Engine::MaterialPtr made = Engine::Material::Create(m.name, m.color, m.shader);
            // A negative width leaves the shader's default in place. Zero passes the test and is
            // set, which lets a layout turn the outline off.
            if (m.outlineWidth >= 0.0f) made->SetFloat(Engine::MaterialProperty::Outline, m.outlineWidth);
            outline[m.name] = made->outlineWidth();
        }
        // Objects without a material get the builder's plain toon surface, outline and all.
        const float plain = Engine::Material::Create("Scenery", Engine::Color::white(), Engine::ShaderKind::Toon)->outlineWidth();
        for (const ObjectLayout& o : l.objects) {
            const auto found = outline.find(o.material);
            // A name that isn't among the layout's materials is treated like no material and
            // measured against the plain surface.
            const float width = o.material.empty() || found == outline.end() ? plain : found->second;
            for (const PartLayout& p : o.parts) {
                if (p.shape == Engine::PrimitiveType::Plane) continue;  // drawn without a hull
                // The smallest of the three sizes, since a part can be thin along any axis: a 2 x
                // 0.02 x 1 marking counts as 0.02 thick.
                const float thinnest = std::min({p.size.x, p.size.y, p.size.z});
                // A part exactly as thick as its outline passes, and with an outline of 0 every
                // part does.
                if (thinnest >= width) continue;
                // Records the failure and goes on, so one run lists all the parts that are too
                // thin.
                ADD_FAILURE() << o.name << ": a part " << thinnest << " thick with an outline " << width << " wide (material \""
                              << o.material << "\")";
            }
        }
    }
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Content
