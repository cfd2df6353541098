#pragma once
// The local key-value store the game keeps its saved records in (one JSON text per key), and the
// static front the game code calls. Writes are committed when the call returns.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

class IKeyValueStore {
public:
    virtual ~IKeyValueStore() = default;
    // True when the key holds a value.
    [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
    // The value under the key, or nothing when the key is absent.
    [[nodiscard]] virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    // Stores the value under the key, replacing any earlier one; false (logged) when the write failed.
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    // Stores every pair in one commit: either all of them land or none does; false (logged) when it failed.
    virtual bool SetStrings(const std::vector<std::pair<std::string, std::string>>& values) = 0;
    // Removes the key; absent keys are ignored.
    virtual void DeleteKey(std::string_view key) = 0;
    // Removes every key.
    virtual void DeleteAll() = 0;
};

// Keeps everything in memory; for tests and as the fallback when nothing else is installed.
class MemoryKeyValueStore final : public IKeyValueStore {
public:
    [[nodiscard]] bool HasKey(std::string_view key) const override;
    [[nodiscard]] std::optional<std::string> GetString(std::string_view key) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool SetStrings(const std::vector<std::pair<std::string, std::string>>& values) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    [[nodiscard]] std::size_t Count() const { return values_.size(); }
    // Number of successful commits so far (a SetStrings call is one, however many pairs it holds).
    [[nodiscard]] int WriteCount() const { return writes_; }

private:
    std::map<std::string, std::string, std::less<>> values_;
    int writes_ = 0;
};

// Why a store file could not be opened; only Damaged allows setting the file aside.
enum class StoreFault {
    None,
    Damaged,   // SQLite says the file is not a database, or is corrupt
    Locked,    // another connection holds the store (another copy of the game on the same data)
    NoAccess,  // permission denied, or the file can only be read
    Io,        // an input/output error, a full disk, a file in the way (a directory named store.db-wal)
    Other,
};

struct StoreOpenError {
    StoreFault fault = StoreFault::None;
    std::string message;  // one line naming the file and what went wrong
};

// A SQLite database with one table kv(key TEXT PRIMARY KEY, value TEXT NOT NULL); each write is
// its own transaction (write-ahead log, so a crash keeps either the old or the new value). The
// connection holds the file locked while it is open, so two copies of the game never write the
// same records from two different memories.
class SqliteKeyValueStore final : public IKeyValueStore {
public:
    // How long an open waits for another connection's lock before reporting StoreFault::Locked.
    static constexpr int kBusyTimeoutMs = 2000;

    // Opens or creates the database file; nullptr (with `error` set, and logged) when that fails.
    [[nodiscard]] static std::unique_ptr<SqliteKeyValueStore> Open(const std::string& path, std::string* error = nullptr);
    // The same, telling why it failed; nothing is logged, reporting the failure is the caller's.
    [[nodiscard]] static std::unique_ptr<SqliteKeyValueStore> Open(const std::string& path, StoreOpenError& error,
                                                                   int busyTimeoutMs = kBusyTimeoutMs);
    // Opens the store the game plays with, mending damage without losing what can be read: a file
    // SQLite calls not a database or corrupt is renamed "<path>.unreadable" (or ".unreadable.2",
    // ...) and a new store starts; a file that opens but fails the integrity check has every
    // record that can still be read copied into a new store, is renamed the same way, and the
    // records that could not be recovered are named in the log (the copy is made in
    // "<path>.repair" and only then swapped in; a copy left there by a start cut short in between
    // becomes the store). Any other failure (locked, no access, I/O) changes no file: nullptr
    // with the fault, not logged (the caller reports it); each repair made is logged.
    [[nodiscard]] static std::unique_ptr<SqliteKeyValueStore> OpenRepairing(const std::string& path, StoreOpenError& error,
                                                                            int busyTimeoutMs = kBusyTimeoutMs);
    // Opens "store.db" in the data directory, creating the directory first.
    [[nodiscard]] static std::unique_ptr<SqliteKeyValueStore> OpenInDataDirectory(std::string* error = nullptr);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    [[nodiscard]] bool HasKey(std::string_view key) const override;
    [[nodiscard]] std::optional<std::string> GetString(std::string_view key) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool SetStrings(const std::vector<std::pair<std::string, std::string>>& values) override { return WriteAll(values); }
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Empty when the integrity check passes, else SQLite's first complaint, on one line.
    // `unchecked` (when given) is set when the check itself could not run for another reason
    // than damage (an I/O error, no memory): then the text says why, and nothing is known.
    [[nodiscard]] std::string CheckIntegrity(bool* unchecked = nullptr) const;

    struct Salvage {
        std::vector<std::pair<std::string, std::string>> records;  // every key and value that could be read, by key
        std::vector<std::string> lostKeys;                         // keys whose value could not be read
        bool keysMayBeMissing = false;                             // the list of keys itself was damaged
    };
    // What can still be read of a damaged store: rows in stored order from both ends, then every
    // key of the key index looked up one by one.
    [[nodiscard]] Salvage ReadWhatRemains() const;
    // Writes the records in one transaction; false (logged) when that failed.
    bool WriteAll(const std::vector<std::pair<std::string, std::string>>& records);

private:
    SqliteKeyValueStore() = default;
    bool Step(sqlite3_stmt* statement, std::string_view what, std::string_view key) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

// The engine's static store front, routed to the current store.
class PlayerPrefs {
public:
    [[nodiscard]] static bool HasKey(std::string_view key);
    // The value under the key, or `defaultValue` when the key is absent.
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // Stores and commits the value; false (logged) when the write failed.
    static bool SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Nothing to do: every write is already committed. Kept for callers that flush by habit.
    static void Save() {}

    // The store in use: the one installed last, or a process-wide in-memory store.
    [[nodiscard]] static IKeyValueStore& Store();
    // Installs a store (nullptr goes back to the in-memory one). The store must outlive its use.
    static void SetStore(IKeyValueStore* store);
};

// Saves that must land together (a research result: the card's level and its shown mark, the
// gamble's combo): while a batch lives, writes through PlayerPrefs are held in memory (and read
// back from there), and Commit() hands them to the store in one SetStrings call, so a kill in
// between leaves either every write or none. A batch made inside another joins it; the outer one
// commits. Deleting keys inside a batch is a programmer error.
class ScopedStoreBatch {
public:
    ScopedStoreBatch();
    // Commits what is still held.
    ~ScopedStoreBatch();
    ScopedStoreBatch(const ScopedStoreBatch&) = delete;
    ScopedStoreBatch& operator=(const ScopedStoreBatch&) = delete;
    // Writes the held values in one commit (nothing to do for a joined batch, or twice); false
    // (logged by the store) when the store refused them, which then keeps none of them.
    bool Commit();

private:
    bool outermost_ = false;
    bool committed_ = false;
};

// Installs a store for the lifetime of this object, restoring the previous one afterwards.
class ScopedPlayerPrefsStore {
public:
    explicit ScopedPlayerPrefsStore(IKeyValueStore& store) : previous_(&PlayerPrefs::Store()) { PlayerPrefs::SetStore(&store); }
    ~ScopedPlayerPrefsStore() { PlayerPrefs::SetStore(previous_); }
    ScopedPlayerPrefsStore(const ScopedPlayerPrefsStore&) = delete;
    ScopedPlayerPrefsStore& operator=(const ScopedPlayerPrefsStore&) = delete;

private:
    IKeyValueStore* previous_;
};

}  // namespace Engine
