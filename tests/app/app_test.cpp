// The executable's command line and a headless first start.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game_app.h"
#include "options.h"
#include "platform/store/store.h"

namespace {

using Brannock::App::Main;
using Brannock::App::ParseOptions;

// Runs the application's Main inside the test process and returns its exit code, copying out what
// it wrote to either stream when asked. `args` holds the options alone, since the program name is
// put in front here. It is taken by value because argv points into its strings, which therefore
// must not change or move once argv is built.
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
    // mkdtemp overwrites the six X's in place, so `pattern` holds the real path after the call.
    // Each call makes a new directory, so tests never see one another's saves.
    std::string pattern = (std::filesystem::temp_directory_path() / ("brannock-" + tag + "-XXXXXX")).string();
    const char* made = mkdtemp(pattern.data());
    // EXPECT rather than ASSERT, as a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_NE(made, nullptr);
    return pattern;
}

}  // namespace

// Covers an unknown option, a missing value, text and signs where a count belongs, a number with a
// tail ('12x' must not pass as 12), a value out of range (10 is below 64) and two options that
// exclude each other.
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
        // Compares the whole error stream, so an extra line or a changed word fails too.
        EXPECT_EQ(err, c.message);
    }
}

TEST(OptionsTest, GoodCommandLineIsRead) {
    // Calls the parser directly, without a program name in the list. Nothing is started, so the
    // paths and the scene need not exist.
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
    // rfind with position 0 can match only at the very start, which makes this a prefix test that
    // leaves the version itself open.
    EXPECT_EQ(out.rfind("brannock ", 0), 0u);
    EXPECT_EQ(RunBrannock({"--list-scenes"}, &out), 0);
    EXPECT_EQ(out.substr(0, out.find('\n')), "0.Brannock-Title");
}

TEST(AppTest, UnknownStartSceneIsBadInput) {
    const std::string dir = TempDir("scene");
    std::string err;
    // A well-formed option with a wrong value gets the same exit code 2 as a malformed command
    // line, but its message points to the scene list instead of the help.
    EXPECT_EQ(RunBrannock({"--headless", "--frames", "1", "--data-dir", dir, "--scene", "Nowhere"}, nullptr, &err), 2);
    EXPECT_EQ(err, "brannock: unknown scene 'Nowhere' (see --list-scenes)\n");
    std::filesystem::remove_all(dir);
}

// The record is compared as text, so the order of the fields, the absence of spaces and the form
// of numbers (1.0, not 1) are all held fixed. A change to any of them has to be made here as well.
TEST(AppTest, HeadlessFirstStartSavesTheDefaultGameRecord) {
    const std::string dir = TempDir("first");
    ASSERT_EQ(RunBrannock({"--headless", "--frames", "5", "--data-dir", dir, "--seed", "1"}), 0);
    ASSERT_TRUE(std::filesystem::exists(dir + "/store.db"));
    ASSERT_TRUE(std::filesystem::exists(dir + "/brannock.log"));
    // Opened only once the run is over: a store held open by someone else makes a start fail with
    // code 3, as the test with two copies shows.
    auto store = Engine::SqliteKeyValueStore::Open(dir + "/store.db");
    ASSERT_NE(store, nullptr);
    const auto text = store->GetString("GlobalData");
    ASSERT_TRUE(text.has_value());
    std::string expected =
        R"({"GambleComboCount":0,"SelectedGun":9,"SelectedAmmo":13,"SelectedCharacter":16,"UseUpgradeAbleSlotCount":1,)"
        R"("SelectedMap":0,"SelectedStage":0,"SoundValue":1.0,"MusicValue":1.0,"VibrationValue":true,)"
        R"("AchievementRecordListForWeapon":[)";
    // Joins `count` untouched records with consecutive card types, without the enclosing brackets:
    // records(100, 4) yields types 100 to 103 with three commas between them.
    const auto records = [](int first, int count) {
        std::string s;
        for (int i = 0; i < count; ++i) {
            if (i > 0) s += ",";
            s += R"({"CardType":)" + std::to_string(first + i) + R"(,"PlayTime":0.0,"MonsterKill":0})";
        }
        return s;
    };
    // Weapons count from 100, ammo from 200 and characters from 300, so the 14 characters end at
    // 313.
    expected += records(100, 4) + R"(],"AchievementRecordListForAmmo":[)" + records(200, 3) +
                R"(],"AchievementRecordListForCharacter":[)" + records(300, 14) + "]}";
    EXPECT_EQ(*text, expected);
    std::filesystem::remove_all(dir);
}

