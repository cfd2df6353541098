/*
 * Keeps text values under text keys in one SQLite table and turns SQLite's result codes into a
 * small set of faults callers can act on. Open makes the connection, takes the file lock, creates
 * the table and prepares five statements, which live as long as the store. Each key operation then
 * binds its text to one of those statements, runs it through Step and lets ResetOnExit return it
 * to its idle state. Because calls share these statements and the connection, a result must be
 * copied out before the method that read it returns.
 */
#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include "platform/log/log.h"
#include "platform/store/data_directory.h"
#include "platform/store/store.h"

namespace Engine {

namespace {

// sqlite reads a null pointer as SQL NULL, so empty views must still point somewhere.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC means SQLite keeps the pointer instead of copying the bytes, so the caller's
    // text must stay alive until ResetOnExit clears the binding. The explicit size lets a view
    // without a terminator be bound.
    sqlite3_bind_text(statement, index, text.data() != nullptr ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

// Leaves a statement ready for its next use and drops references to the caller's buffers.
struct ResetOnExit {
    sqlite3_stmt* statement;
    // Resetting also ends the read of a SELECT that stopped on its row. The reset's result is
    // ignored because it only repeats a failure Step has already logged.
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

StoreFault FaultOf(sqlite3* db, int rc) {
    // The low byte is the primary code and the higher bits add detail: SQLITE_IOERR_READ is 266,
    // and 266 & 0xff gives 10, SQLITE_IOERR.
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return StoreFault::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreFault::Locked;
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_READONLY:
            return StoreFault::NoAccess;
        // SQLite reports one code for many causes here, so the system's errno decides: EACCES
        // becomes NoAccess, while ENOENT, a missing folder, becomes Io.
        case SQLITE_CANTOPEN: {
            const int code = db != nullptr ? sqlite3_system_errno(db) : 0;
            return code == EACCES || code == EPERM || code == EROFS ? StoreFault::NoAccess : StoreFault::Io;
        }
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_NOLFS:
        case SQLITE_PROTOCOL:
            return StoreFault::Io;
        default:
            return StoreFault::Other;
    }
}

const char* FaultText(StoreFault fault) {
    switch (fault) {
        case StoreFault::Damaged:
            return "not a readable database";
        case StoreFault::Locked:
            return "in use by another program, probably another copy of the game";
        case StoreFault::NoAccess:
            return "no permission to read and write it";
        case StoreFault::Io:
            return "input/output error";
        case StoreFault::None:
        case StoreFault::Other:
            break;
    }
    return "error";
}

// Must run while the connection is still open and before another call on it, since the message and
// errno are read from it. A busy database during setup gives "(setup, in use by another program,
// probably another copy of the game): database is locked".
bool Fail(sqlite3* db, int rc, const std::string& path, std::string_view what, StoreOpenError& error) {
    error.fault = FaultOf(db, rc);
    // After a failed open the handle is null only when SQLite could not allocate it.
    std::string detail = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    if (db != nullptr && (rc & 0xff) == SQLITE_CANTOPEN && sqlite3_system_errno(db) != 0) {
        detail += std::string(": ") + std::strerror(sqlite3_system_errno(db));
    }
    error.message = "Cannot open the store \"" + path + "\" (" + std::string(what) + ", " + FaultText(error.fault) +
                    "): " + detail;
    return false;
}

}  // namespace

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::string& path, std::string* error) {
    StoreOpenError detail;
    std::unique_ptr<SqliteKeyValueStore> store = Open(path, detail);
    if (store == nullptr) {
        // Logging comes first because the next line moves the message away.
        Debug::LogError(detail.message);
        if (error != nullptr) *error = std::move(detail.message);
    }
    return store;
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::string& path, StoreOpenError& error,
                                                               int busyTimeoutMs) {
    error = StoreOpenError{};
    // The store owns the connection from the start, so each early return below closes it and
    // finalizes whatever was prepared. SQLite usually hands back a handle even when opening fails,
    // and that one needs closing too.
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore());
    const int opened = sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        Fail(store->db_, opened, path, "open", error);
        return nullptr;
    }
    sqlite3_extended_result_codes(store->db_, 1);
    // A file we may read but not write opens read-only without a word; every save would fail later.
    if (sqlite3_db_readonly(store->db_, "main") == 1) {
        error.fault = StoreFault::NoAccess;
        error.message = "Cannot open the store \"" + path + "\" (open, " + FaultText(error.fault) + "): the file is read-only";
        return nullptr;
    }
    // Set before the setup statements because they are the first to wait for another connection's
    // lock.
    sqlite3_busy_timeout(store->db_, busyTimeoutMs);
    // Write-ahead logging keeps every commit atomic without a full sync per write; a power cut
    // can lose the last commits but never leaves a half-written value. The exclusive lock, taken
    // at once by the empty write transaction and held until the store is closed, keeps a second
    // copy of the game out instead of letting two copies overwrite each other's progress.
    const char* setup =
        "PRAGMA locking_mode=EXCLUSIVE;"
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
        "BEGIN EXCLUSIVE; COMMIT;";
    // sqlite3_exec stops at the first statement that fails, so a lock held elsewhere ends the open
    // here.
    if (const int rc = sqlite3_exec(store->db_, setup, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        Fail(store->db_, rc, path, "setup", error);
        return nullptr;
    }
    // Preparing has to follow the setup, as SQLite resolves the table kv while compiling each
    // statement.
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
    for (const auto& st : statements) {
        const int rc = sqlite3_prepare_v3(store->db_, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.target, nullptr);
        if (rc != SQLITE_OK) {
            Fail(store->db_, rc, path, "prepare", error);
            return nullptr;
        }
    }
    return store;
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::OpenInDataDirectory(std::string* error) {
    // SQLite creates a missing file but not a missing folder, so the directory has to exist before
    // the open.
    if (DataDirectory::Ensure(error).empty()) return nullptr;
    return Open(DataDirectory::PathOf("store.db"), error);
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones, which would leave the file locked. Members still null after a partial open are
    // harmless to both calls.
    for (sqlite3_stmt* s : {has_, get_, set_, delete_, deleteAll_}) sqlite3_finalize(s);
    sqlite3_close(db_);
}

// True means only that the statement ran without error, with or without a row, so readers must
// check for a row themselves. The key is used just for the log line.
bool SqliteKeyValueStore::Step(sqlite3_stmt* statement, std::string_view what, std::string_view key) const {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    Debug::LogError("Store " + std::string(what) + " of \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(db_));
    return false;
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
    ResetOnExit reset{has_};
    BindText(has_, 1, key);
    // The column count is 1 while the statement stands on a row and 0 once it is done, so an
    // absent key gives false. A failed lookup gives false as well, after being logged.
    return Step(has_, "lookup", key) && sqlite3_data_count(has_) > 0;
}

std::optional<std::string> SqliteKeyValueStore::GetString(std::string_view key) const {
    ResetOnExit reset{get_};
    BindText(get_, 1, key);
    if (!Step(get_, "read", key) || sqlite3_data_count(get_) == 0) return std::nullopt;
    // The text is fetched before its size so that the byte count refers to the UTF-8 form. The
    // returned string copies it before ResetOnExit makes the pointer invalid.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
    const int size = sqlite3_column_bytes(get_, 0);
    return std::string(text != nullptr ? text : "", static_cast<std::size_t>(size));
}

// Commits by itself unless a transaction is already open; inside WriteAll it joins that one, and a
// false result makes WriteAll roll back.
bool SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
    ResetOnExit reset{set_};
    BindText(set_, 1, key);
    BindText(set_, 2, value);
    return Step(set_, "write", key);
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    ResetOnExit reset{delete_};
    BindText(delete_, 1, key);
    // Deleting an absent key still finishes normally, and a real failure shows only in the log.
    Step(delete_, "delete", key);
}

void SqliteKeyValueStore::DeleteAll() {
    ResetOnExit reset{deleteAll_};
    Step(deleteAll_, "delete", "(all keys)");
}

}  // namespace Engine
