// The offline services: the local account's id file and the local cloud store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/log/log.h"
#include "platform/services/cloud_auth.h"
#include "platform/services/cloud_database.h"
#include "platform/services/game_services.h"
#include "platform/store/temp_dir.h"
#include "support/world_fixture.h"

namespace {

using namespace Engine::Services;

// Reads in binary, so line ends and zero bytes compare exactly. A file that cannot be opened gives
// an empty text, not a failure.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream closes on return, so the text is on disk before a
// service opens the file.
void Spit(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class LocalServicesTest : public Brannock::Testing::WorldTest {
protected:
    // The directory must exist before a test writes a file or a service makes one in it.
    LocalServicesTest() { std::filesystem::create_directories(dir.Path()); }
    Engine::Testing::TempDir dir;
};

TEST(UserIdTest, OnlyLettersDigitsDashAndUnderscoreMakeAnId) {
    for (const char* good : {"a", "local-0123abcd", "A_b-9", "x"}) EXPECT_TRUE(IsValidUserId(good)) << good;
    // Separators, dots, spaces, line ends, percent signs and letters outside ASCII are refused,
    // and so is an empty id. The longest id allowed has 128 characters.
    for (const char* bad : {"", "a b", "../x", "a/b", "a.b", "id\n", "é", "a?b", "a%2e"}) EXPECT_FALSE(IsValidUserId(bad)) << bad;
    EXPECT_TRUE(IsValidUserId(std::string(128, 'a')));
    EXPECT_FALSE(IsValidUserId(std::string(129, 'a')));
}

TEST_F(LocalServicesTest, TheAccountIdIsMadeOnceAndReadAfterwards) {
    const std::string file = dir.File("account_id");
    LocalGameServices first(file);
    const std::string id = first.LoadOrCreateId();
    EXPECT_TRUE(IsValidUserId(id)) << id;
    // The file holds the id and one line end; a second service on the same path must read it back
    // instead of making another.
    EXPECT_EQ(Slurp(file), id + "\n");
    LocalGameServices second(file);
    EXPECT_EQ(second.LoadOrCreateId(), id);
    // An editor's Windows line end is not damage.
    Spit(file, id + "\r\n");
    EXPECT_EQ(LocalGameServices(file).LoadOrCreateId(), id);
}

TEST_F(LocalServicesTest, ADamagedIdFileIsNamedAndKeptBeforeANewIdIsMade) {
    const std::string file = dir.File("account_id");
    // One text for each kind of damage: forbidden characters, nothing at all, a path, too great a
    // length, and a zero byte. The last needs its length of 5 given, or the string would end at
    // the zero.
    const std::string damagedTexts[] = {std::string("my id!"), std::string(""), std::string("../../etc/passwd"), std::string(300, 'z'),
                                        std::string("ab\0cd", 5)};
    int n = 1;
    for (const std::string& damaged : damagedTexts) {
        SCOPED_TRACE(damaged.size());
        Spit(file, damaged);
        // Made before the service loads, so that it hears what the loading logs.
        Engine::LogCapture log;
        const std::string id = LocalGameServices(file).LoadOrCreateId();
        EXPECT_TRUE(IsValidUserId(id));
        // Every bad id keeps a copy of its own, numbered as the save store numbers its records.
        const std::string kept = file + (n == 1 ? ".unreadable" : ".unreadable." + std::to_string(n));
        EXPECT_TRUE(log.ContainsFragment(file + ": not an account id"));
        EXPECT_TRUE(log.ContainsFragment("kept in " + kept + " and"));
        // The copy is checked byte for byte, and the original place must hold the new id by now.
        EXPECT_EQ(Slurp(kept), damaged);
        EXPECT_EQ(Slurp(file), id + "\n");
        ++n;
    }
    // After the five damaged texts n is 6, so this goes over copies 1 to 5; the first has no
    // number and the second ends in ".2".
    for (int i = 1; i < n; ++i) {
        const std::string kept = file + (i == 1 ? ".unreadable" : ".unreadable." + std::to_string(i));
        EXPECT_EQ(Slurp(kept), damagedTexts[i - 1]) << "an earlier copy is never written over: " << kept;
    }
    // The same bad text again (a restored backup of the device) is not copied a second time.
    Spit(file, damagedTexts[2]);
    (void)LocalGameServices(file).LoadOrCreateId();
    // n is still 6 here: a second copy of the third text would have taken that number.
    EXPECT_FALSE(std::filesystem::exists(file + ".unreadable." + std::to_string(n)));
}

TEST_F(LocalServicesTest, SignInAnswersInALaterFrameAndTheCloudAcceptsOnlyItsCode) {
    LocalGameServices account(dir.File("account_id"));
    LocalCloudAuth auth(account);
    account.Initialize(GameServicesConfig{true, false, true});
    account.Activate();
    std::optional<bool> signedIn;
    account.Authenticate([&](bool ok) { signedIn = ok; });
    EXPECT_FALSE(signedIn.has_value());  // never inside the call
    Frames(1);
    // An empty optional is not equal to true, so this also fails when no answer came.
    ASSERT_EQ(signedIn, true);
    EXPECT_FALSE(account.UserId().empty());

    struct Case {
        std::string code;
        AuthStatus status;
    };
    // The table is built after the sign-in because its first row asks the signed-in account for
    // its code.
    const Case cases[] = {{account.GetServerAuthCode(), AuthStatus::Succeeded}, {"", AuthStatus::Failed}, {"local:someone-else", AuthStatus::Failed}};
    for (const Case& c : cases) {
        // Fresh for each case, so an answer left from the case before cannot pass for this one.
        std::optional<AuthResult> result;
        auth.SignInWithGameServicesCredential(c.code, [&](AuthResult r) { result = std::move(r); });
        Frames(1);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->status, c.status) << c.code;
        // A refused code names no user: the id must be empty, not the account's.
        EXPECT_EQ(result->userId, c.status == AuthStatus::Succeeded ? account.UserId() : "");
    }
}

TEST_F(LocalServicesTest, TheLocalStoreKeepsTheTreeAcrossStarts) {
    const std::string file = dir.File("cloud.json");
    {
        // The block ends this store before the file is opened again, so what is read below can
        // only have come from disk.
        LocalCloudDatabase db(file);
        ASSERT_TRUE(db.SetJson("Players/p1", R"({"Versions":{"CreateVersion":"0.1"},"GamePlay":{"PlayCount":1}})"));
        // Writes a single value inside the tree stored just before; its neighbours, the versions,
        // must survive.
        ASSERT_TRUE(db.SetInt("Players/p1/GamePlay/PlayCount", 2));
        ASSERT_TRUE(db.SetString("Players/p2/Versions/RuningVersion", "0.2"));
    }
    LocalCloudDatabase reopened(file);
    std::optional<ReadResult> p1, missing;
    reopened.Read("Players/p1", [&](ReadResult r) { p1 = std::move(r); });
    reopened.Read("Players/nobody", [&](ReadResult r) { missing = std::move(r); });
    Frames(1);
    ASSERT_TRUE(p1.has_value() && p1->snapshot.has_value());
    EXPECT_EQ(p1->snapshot->Json(), R"({"Versions":{"CreateVersion":"0.1"},"GamePlay":{"PlayCount":2}})");
    ASSERT_TRUE(missing.has_value() && missing->snapshot.has_value());
    // Nothing stored under a path is a good answer, with a snapshot that does not exist. A failed
    // read is something else, as the damaged store below shows.
    EXPECT_EQ(missing->status, ReadStatus::Succeeded);
    EXPECT_FALSE(missing->snapshot->Exists());
}

TEST_F(LocalServicesTest, ADamagedStoreIsLeftAsItIsAndNeitherReadNorOverwritten) {
    const std::string file = dir.File("cloud.json");
    // Cut off in the middle, as a broken write would leave it: the number is there, but the
    // closing braces are not.
    const std::string damaged = R"({"Players": {"p1": {"GamePlay": {"PlayCount": 41)";
    Spit(file, damaged);
    Engine::LogCapture log;
    LocalCloudDatabase db(file);
    EXPECT_TRUE(log.ContainsFragment(file + ": not a JSON document"));
    std::optional<ReadResult> got;
    db.Read("Players/p1", [&](ReadResult r) { got = std::move(r); });
    Frames(1);
    ASSERT_TRUE(got.has_value());
    // Failed and not "nothing there", so a caller can tell a damaged store from a new player.
    EXPECT_EQ(got->status, ReadStatus::Failed);
    // A write would have to replace the damaged text with a new tree, and what could still be
    // rescued from it would be lost.
    EXPECT_FALSE(db.SetInt("Players/p1/GamePlay/PlayCount", 1));
    EXPECT_EQ(Slurp(file), damaged);
}

TEST_F(LocalServicesTest, RefusedPathsWriteNothing) {
    const std::string file = dir.File("cloud.json");
    LocalCloudDatabase db(file);
    // Dots, a space, an empty path, and an empty part in the middle, at the start or at the end.
    for (const char* path : {"Players/../x", "Players/a b", "", "Players//p", "/Players/p", "Players/p/"}) {
        EXPECT_FALSE(db.SetInt(path, 1)) << path;
        EXPECT_FALSE(db.SetJson(path, "{}")) << path;
    }
    // The path is good here; the value alone is the reason for the refusal.
    EXPECT_FALSE(db.SetJson("Players/p", "{not json"));
    // Opening the store makes no file either, so its absence shows that no refused write got
    // through.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(DataSnapshotTest, ValuesAreFoundByPathAndTypesAreNotMixed) {
    const auto snapshot = DataSnapshot::FromJson(R"({"A":{"B":{"N":7,"S":"t","Z":null}}})");
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_TRUE(snapshot->HasChild("A/B/N"));
    EXPECT_FALSE(snapshot->HasChild("A/B/Z"));  // a stored null is nothing stored
    // Going on below a number finds nothing, and is not an error.
    EXPECT_FALSE(snapshot->HasChild("A/B/N/deeper"));
    EXPECT_EQ(snapshot->Number("A/B/N"), 7.0);
    // A value of another type reads as absent; text is not turned into a number.
    EXPECT_EQ(snapshot->Number("A/B/S"), std::nullopt);
    EXPECT_EQ(snapshot->String("A/B/S"), "t");
    EXPECT_FALSE(DataSnapshot::FromJson("<html>").has_value());
    // Well-formed JSON, but 5000 arrays deep: the nesting alone must get it refused.
    EXPECT_FALSE(DataSnapshot::FromJson(std::string(5000, '[') + std::string(5000, ']')).has_value());
}

}  // namespace
