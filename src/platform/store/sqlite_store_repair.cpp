// Opening the game's store when its file may be damaged: what can be read is kept, nothing is deleted.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <system_error>

#include "platform/log/log.h"
#include "platform/store/store.h"

namespace Engine {

namespace {

struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// Steps through `sql`'s rows until the end or the first error; false when it stopped on an error.
template <class F>
bool EachRow(sqlite3* db, const char* sql, F&& onRow) {
    Statement statement(db, sql);
    if (statement.handle == nullptr) return false;
    for (;;) {
        const int rc = sqlite3_step(statement.handle);
        if (rc == SQLITE_DONE) return true;
        if (rc != SQLITE_ROW) return false;
        onRow(statement.handle);
    }
}

// Renames the file (and its write-ahead log and index) to the first free "<path>.unreadable[.N]";
// the new name, or "" (with `why`) when the file could not be moved.
std::string SetAside(const std::string& path, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string aside = path + ".unreadable";
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = path + ".unreadable." + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        why = ec.message();
        return "";
    }
    // A log left beside a new file would be replayed into it.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
    }
    return aside;
}

void RemoveWithLogs(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
}

// The keys, quoted; a long list names the first ones and counts the rest, to stay one readable line.
std::string Quoted(const std::vector<std::string>& keys) {
    constexpr std::size_t kNamed = 20;
    std::string list;
    for (std::size_t i = 0; i < keys.size() && i < kNamed; ++i) list += (list.empty() ? "\"" : ", \"") + keys[i] + "\"";
    if (keys.size() > kNamed) list += " and " + std::to_string(keys.size() - kNamed) + " more";
    return list;
}

}  // namespace

std::string SqliteKeyValueStore::CheckIntegrity(bool* unchecked) const {
    if (unchecked != nullptr) *unchecked = false;
    // The full check, not quick_check: only it compares the key index with the rows, and a
    // damaged index sends the game's writes to the wrong row.
    Statement statement(db_, "PRAGMA integrity_check(1)");
    const int rc = statement.handle != nullptr ? sqlite3_step(statement.handle) : sqlite3_errcode(db_);
    if (rc != SQLITE_ROW) {
        const int primary = sqlite3_errcode(db_) & 0xff;
        if (unchecked != nullptr && primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB) *unchecked = true;
        return sqlite3_errmsg(db_);
    }
    std::string verdict = ColumnText(statement.handle, 0);
    if (verdict == "ok") return {};
    // One log line: SQLite's report starts with a banner on a line of its own.
    if (const std::string banner = "*** in database main ***"; verdict.rfind(banner, 0) == 0)
        verdict.erase(0, banner.size());
    for (char& c : verdict) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    while (!verdict.empty() && verdict.front() == ' ') verdict.erase(0, 1);
    return verdict;
}

