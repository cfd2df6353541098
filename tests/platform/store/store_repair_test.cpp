// Opening a store file that is damaged, locked or out of reach.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "platform/log/log.h"
#include "platform/store/store.h"
#include "temp_dir.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream-buffer iterators copy every byte, whitespace included. A file that cannot be opened
    // gives an empty string, so a comparison with expected bytes fails instead of throwing.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the caller opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class StoreFileTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir.Path()); }

    // Every key and value in the file at `path`, read through a store.
    std::map<std::string, std::string> Contents(const std::string& file) {
        StoreOpenError error;
        auto store = SqliteKeyValueStore::Open(file, error);
        EXPECT_NE(store, nullptr) << error.message;
        if (store == nullptr) return {};
        const auto salvage = store->ReadWhatRemains();
        return {salvage.records.begin(), salvage.records.end()};
    }

    Testing::TempDir dir;
    // Uses dir, so it must stay declared after it.
    std::string path = dir.File("store.db");
    LogCapture log;
};

TEST_F(StoreFileTest, ASecondConnectionIsToldTheStoreIsLockedAndNothingMoves) {
    auto first = SqliteKeyValueStore::Open(path);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->SetString("GlobalData", "{}"));

    // Both ways in must report the lock. The repairing one matters most: taking a locked store for
    // a damaged one would move a file that is in use.
    for (const bool repairing : {false, true}) {
        StoreOpenError error;
        const auto second =
            repairing ? SqliteKeyValueStore::OpenRepairing(path, error, 0) : SqliteKeyValueStore::Open(path, error, 0);
        EXPECT_EQ(second, nullptr);
        EXPECT_EQ(error.fault, StoreFault::Locked);
        EXPECT_NE(error.message.find("another copy of the game"), std::string::npos) << error.message;
        EXPECT_EQ(error.message.find('\n'), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(path + ".unreadable"));
    EXPECT_EQ(first->GetString("GlobalData"), "{}");
    first.reset();
    EXPECT_EQ(Contents(path).at("GlobalData"), "{}");
}

TEST_F(StoreFileTest, FaultsThatAreNotDamageChangeNoFile) {
    {
        auto store = SqliteKeyValueStore::Open(path);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetString("Coin", "{\"value\":7}"));
    }
    const std::string bytes = ReadBytes(path);
    fs::create_directory(path + "-wal");  // a directory where the write-ahead log belongs
    StoreOpenError error;
    EXPECT_EQ(SqliteKeyValueStore::OpenRepairing(path, error), nullptr);
    EXPECT_EQ(error.fault, StoreFault::Io) << error.message;
    EXPECT_NE(error.message.find(path), std::string::npos) << error.message;
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_FALSE(fs::exists(path + ".unreadable"));
    // Out of the way again, or the checks below would meet this fault instead of their own.
    fs::remove(path + "-wal");

    if (::geteuid() != 0) {  // permissions do not bind the superuser
        for (const fs::perms mode : {fs::perms::none, fs::perms::owner_read}) {
            SCOPED_TRACE(static_cast<int>(mode));
            fs::permissions(path, mode);
            EXPECT_EQ(SqliteKeyValueStore::OpenRepairing(path, error), nullptr);
            EXPECT_EQ(error.fault, StoreFault::NoAccess) << error.message;
            // Access comes back before the bytes are compared, since ReadBytes needs it too.
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(ReadBytes(path), bytes);
            EXPECT_FALSE(fs::exists(path + ".unreadable"));
        }
    }
    EXPECT_EQ(Contents(path).at("Coin"), "{\"value\":7}");
}

TEST_F(StoreFileTest, AFileThatIsNotADatabaseIsSetAsideForANewStore) {
    const std::string bytes = "this is not a database, just some bytes that are long enough to be a header...";
    WriteBytes(path, bytes);
    StoreOpenError error;
    // Open only reports the damage; setting the file aside is left to OpenRepairing.
    EXPECT_EQ(SqliteKeyValueStore::Open(path, error), nullptr);
    EXPECT_EQ(error.fault, StoreFault::Damaged);

    auto store = SqliteKeyValueStore::OpenRepairing(path, error);
    ASSERT_NE(store, nullptr) << error.message;
    EXPECT_EQ(ReadBytes(path + ".unreadable"), bytes);
    EXPECT_FALSE(store->HasKey("GlobalData"));
    store.reset();
    // A second bad file does not replace the first one kept.
    WriteBytes(path, bytes + "2");
    store = SqliteKeyValueStore::OpenRepairing(path, error);
    ASSERT_NE(store, nullptr) << error.message;
    EXPECT_EQ(ReadBytes(path + ".unreadable"), bytes);
    EXPECT_EQ(ReadBytes(path + ".unreadable.2"), bytes + "2");
}

