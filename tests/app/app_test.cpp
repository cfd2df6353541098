// The executable's command line and a headless first start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game_app.h"
#include "options.h"
#include "platform/store/store.h"

namespace {

using Brannock::App::Main;
using Brannock::App::ParseOptions;

int RunBrannock(std::vector<std::string> args, std::string* out = nullptr, std::string* err = nullptr) {
    args.insert(args.begin(), "brannock");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::ostringstream o, e;
    const int code = Main(static_cast<int>(argv.size()), argv.data(), o, e);
    if (out != nullptr) *out = o.str();
    if (err != nullptr) *err = e.str();
    return code;
}

std::string TempDir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("brannock-" + tag + "-XXXXXX")).string();
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    return pattern;
}

}  // namespace

TEST(OptionsTest, BadCommandLinesGetOneLineAndCodeTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--bogus"}, "brannock: unknown option '--bogus' (see --help)\n"},
        {{"--frames"}, "brannock: --frames needs a value (see --help)\n"},
        {{"--frames", "ten"}, "brannock: --frames needs a positive whole number, got 'ten' (see --help)\n"},
        {{"--frames", "-3"}, "brannock: --frames needs a positive whole number, got '-3' (see --help)\n"},
        {{"--seed", "12x"}, "brannock: --seed needs a whole number from 0 to 4294967295, got '12x' (see --help)\n"},
        {{"--width", "10"}, "brannock: --width needs a size in pixels from 64 to 16384, got '10' (see --help)\n"},
        {{"--headless", "--offscreen"}, "brannock: --headless and --offscreen cannot be combined (see --help)\n"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(RunBrannock(c.args, nullptr, &err), 2) << c.args[0];
        EXPECT_EQ(err, c.message);
    }
}

TEST(OptionsTest, GoodCommandLineIsRead) {
    const auto r = ParseOptions({"--headless", "--frames", "5", "--seed", "42", "--data-dir", "/tmp/x", "--scene", "S",
                                 "--content", "/c", "--mute"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 5);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.scene, "S");
    EXPECT_EQ(r.options.contentDir, "/c");
    EXPECT_TRUE(r.options.mute);
}

TEST(AppTest, HelpVersionAndSceneList) {
    std::string out;
    EXPECT_EQ(RunBrannock({"--help"}, &out), 0);
    EXPECT_NE(out.find("--headless"), std::string::npos);
    EXPECT_EQ(RunBrannock({"--version"}, &out), 0);
    EXPECT_EQ(out.rfind("brannock ", 0), 0u);
    EXPECT_EQ(RunBrannock({"--list-scenes"}, &out), 0);
    EXPECT_EQ(out.substr(0, out.find('\n')), "0.Brannock-Title");
}

TEST(AppTest, UnknownStartSceneIsBadInput) {
    const std::string dir = TempDir("scene");
    std::string err;
    EXPECT_EQ(RunBrannock({"--headless", "--frames", "1", "--data-dir", dir, "--scene", "Nowhere"}, nullptr, &err), 2);
    EXPECT_EQ(err, "brannock: unknown scene 'Nowhere' (see --list-scenes)\n");
    std::filesystem::remove_all(dir);
}

TEST(AppTest, HeadlessFirstStartSavesTheDefaultGameRecord) {
    const std::string dir = TempDir("first");
    ASSERT_EQ(RunBrannock({"--headless", "--frames", "5", "--data-dir", dir, "--seed", "1"}), 0);
    ASSERT_TRUE(std::filesystem::exists(dir + "/store.db"));
    ASSERT_TRUE(std::filesystem::exists(dir + "/brannock.log"));
    auto store = Engine::SqliteKeyValueStore::Open(dir + "/store.db");
    ASSERT_NE(store, nullptr);
    const auto text = store->GetString("GlobalData");
    ASSERT_TRUE(text.has_value());
    std::string expected =
        R"({"GambleComboCount":0,"SelectedGun":9,"SelectedAmmo":13,"SelectedCharacter":16,"UseUpgradeAbleSlotCount":1,)"
        R"("SelectedMap":0,"SelectedStage":0,"SoundValue":1.0,"MusicValue":1.0,"VibrationValue":true,)"
        R"("AchievementRecordListForWeapon":[)";
    const auto records = [](int first, int count) {
        std::string s;
        for (int i = 0; i < count; ++i) {
            if (i > 0) s += ",";
            s += R"({"CardType":)" + std::to_string(first + i) + R"(,"PlayTime":0.0,"MonsterKill":0})";
        }
        return s;
    };
    expected += records(100, 4) + R"(],"AchievementRecordListForAmmo":[)" + records(200, 3) +
                R"(],"AchievementRecordListForCharacter":[)" + records(300, 14) + "]}";
    EXPECT_EQ(*text, expected);
    std::filesystem::remove_all(dir);
}

TEST(AppTest, UnreadableStoreIsSetAsideNotLost) {
    const std::string dir = TempDir("corrupt");
    {
        std::FILE* f = std::fopen((dir + "/store.db").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("this is not a database, but it may be someone's progress", f);
        std::fclose(f);
    }
    ASSERT_EQ(RunBrannock({"--headless", "--frames", "2", "--data-dir", dir}), 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "/store.db.unreadable"));
    auto store = Engine::SqliteKeyValueStore::Open(dir + "/store.db");
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->HasKey("GlobalData"));
    std::filesystem::remove_all(dir);
}