SqliteKeyValueStore::Salvage SqliteKeyValueStore::ReadWhatRemains() const {
    std::map<std::string, std::string> found;
    const auto keep = [&found](sqlite3_stmt* row) { found.emplace(ColumnText(row, 0), ColumnText(row, 1)); };
    // A damaged page stops a scan; scanning from the other end reaches the rows behind it.
    EachRow(db_, "SELECT key, value FROM kv ORDER BY rowid", keep);
    EachRow(db_, "SELECT key, value FROM kv ORDER BY rowid DESC", keep);

    Salvage salvage;
    std::vector<std::string> keys;
    salvage.keysMayBeMissing = !EachRow(db_, "SELECT key FROM kv INDEXED BY sqlite_autoindex_kv_1 ORDER BY key",
                                        [&keys](sqlite3_stmt* row) { keys.push_back(ColumnText(row, 0)); });
    for (const std::string& key : keys) {
        if (found.count(key) != 0) continue;
        Statement lookup(db_, "SELECT key, value FROM kv WHERE key = ?1");
        if (lookup.handle == nullptr) {
            salvage.lostKeys.push_back(key);
            continue;
        }
        sqlite3_bind_text(lookup.handle, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        // A damaged index can point at another key's row.
        if (sqlite3_step(lookup.handle) == SQLITE_ROW && ColumnText(lookup.handle, 0) == key) {
            found.emplace(key, ColumnText(lookup.handle, 1));
        } else {
            salvage.lostKeys.push_back(key);
        }
    }
    salvage.records.assign(found.begin(), found.end());
    return salvage;
}

bool SqliteKeyValueStore::WriteAll(const std::vector<std::pair<std::string, std::string>>& records) {
    if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Debug::LogError(std::string("The save store could not begin a write of ") + std::to_string(records.size()) +
                        " records: " + sqlite3_errmsg(db_));
        return false;
    }
    for (const auto& [key, value] : records) {
        if (!SetString(key, value)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    // A commit that failed leaves the transaction open; every later write would join it and be lost.
    Debug::LogError(std::string("The save store could not commit ") + std::to_string(records.size()) +
                    " records together: " + sqlite3_errmsg(db_));
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::OpenRepairing(const std::string& path, StoreOpenError& error,
                                                                        int busyTimeoutMs) {
    const std::string fresh = path + ".repair";
    std::error_code ec;
    // A repair stopped between setting the damaged file aside and putting its copy in place
    // (the game was killed): the copy is complete, so it is the store.
    if (!std::filesystem::exists(path, ec) && !std::filesystem::exists(path + "-wal", ec) &&
        std::filesystem::is_regular_file(fresh, ec) && !std::filesystem::exists(fresh + "-wal", ec)) {
        std::filesystem::rename(fresh, path, ec);
        if (!ec) Debug::LogWarning("The save store \"" + path + "\" is the repaired copy left by an earlier start");
    }
    std::unique_ptr<SqliteKeyValueStore> store = Open(path, error, busyTimeoutMs);
    std::string why;
    if (store == nullptr) {
        if (error.fault != StoreFault::Damaged) return nullptr;
        const std::string aside = SetAside(path, why);
        if (aside.empty()) {
            error = {StoreFault::Io, "The store \"" + path + "\" cannot be read and cannot be set aside: " + why};
            return nullptr;
        }
        Debug::LogError("The save store could not be read and was kept as " + aside + "; starting a new one");
        return Open(path, error, busyTimeoutMs);
    }

    bool unchecked = false;
    const std::string damage = store->CheckIntegrity(&unchecked);
    if (damage.empty()) return store;
    if (unchecked) {
        // Only damage SQLite reports as such is a reason to touch the file.
        error = {StoreFault::Io, "Cannot check the store \"" + path + "\": " + damage};
        return nullptr;
    }

    // Every write into a damaged file can make more of it unreachable: copy out what still reads
    // before anything is written, into a file of its own, and only then swap the files.
    const Salvage salvage = store->ReadWhatRemains();
    RemoveWithLogs(fresh);
    {
        std::unique_ptr<SqliteKeyValueStore> copy = Open(fresh, error, busyTimeoutMs);
        if (copy == nullptr || !copy->WriteAll(salvage.records)) {
            copy.reset();
            RemoveWithLogs(fresh);
            error = {StoreFault::Io, "The store \"" + path + "\" is damaged (" + damage +
                                         ") and its records could not be copied into a new store"};
            return nullptr;
        }
    }  // closing the copy folds its log into the file, so the file alone is the whole store
    store.reset();
    const std::string aside = SetAside(path, why);
    if (!aside.empty()) std::filesystem::rename(fresh, path, ec);
    if (aside.empty() || ec) {
        error = {StoreFault::Io, "The store \"" + path + "\" is damaged (" + damage +
                                     ") and could not be replaced by its repaired copy \"" + fresh +
                                     "\": " + (aside.empty() ? why : ec.message())};
        return nullptr;
    }
    std::string line = "The save store \"" + path + "\" is damaged (" + damage + "); its " +
                       std::to_string(salvage.records.size()) +
                       " readable records were copied into a new store and the damaged file is kept as " + aside;
    if (!salvage.lostKeys.empty()) line += "; these records could not be recovered: " + Quoted(salvage.lostKeys);
    if (salvage.keysMayBeMissing) line += "; the list of keys is damaged too, so other records may be missing";
    Debug::LogError(line);
    return Open(path, error, busyTimeoutMs);
}

}  // namespace Engine