// A file that cannot be opened as a database is renamed rather than deleted or overwritten, a new
// store takes its place, and the start still returns 0.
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
    // The record in the new store shows that the run really saved to it after setting the old file
    // aside.
    EXPECT_TRUE(store->HasKey("GlobalData"));
    std::filesystem::remove_all(dir);
}

namespace {

// A copy of the shipped pack with one file replaced.
std::string BrokenPack(const std::string& file, const std::string& text) {
    // Works on a temporary copy so the shipped pack stays as it is; the caller removes the folder.
    // `file` is relative to the pack and its folder must already exist, since fopen creates none.
    const std::string dir = TempDir("pack");
    std::filesystem::copy(BRANNOCK_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    // Opening with "wb" cuts the file to nothing first, so an empty `text` leaves an empty file
    // behind, which one of the cases relies on.
    std::FILE* f = std::fopen((dir + "/" + file).c_str(), "wb");
    EXPECT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return dir;
}

}  // namespace

// The untouched pack has to pass first; otherwise a fault reported below might not come from the
// file that was replaced. After that each case spoils one file and expects both the check and a
// normal start to refuse it.
TEST(AppTest, ContentCheckPassesTheShippedPackAndStopsOnAFault) {
    std::string out, err;
    EXPECT_EQ(RunBrannock({"--check-content"}, &out, &err), 0) << err;
    EXPECT_NE(out.find("no faults"), std::string::npos) << out;

    struct Case {
        const char* file;
        const char* text;
        const char* named;  // what the report must point at
    };
    // The faults range from text that is not JSON to fields of the wrong type, a path climbing out
    // of the pack, a transition to an unknown scene and a negative price. `named` is only the
    // telling part of the message and may stand anywhere in it.
    const Case cases[] = {
        {"monsters.json", "{ \"monsters\": [ oops", "monsters.json"},
        {"audio/audio.json", "{ \"sounds\": [ oops", "audio/audio.json"},
        {"ui/title_scene.json", R"({"canvases": [{"name": "C", "children": [{"name": "Name", "type": "text", "fontSize": "big"}]}]})",
         "ui/title_scene.json: element \"C/Name\": field \"fontSize\""},
        // Sprite lists that are not sprite lists, and sprite lists outside the pack.
        {"ui/sprites.json", "", "ui/sprites.json: empty"},
        {"ui/title_sprites.json", R"({"sprites": [{"name": "Title/Backdrop", "wid)", "ui/title_sprites.json: not valid JSON"},
        {"ui/title_sprites.json", "\x89PNG\r\n\x1a\n", "ui/title_sprites.json: not valid JSON"},
        {"ui/title_scene.json", R"({"sprites": "../../../../etc/passwd"})",
         "ui/title_scene.json: the layout: field \"sprites\" names \"../../../../etc/passwd\", which leads out of the folder"},
        {"ui/title_scene.json", R"({"canvases": [{"name": "C", "children": [{"name": "B", "type": "button", "onClick": {"transition": "Nowhere"}}]}]})",
         "field \"transition\" names \"Nowhere\", which is not a scene of the game"},
        // The lobby's screen data: its pictures and its shop prices.
        {"ui/lobby_sprites.json", R"({"sprites": [{"name": "Lobby/Panel", "shape": "roundedRect", "width": "wide", "height": 30}]})",
         "ui/lobby_sprites.json: sprite \"Lobby/Panel\": field \"width\""},
        {"ui/lobby_sprites.json", R"({"sprites": [ oops)", "ui/lobby_sprites.json: not valid JSON"},
        {"ui/shop_slots.json", R"({"slots": [{"path": "/Purchases/Coins/Coin_0", "price": "cheap", "oldPrice": 0}]})",
         "ui/shop_slots.json: element \"/Purchases/Coins/Coin_0\": field \"price\" is not a price"},
        {"ui/shop_slots.json", R"({"slots": [{"path": "/Purchases/Coins/Coin_0", "price": 1, "oldPrice": -2}]})",
         "ui/shop_slots.json: element \"/Purchases/Coins/Coin_0\": field \"oldPrice\" is not a price"},
        {"ui/shop_slots.json", R"({"prices": []})", "ui/shop_slots.json: the layout: field \"slots\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string pack = BrokenPack(c.file, c.text);
        // Both strings are assigned anew by each run, so nothing from the case before can satisfy
        // the search.
        EXPECT_EQ(RunBrannock({"--check-content", "--content", pack}, &out, &err), 2);
        EXPECT_NE(err.find(c.named), std::string::npos) << err;

        // The game refuses to start on the same pack, with the same message, and writes no save.
        const std::string data = TempDir("data");
        std::string startErr;
        EXPECT_EQ(RunBrannock({"--headless", "--frames", "1", "--content", pack, "--data-dir", data}, nullptr, &startErr), 2);
        // Only the first line of the check's report is looked for, which leaves the rest of the
        // two outputs free to differ.
        EXPECT_NE(startErr.find(err.substr(0, err.find('\n'))), std::string::npos) << startErr;
        EXPECT_FALSE(std::filesystem::exists(data + "/store.db"));
        std::filesystem::remove_all(pack);
        std::filesystem::remove_all(data);
    }
}

TEST(AppTest, ALinkLoopInThePackIsAContentFaultNamingTheFile) {
    for (const char* file : {"ui/sprites.json", "ui/title_sprites.json", "scenes/downtown.json"}) {
        SCOPED_TRACE(file);
        const std::string pack = BrokenPack(file, "");
        // The file has to go first, because create_symlink fails on a name that exists. The link's
        // target is the bare file name, which is resolved from the link's own folder:
        // ui/sprites.json points to sprites.json beside it, that is, to itself.
        std::filesystem::remove(pack + "/" + file);
        std::filesystem::create_symlink(std::filesystem::path(file).filename(), pack + "/" + file);
        std::string out, err;
        int code = 0;
        // Filesystem calls without an error_code throw on such a loop, and that exception must end
        // as a message and an exit code instead of leaving Main.
        EXPECT_NO_THROW(code = RunBrannock({"--check-content", "--content", pack}, &out, &err));
        EXPECT_EQ(code, 2);
        // Named as the pack names it: a layout's sprite list by the name the layout gives it.
        const std::string named = std::filesystem::path(file).filename().string() + "\", which cannot be resolved: Too many levels";
        const std::string own = std::string(file) + ": cannot be read: Too many levels";
        // Either wording will do: one names the link as a layout refers to it, the other by its
        // path within the pack. "Too many levels" is the start of the system's own text for a link
        // loop.
        EXPECT_TRUE(err.find(named) != std::string::npos || err.find(own) != std::string::npos) << err;
        std::filesystem::remove_all(pack);
    }
}

// Runs the same missing folder through the content check and through a normal start, which must
// agree on the code and the message.
TEST(AppTest, AMissingContentFolderIsOneLineAndAFailure) {
    for (const bool check : {true, false}) {
        SCOPED_TRACE(check ? "--check-content" : "start");
        const std::string data = TempDir("data");
        std::vector<std::string> args{"--content", "/nonexistent/brannock-pack", "--data-dir", data};
        if (check) args.insert(args.begin(), "--check-content");
        else args.insert(args.begin(), {"--headless", "--frames", "1"});
        std::string out, err;
        EXPECT_EQ(RunBrannock(args, &out, &err), 2);
        // Counting line ends proves that the fault is reported once, with nothing printed after
        // it.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("/nonexistent/brannock-pack: the content pack folder does not exist"), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(data + "/store.db"));
        std::filesystem::remove_all(data);
    }
}

TEST(AppTest, FirstStartSavesEveryCardAndMapRecord) {
    const std::string dir = TempDir("records");
    ASSERT_EQ(RunBrannock({"--headless", "--frames", "2", "--data-dir", dir}), 0);
    auto store = Engine::SqliteKeyValueStore::Open(dir + "/store.db");
    ASSERT_NE(store, nullptr);
    for (const char* map : {"Map_2.Brannock-Downtown", "Map_3.Brannock-Harbor", "Map_4.Brannock-Farmland"}) {
        // An absent record turns into "missing", so it fails as an ordinary mismatch that shows
        // the key.
        EXPECT_EQ(store->GetString(map).value_or("missing"), R"({"ReachedRound":0})") << map;
    }
    const std::string tail =
        R"(,"Level":0,"Durability":100,"SortIndex":0,"ResearchSlotIndex":-1,"WhoCallToUpgrade":3,)"
        R"("UpgardeTimeset":{"endDateTime":0,"startDateTime":0,"totalSeconds":0,"bUpgrading":false},)"
        R"("IsUpgrading":false,"ShownUpgradeComplate":true})";
    for (const char* card : {"Card_AttackSpeed", "Card_Pistol", "Card_PlasmaAmmo", "Card_Woman"}) {
        const std::string text = store->GetString(card).value_or("missing");
        // Which cards begin unlocked is left open: the flag is read from the record and put back
        // into the expected text, so only the remaining fields are fixed. A record that is absent
        // counts as locked and then fails the comparison.
        const bool unlocked = text.rfind(R"({"UseAble":true)", 0) == 0;
        EXPECT_EQ(text, std::string(unlocked ? R"({"UseAble":true)" : R"({"UseAble":false)") + tail) << card;
    }
    std::filesystem::remove_all(dir);
}

namespace {

// Runs SQL on a store file the game is not running on.
void RunSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // Without the CREATE flag a wrong path is an error instead of a new, empty database. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message != nullptr ? message : "");
    // The message stays null when the statement succeeds, and sqlite3_free accepts null.
    sqlite3_free(message);
    sqlite3_close(db);
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// One run creates the store, three records are then overwritten with text that cannot be read
// back, and a second run must start regardless. Each bad text has to survive under its key plus
// ".unreadable" while the key itself gets a default record.
TEST(AppTest, UnreadableRecordsAreKeptAsideAndTheGameStarts) {
    using namespace std::string_literals;
    const std::string dir = TempDir("records-bad");
    ASSERT_EQ(RunBrannock({"--headless", "--frames", "1", "--data-dir", dir}), 0);
    const struct {
        const char* key;
        std::string text;
    } cases[] = {
        // Parsing this used to overflow the stack on every start.
        {"Card_Pistol", R"({"Level":1,"zz":)" + std::string(1000000, '[') + std::string(1000000, ']') + R"(,"a":1})"},
        // Reads as an infinity, which would be saved as null.
        {"GlobalData", R"({"SoundValue":1e39})"},
        // The parser would stop at the NUL and the rest would be lost without a backup.
        {"Map_2.Brannock-Downtown", "{\"ReachedRound\":3}\0{\"ReachedRound\":9}"s},
    };
    {
        // The inner block closes this store before the next run, which would otherwise find it in
        // use and stop with code 3.
        auto store = Engine::SqliteKeyValueStore::Open(dir + "/store.db");
        ASSERT_NE(store, nullptr);
        for (const auto& c : cases) ASSERT_TRUE(store->SetString(c.key, c.text));
    }
    std::string err;
    ASSERT_EQ(RunBrannock({"--headless", "--frames", "5", "--data-dir", dir}, nullptr, &err), 0) << err;

    auto store = Engine::SqliteKeyValueStore::Open(dir + "/store.db");
    ASSERT_NE(store, nullptr);
    const std::string log = ReadFile(dir + "/brannock.log");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Compared in full, including what follows the NUL. A missing backup is an empty optional
        // and fails here too.
        EXPECT_EQ(store->GetString(std::string(c.key) + ".unreadable"), c.text);
        const std::string now = store->GetString(c.key).value_or("missing");
        EXPECT_EQ(now.find('\0'), std::string::npos);
        EXPECT_EQ(now.rfind("{\"", 0), 0u) << now;  // the default record, written afresh
        // The deeply nested text is over two million characters long, so this bound rules out that
        // it was kept in place.
        EXPECT_LT(now.size(), 2000u);
        EXPECT_NE(log.find("Saved record \"" + std::string(c.key) + "\" cannot be read"), std::string::npos);
    }
    // The default volume is back, neither an infinity nor a null.
    EXPECT_NE(store->GetString("GlobalData").value_or("").find("\"SoundValue\":1.0"), std::string::npos);
    // No line of the log quotes the deep value whole.
    for (std::size_t start = 0, end; start < log.size(); start = end + 1) {
        end = log.find('\n', start);
        // The last line may lack a line end. Left at npos, `end + 1` would wrap round to 0 and the
        // loop would start over for ever.
        if (end == std::string::npos) end = log.size();
        EXPECT_LT(end - start, 1000u);
    }
    std::filesystem::remove_all(dir);
}

// When the backup fails, the unreadable text under its own key is the only copy, so the game must
// run without saving a default over it.
TEST(AppTest, ARecordThatCannotBeBackedUpIsNeverSavedOver) {
    const std::string dir = TempDir("no-backup");
    ASSERT_EQ(RunBrannock({"--headless", "--frames", "1", "--data-dir", dir}), 0);
    // The first run has made the store; now the record gets a word where a number belongs, and a
    // trigger rejects new keys containing ".unreadable". The closing % in the pattern also catches
    // longer names, so a backup under a suffixed name would fail as well.
    const std::string store = dir + "/store.db";
    // As on a full disk: every backup insert fails.
    RunSql(store,
           "UPDATE kv SET value = '{\"SelectedGun\":\"nine\"}' WHERE key = 'GlobalData';"
           "CREATE TRIGGER no_backups BEFORE INSERT ON kv WHEN NEW.key LIKE '%.unreadable%' "
           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
    std::string err;
    ASSERT_EQ(RunBrannock({"--headless", "--frames", "5", "--data-dir", dir}, nullptr, &err), 0) << err;
    auto opened = Engine::SqliteKeyValueStore::Open(store);
    ASSERT_NE(opened, nullptr);
    // Five frames and a normal exit later, the text is still exactly what was put there.
    EXPECT_EQ(opened->GetString("GlobalData"), R"({"SelectedGun":"nine"})");
    EXPECT_FALSE(opened->HasKey("GlobalData.unreadable"));
    EXPECT_NE(ReadFile(dir + "/brannock.log").find("keeping its text under \"GlobalData.unreadable\" failed"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(AppTest, ASecondCopyOnTheSameDataGetsOneLineAndItsOwnExitCode) {
    const std::string dir = TempDir("locked");
    ASSERT_EQ(RunBrannock({"--headless", "--frames", "1", "--data-dir", dir}), 0);
    auto first = Engine::SqliteKeyValueStore::Open(dir + "/store.db");  // the copy already running
    // `first` has to stay open across the next run, as holding it is what makes the store busy.
    ASSERT_NE(first, nullptr);
    std::string err;
    // Code 3 sets a busy store apart from bad input, which gives 2.
    EXPECT_EQ(RunBrannock({"--headless", "--frames", "1", "--data-dir", dir}, nullptr, &err), 3);
    EXPECT_EQ(err, "brannock: the save store in " + dir +
                       " is in use by another program, probably another copy of the game; close it and start again\n");
    // A store in use must not be mistaken for a damaged one and moved away under the program that
    // holds it.
    EXPECT_FALSE(std::filesystem::exists(dir + "/store.db.unreadable"));
    EXPECT_TRUE(first->HasKey("GlobalData"));
    // Closes the store before its directory is deleted.
    first.reset();
    std::filesystem::remove_all(dir);
}
