#include <sqlite3.h>

#include "platform/log/log.h"
#include "platform/store/data_directory.h"
#include "platform/store/store.h"

namespace Engine {

namespace {

// sqlite reads a null pointer as SQL NULL, so empty views must still point somewhere.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data() != nullptr ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

// Leaves a statement ready for its next use and drops references to the caller's buffers.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

bool Fail(sqlite3* db, const std::string& path, std::string_view what, std::string* error) {
    std::string message = "Cannot open the store \"" + path + "\" (" + std::string(what) + "): " +
                          (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
    Debug::LogError(message);
    if (error != nullptr) *error = std::move(message);
    return false;
}

}  // namespace

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::string& path, std::string* error) {
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore());
    const int opened = sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        Fail(store->db_, path, "open", error);
        return nullptr;
    }
    sqlite3_busy_timeout(store->db_, 2000);
    // Write-ahead logging keeps every commit atomic without a full sync per write; a power cut
    // can lose the last commits but never leaves a half-written value.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);";
    if (sqlite3_exec(store->db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(store->db_, path, "setup", error);
        return nullptr;
    }
    const struct {
        sqlite3_stmt** target;
        const char* sql;
    } statements[] = {
        {&store->has_, "SELECT 1 FROM kv WHERE key = ?1"},
        {&store->get_, "SELECT value FROM kv WHERE key = ?1"},
        {&store->set_, "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&store->delete_, "DELETE FROM kv WHERE key = ?1"},
        {&store->deleteAll_, "DELETE FROM kv"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(store->db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr) != SQLITE_OK) {
            Fail(store->db_, path, "prepare", error);
            return nullptr;
        }
    }
    return store;
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::OpenInDataDirectory(std::string* error) {
    if (DataDirectory::Ensure(error).empty()) return nullptr;
    return Open(DataDirectory::PathOf("store.db"), error);
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    for (sqlite3_stmt* s : {has_, get_, set_, delete_, deleteAll_}) sqlite3_finalize(s);
    sqlite3_close(db_);
}

bool SqliteKeyValueStore::Step(sqlite3_stmt* statement, std::string_view what, std::string_view key) const {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    Debug::LogError("Store " + std::string(what) + " of \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(db_));
    return false;
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
    ResetOnExit reset{has_};
    BindText(has_, 1, key);
    return Step(has_, "lookup", key) && sqlite3_data_count(has_) > 0;
}

std::optional<std::string> SqliteKeyValueStore::GetString(std::string_view key) const {
    ResetOnExit reset{get_};
    BindText(get_, 1, key);
    if (!Step(get_, "read", key) || sqlite3_data_count(get_) == 0) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
    const int size = sqlite3_column_bytes(get_, 0);
    return std::string(text != nullptr ? text : "", static_cast<std::size_t>(size));
}

bool SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
    ResetOnExit reset{set_};
    BindText(set_, 1, key);
    BindText(set_, 2, value);
    return Step(set_, "write", key);
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    ResetOnExit reset{delete_};
    BindText(delete_, 1, key);
    Step(delete_, "delete", key);
}

void SqliteKeyValueStore::DeleteAll() {
    ResetOnExit reset{deleteAll_};
    Step(deleteAll_, "delete", "(all keys)");
}

}  // namespace Engine