TEST_F(StoreFileTest, ARepairCutShortBeforeTheSwapIsFinishedOnTheNextStart) {
    {
        // Builds what an interruption leaves behind: a finished copy under .repair, the damaged
        // file under .unreadable, and nothing at the store's own path.
        auto copy = SqliteKeyValueStore::Open(path + ".repair");
        ASSERT_NE(copy, nullptr);
        ASSERT_TRUE(copy->SetString("Gem", "{\"value\":12}"));
    }
    WriteBytes(path + ".unreadable", "the damaged file, already set aside");
    StoreOpenError error;
    auto store = SqliteKeyValueStore::OpenRepairing(path, error);
    ASSERT_NE(store, nullptr) << error.message;
    EXPECT_EQ(store->GetString("Gem"), "{\"value\":12}");
    // The copy has taken the store's place, so a later start does not find it again.
    EXPECT_FALSE(fs::exists(path + ".repair"));
    EXPECT_EQ(ReadBytes(path + ".unreadable"), "the damaged file, already set aside");
}

// 300 records of about 500 bytes: many table pages, each value marked so its page can be found.
std::map<std::string, std::string> FillStore(const std::string& path) {
    std::map<std::string, std::string> records;
    auto store = SqliteKeyValueStore::Open(path);
    EXPECT_NE(store, nullptr);
    for (int i = 0; i < 300; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "Card_%03d", i);
        // The angle brackets make the mark unique: the bare key is also stored in the key column,
        // and finding that could lead to a different page. Each value is 9 + 10 + 9 + 480 + 2 =
        // 510 bytes.
        const std::string value = "{\"Mark\":\"<" + std::string(key) + ">\",\"Pad\":\"" + std::string(480, 'p') + "\"}";
        EXPECT_TRUE(store->SetString(key, value));
        records.emplace(key, value);
    }
    return records;  // closing the store folds its log into the file
}

TEST_F(StoreFileTest, DamageBehindAnIntactHeaderIsRepairedKeepingEveryReadableRecord) {
    const auto written = FillStore(path);
    // With a log left over, the records might not be in the main file yet and the damage below
    // could miss them.
    ASSERT_FALSE(fs::exists(path + "-wal"));
    std::string bytes = ReadBytes(path);
    const std::size_t mark = bytes.find("<Card_150>");
    ASSERT_NE(mark, std::string::npos);
    // Integer division rounds down to the start of the page: a mark at byte 20000 gives 4 * 4096 =
    // 16384.
    const std::size_t page = mark / 4096 * 4096;
    ASSERT_GT(page, 0u);  // the header page stays intact
    // An SQLite table page past the first starts with its own header and cell pointers; with these
    // overwritten the rows on it can no longer be located.
    for (std::size_t i = 0; i < 64; ++i) bytes[page + i] = static_cast<char>(0xA5);
    WriteBytes(path, bytes);

    StoreOpenError error;
    auto store = SqliteKeyValueStore::OpenRepairing(path, error);
    ASSERT_NE(store, nullptr) << error.message;
    EXPECT_EQ(ReadBytes(path + ".unreadable"), bytes);  // the damaged file, byte for byte
    EXPECT_TRUE(store->CheckIntegrity().empty());

    std::vector<std::string> lost;
    for (const auto& [key, value] : written) {
        const auto now = store->GetString(key);
        if (now.has_value()) {
            EXPECT_EQ(*now, value) << key;
        } else {
            lost.push_back(key);
        }
    }
    // Only the records of the damaged page are gone, and each is named.
    EXPECT_FALSE(lost.empty());
    // About eight values of 510 bytes fit in a 4096-byte page, so ten or more would mean that
    // neighbouring pages were lost too.
    EXPECT_LT(lost.size(), 10u);
    EXPECT_NE(std::find(lost.begin(), lost.end(), "Card_150"), lost.end());
    ASSERT_EQ(log.Entries().size(), 1u);
    const std::string& line = log.Entries()[0].line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_NE(line.find("is damaged (Page "), std::string::npos) << line;
    EXPECT_NE(line.find("readable records were copied into a new store and the damaged file is kept as " + path +
                        ".unreadable"),
              std::string::npos)
        << line;
    for (const auto& [key, value] : written) {
        const bool named = line.find("\"" + key + "\"") != std::string::npos;
        // Checked both ways: each lost key is named and no surviving key is. The fixed-width keys
        // in quotes cannot match inside one another.
        EXPECT_EQ(named, std::find(lost.begin(), lost.end(), key) != lost.end()) << key;
    }
    EXPECT_FALSE(fs::exists(path + ".repair"));

    // The repaired store takes the game's writes and keeps them.
    EXPECT_TRUE(store->SetString("Card_150", "{}"));
    store.reset();
    // Card_150 was lost and has just been written again, hence the one added: 7 lost would leave
    // 300 - 7 + 1 = 294.
    EXPECT_EQ(Contents(path).size(), written.size() - lost.size() + 1);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// The value under `key` when a connection that changes nothing can read it (a damaged key index
// can lead to another key's row: that is not a read).
std::optional<std::string> ReadUntouched(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    // immutable=1 makes SQLite skip locking and ignore any -wal file, so looking at the damaged
    // file leaves nothing beside it. SQLITE_OPEN_URI below is needed for the parameter to be
    // understood.
    const std::string uri = "file:" + path + "?immutable=1";
    std::optional<std::string> value;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_STATIC);
            // Any other result, an error for a corrupt page included, leaves the value empty: the
            // record does not count as readable.
            if (sqlite3_step(statement) == SQLITE_ROW &&
                key == reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) {
                value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
            }
        }
        // Finalizing a null statement does nothing, so a failed prepare is covered. It has to come
        // before the close, which is refused while statements are open; the handle is closed after
        // a failed open as well, since SQLite may still have allocated one.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// Bytes flipped anywhere past the header: whatever still reads before the game starts must still
