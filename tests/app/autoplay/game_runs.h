#pragma once
// Running the game from a test, each run a process of its own, and reading what it left: its
// report and the records of its save store.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace GameRuns {

using Json = nlohmann::ordered_json;

inline std::string TempDir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("brannock-" + tag + "-XXXXXX")).string();
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    return pattern;
}

// Runs the game; its exit code. Output goes to `log` in the run's folder.
inline int RunGame(const std::string& dir, const std::string& args) {
    const std::string command = std::string("\"") + BRANNOCK_EXE + "\" --mute " + args + " >\"" + dir + "/log\" 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The report without its timing, the part that must repeat.
inline Json Repeatable(const std::string& path) {
    Json report = Json::parse(ReadFile(path), nullptr, false);
    EXPECT_FALSE(report.is_discarded()) << path;
    if (report.is_object()) report.erase("timing");
    return report;
}

inline std::string StoreValue(const std::string& db, const std::string& key) {
    sqlite3* handle = nullptr;
    std::string value;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(handle);
    return value;
}

// Writes one record into a store the game made (it is not running).
inline bool SetStoreValue(const std::string& db, const std::string& key, const std::string& value) {
    sqlite3* handle = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle, "INSERT OR REPLACE INTO kv(key, value) VALUES (?1, ?2)", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
            ok = sqlite3_step(st) == SQLITE_DONE;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(handle);
    return ok;
}

inline Json StoreRecord(const std::string& db, const std::string& key) { return Json::parse(StoreValue(db, key), nullptr, false); }

inline std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

}  // namespace GameRuns
