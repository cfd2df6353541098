/*
 * Runs one set of typed tests against the in-memory and the SQLite store, so both keep the same
 * contract, then tests what is built on them. PlayerPrefs calls go to whichever store is
 * installed, and a batch sits between the two, holding writes back until it commits. The SQLite
 * tests look at what reached the file, the data directory tests at which path is chosen and
 * created. The installed store and the directory override outlive a single call, so tests undo
 * them with a scoped guard or an empty override.
 */
#include "platform/store/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/log/log.h"
#include "platform/store/data_directory.h"
#include "support/cut_store.h"
#include "temp_dir.h"

namespace Engine {
namespace {

// The same contract for every store implementation.
template <class S>
class KeyValueStoreContract : public ::testing::Test {
protected:
    // TempDir only names its path, so the directory has to be created before SQLite can put a file
    // in it. A fatal failure here makes gtest skip the test body, which is why Store() can
    // dereference without a check.
    void SetUp() override {
        if constexpr (std::is_same_v<S, SqliteKeyValueStore>) {
            std::filesystem::create_directories(dir_.Path());
            owned_ = SqliteKeyValueStore::Open(dir_.File("store.db"));
        } else {
            owned_ = std::make_unique<MemoryKeyValueStore>();
        }
        ASSERT_NE(owned_, nullptr);
    }
    IKeyValueStore& Store() { return *owned_; }

private:
    // Declared before the store and so destroyed after it: the database is closed before its
    // directory is removed.
    Testing::TempDir dir_;
    std::unique_ptr<IKeyValueStore> owned_;
};

using Stores = ::testing::Types<MemoryKeyValueStore, SqliteKeyValueStore>;
TYPED_TEST_SUITE(KeyValueStoreContract, Stores);

TYPED_TEST(KeyValueStoreContract, SetReplaceReadAndDelete) {
    IKeyValueStore& s = this->Store();
    EXPECT_FALSE(s.HasKey("GlobalData"));
    EXPECT_EQ(s.GetString("GlobalData"), std::nullopt);
    EXPECT_TRUE(s.SetString("GlobalData", "{\"a\":1}"));
    EXPECT_TRUE(s.HasKey("GlobalData"));
    EXPECT_EQ(s.GetString("GlobalData"), "{\"a\":1}");
    EXPECT_TRUE(s.SetString("GlobalData", "{\"a\":2}"));
    EXPECT_EQ(s.GetString("GlobalData"), "{\"a\":2}");
    s.DeleteKey("GlobalData");
    EXPECT_FALSE(s.HasKey("GlobalData"));
    s.DeleteKey("GlobalData");  // absent keys are fine
}

TYPED_TEST(KeyValueStoreContract, KeysAndValuesAreTakenLiterally) {
    IKeyValueStore& s = this->Store();
    // The quote would end an SQL string literal if keys were pasted into the statement, and the
    // rest would run as a command.
    const std::string hostile = "x'); DROP TABLE kv; --";
    const std::string korean = "카드_권총 \"따옴표\" \\ %";
    // The explicit length keeps all three bytes; built from a plain C string it would stop at the
    // zero and hold just "a".
    const std::string withNul("a\0b", 3);
    EXPECT_TRUE(s.SetString(hostile, korean));
    EXPECT_TRUE(s.SetString("", ""));
    EXPECT_TRUE(s.SetString("Card_%", withNul));
    EXPECT_EQ(s.GetString(hostile), korean);
    EXPECT_TRUE(s.HasKey(""));
    EXPECT_EQ(s.GetString(""), "");
    EXPECT_EQ(s.GetString("Card_%"), withNul);
    EXPECT_FALSE(s.HasKey("Card_"));  // no pattern matching
    EXPECT_EQ(s.GetString(std::string_view("x'); DROP TABLE kv; --")), korean);
}

TYPED_TEST(KeyValueStoreContract, DeleteAllEmptiesTheStore) {
    IKeyValueStore& s = this->Store();
    for (const char* key : {"Coin", "Gem", "Exp"}) EXPECT_TRUE(s.SetString(key, "{}"));
    s.DeleteAll();
    for (const char* key : {"Coin", "Gem", "Exp"}) EXPECT_FALSE(s.HasKey(key));
    EXPECT_TRUE(s.SetString("Coin", "{}"));
    EXPECT_TRUE(s.HasKey("Coin"));
}

TYPED_TEST(KeyValueStoreContract, SetStringsWritesEveryPairAndTheLastOfAKeyWins) {
    IKeyValueStore& s = this->Store();
    EXPECT_TRUE(s.SetString("Card_Pistol", "{\"Level\":1}"));
    // The batch replaces a value stored earlier and names GlobalData twice; the later pair wins,
    // so it ends as {"a":3}.
    EXPECT_TRUE(s.SetStrings({{"Card_Pistol", "{\"Level\":2}"}, {"GlobalData", "{}"}, {"GlobalData", "{\"a\":3}"}}));
    EXPECT_EQ(s.GetString("Card_Pistol"), "{\"Level\":2}");
    EXPECT_EQ(s.GetString("GlobalData"), "{\"a\":3}");
    EXPECT_TRUE(s.SetStrings({}));
    EXPECT_TRUE(s.SetString("Coin", "{}")) << "the store takes single writes again afterwards";
}

TEST(ScopedStoreBatch, HoldsWritesReadableUntilOneCommit) {
    MemoryKeyValueStore store;
    ScopedPlayerPrefsStore use(store);
    ASSERT_TRUE(PlayerPrefs::SetString("Gem", "5"));
    const int before = store.WriteCount();
    {
        ScopedStoreBatch batch;
        EXPECT_TRUE(PlayerPrefs::SetString("Gem", "6"));
        EXPECT_TRUE(PlayerPrefs::SetString("Card_Pistol", "{}"));
        {
            ScopedStoreBatch inner;  // joins the outer one
            EXPECT_TRUE(PlayerPrefs::SetString("Gem", "7"));
        }
        EXPECT_EQ(store.GetString("Gem"), "5") << "nothing reaches the store before the commit";
        EXPECT_FALSE(store.HasKey("Card_Pistol"));
        EXPECT_EQ(PlayerPrefs::GetString("Gem"), "7") << "the game reads what it wrote";
        EXPECT_TRUE(PlayerPrefs::HasKey("Card_Pistol"));
        // PlayerPrefs::Store() answers 7 while the installed store still holds 5, so inside a
        // batch it is not simply the installed store.
        EXPECT_EQ(PlayerPrefs::Store().GetString("Gem"), "7");
    }
    // The end of the inner scope committed nothing; the outer one turned three calls on two keys
    // into a single write.
    EXPECT_EQ(store.WriteCount(), before + 1) << "one commit";
    EXPECT_EQ(store.GetString("Gem"), "7");
    EXPECT_EQ(store.GetString("Card_Pistol"), "{}");
}

TEST(ScopedStoreBatch, AnExplicitCommitEndsTheBatch) {
    MemoryKeyValueStore store;
    ScopedPlayerPrefsStore use(store);
    ScopedStoreBatch batch;
    EXPECT_TRUE(PlayerPrefs::SetString("Coin", "1"));
    EXPECT_TRUE(batch.Commit());
    EXPECT_TRUE(PlayerPrefs::SetString("Gem", "2"));
    EXPECT_EQ(store.GetString("Gem"), "2") << "a write after the commit is not held back (nor lost)";
    EXPECT_EQ(store.GetString("Coin"), "1");
    EXPECT_TRUE(batch.Commit()) << "a second commit has nothing to do";
}

TEST(ScopedStoreBatch, ACutCommitLeavesEveryEarlierValue) {
    MemoryKeyValueStore saved;
    ASSERT_TRUE(saved.SetString("Card_Pistol", "{\"Level\":1}"));
    Brannock::Testing::CutStore store(saved, 0);
    ScopedPlayerPrefsStore use(store);
    // Starts true so that the false checked below can only come from Commit().
    bool committed = true;
    {
        ScopedStoreBatch batch;
        // Writes into the batch succeed even though the store below will fail; the failure shows
        // at the commit.
        EXPECT_TRUE(PlayerPrefs::SetString("Card_Pistol", "{\"Level\":2}"));
        EXPECT_TRUE(PlayerPrefs::SetString("GlobalData", "{}"));
        committed = batch.Commit();
    }
    EXPECT_FALSE(committed);
    // Neither the replaced key nor the new one gets through: the failed commit leaves no
    // half-written state.
    EXPECT_EQ(saved.GetString("Card_Pistol"), "{\"Level\":1}");
    EXPECT_FALSE(saved.HasKey("GlobalData"));
}

TEST(SqliteKeyValueStore, ValuesSurviveReopeningAndUseTheAgreedTable) {
    Testing::TempDir dir;
    std::filesystem::create_directories(dir.Path());
    const std::string path = dir.File("store.db");
    {
        // The block closes this store before the file is opened again, so what the second one
        // finds came from the file.
        auto store = SqliteKeyValueStore::Open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->SetString("Energy", "{\"value\":30}"));
        EXPECT_TRUE(store->SetString("Coin", "{}"));
        store->DeleteKey("Coin");
    }
    {
        auto store = SqliteKeyValueStore::Open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetString("Energy"), "{\"value\":30}");
        EXPECT_FALSE(store->HasKey("Coin"));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'kv'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // SQLite keeps the text of the CREATE statement, so a change of column, type or even spacing
    // fails here. The returned text belongs to the statement and must be read before
    // sqlite3_finalize.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                 "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    // Finalize first: sqlite3_close refuses with SQLITE_BUSY while a statement is open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(SqliteKeyValueStore, AFileThatIsNotADatabaseIsRefusedWithAnError) {
    Testing::TempDir dir;
    std::filesystem::create_directories(dir.Path());
    const std::string path = dir.File("store.db");
    // The temporary stream closes at the end of the statement, so the bytes are written before
    // Open. The file needs content, as SQLite takes an empty one for a new database.
    std::ofstream(path) << "this is not a database, just some bytes that are long enough to be a header...";
    LogCapture log;
    std::string error;
    EXPECT_EQ(SqliteKeyValueStore::Open(path, &error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos);
    EXPECT_TRUE(log.ContainsFragment("Cannot open the store"));
}

// The first argument wins and is used as it stands. Next comes the second with /brannock added,
// but an empty, null or relative one is passed over in favour of the third with
// /.local/share/brannock.
TEST(DataDirectory, ResolutionOrder) {
    EXPECT_EQ(DataDirectory::ResolveFrom("/tmp/dd", "/xdg", "/home/p"), "/tmp/dd");
    EXPECT_EQ(DataDirectory::ResolveFrom("", "/xdg", "/home/p"), "/xdg/brannock");
    EXPECT_EQ(DataDirectory::ResolveFrom("", "relative/xdg", "/home/p"), "/home/p/.local/share/brannock");
    EXPECT_EQ(DataDirectory::ResolveFrom("", "", "/home/p"), "/home/p/.local/share/brannock");
    EXPECT_EQ(DataDirectory::ResolveFrom("", nullptr, "/home/p"), "/home/p/.local/share/brannock");
    // With nothing given the path depends on the user running the test, so only its ending is
    // checked.
    const std::string fromUserDatabase = DataDirectory::ResolveFrom("", nullptr, nullptr);
    EXPECT_TRUE(fromUserDatabase.ends_with("/.local/share/brannock")) << fromUserDatabase;
}

TEST(DataDirectory, OverrideIsCreatedAndHoldsTheStore) {
    Testing::TempDir dir;
    const std::string nested = (dir.Path() / "a" / "b").string();
    DataDirectory::SetOverride(nested);
    EXPECT_EQ(DataDirectory::Resolve(), nested);
    {
        auto store = SqliteKeyValueStore::OpenInDataDirectory();
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->SetString("k", "v"));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(nested + "/store.db"));
    EXPECT_EQ(DataDirectory::PathOf("brannock.log"), nested + "/brannock.log");
    // An empty override clears it; otherwise later tests would resolve to a directory that is
    // about to be removed.
    DataDirectory::SetOverride("");
    EXPECT_NE(DataDirectory::Resolve(), nested);
}

TEST(DataDirectory, UncreatableDirectoryIsReported) {
    Testing::TempDir dir;
    std::filesystem::create_directories(dir.Path());
    std::ofstream(dir.File("file")) << "x";
    // A regular file cannot have entries below it, so creating this directory fails whatever the
    // permissions.
    DataDirectory::SetOverride(dir.File("file") + "/below");
    LogCapture log;
    std::string error;
    EXPECT_EQ(DataDirectory::Ensure(&error), "");
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(SqliteKeyValueStore::OpenInDataDirectory(), nullptr);
    DataDirectory::SetOverride("");
    EXPECT_TRUE(log.ContainsFragment("Cannot create the data directory"));
}

TEST(PlayerPrefs, RoutesToTheInstalledStoreAndRestoresThePrevious) {
    MemoryKeyValueStore outer, inner;
    {
        ScopedPlayerPrefsStore useOuter(outer);
        EXPECT_TRUE(PlayerPrefs::SetString("Gem", "5"));
        {
            ScopedPlayerPrefsStore useInner(inner);
            EXPECT_FALSE(PlayerPrefs::HasKey("Gem"));
            EXPECT_EQ(PlayerPrefs::GetString("Gem", "fallback"), "fallback");
            EXPECT_TRUE(PlayerPrefs::SetString("Gem", "7"));
            PlayerPrefs::DeleteAll();
            EXPECT_EQ(inner.Count(), 0u);
        }
        EXPECT_EQ(PlayerPrefs::GetString("Gem"), "5");
        PlayerPrefs::DeleteKey("Gem");
        EXPECT_FALSE(outer.HasKey("Gem"));
    }
    EXPECT_NE(&PlayerPrefs::Store(), &outer);
}

}  // namespace
}  // namespace Engine