// read after it has started and written every record again.
TEST_F(StoreFileTest, FlippedBytesNeverCostARecordThatStillRead) {
    std::vector<std::string> keys;
    {
        auto store = SqliteKeyValueStore::Open(path);
        ASSERT_NE(store, nullptr);
        for (int i = 0; i < 40; ++i) {
            keys.push_back("Card_" + std::to_string(i));
            ASSERT_TRUE(store->SetString(
                keys.back(), "{\"Level\":" + std::to_string(i) + ",\"Pad\":\"" + std::string(300, 'p') + "\"}"));
        }
    }
    const std::string pristine = ReadBytes(path);
    std::uint32_t state = 12345;
    // The unsigned 32-bit arithmetic wraps, which is well defined. The state runs on through the
    // rounds, so each of them gets different flips; seed only counts and labels them.
    const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    int repaired = 0;
    for (int seed = 0; seed < 60; ++seed) {
        SCOPED_TRACE(seed);
        // Leftovers of the round before would falsify this one: an old log could be replayed into
        // the new bytes, and an old .unreadable would count as a repair.
        for (const char* suffix : {"", "-wal", "-shm", ".unreadable", ".unreadable-wal", ".unreadable-shm"})
            fs::remove(path + suffix);
        std::string bytes = pristine;
        for (int flips = 0; flips < 8; ++flips) {
            // SQLite's file header takes the first 100 bytes, so positions run from 100 to the
            // last byte.
            const std::size_t at = 100 + next() % (bytes.size() - 100);
            bytes[at] = static_cast<char>(bytes[at] ^ static_cast<char>(1u << (next() % 8)));
        }
        WriteBytes(path, bytes);
        std::map<std::string, std::string> before;
        for (const std::string& key : keys) {
            if (auto value = ReadUntouched(path, key)) before.emplace(key, *value);
        }

        StoreOpenError error;
        auto store = SqliteKeyValueStore::OpenRepairing(path, error, 0);
        ASSERT_NE(store, nullptr) << error.message;
        // A repair is recognised by the damaged file it leaves behind.
        repaired += fs::exists(path + ".unreadable") ? 1 : 0;
        for (const auto& [key, value] : before) {
            // Flipped bits can give two rows one key; which of them is kept is not for this test.
            EXPECT_TRUE(store->HasKey(key)) << key;
            // The added space makes the new value differ from the old, so the check after
            // reopening cannot be satisfied by a stale row.
            EXPECT_TRUE(store->SetString(key, value + " "));
        }
        store.reset();
        store = SqliteKeyValueStore::Open(path, error, 0);
        ASSERT_NE(store, nullptr) << error.message;
        for (const auto& [key, value] : before) EXPECT_EQ(store->GetString(key), value + " ") << key;
    }
    EXPECT_GT(repaired, 0);  // the seeds do reach damage the check finds
}

}  // namespace
}  // namespace Engine
