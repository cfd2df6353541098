/*
 * Works out the data directory afresh on each call, so a changed override or environment applies
 * to the next path asked for. ResolveFrom takes its inputs as arguments; Resolve feeds it the live
 * ones, and Ensure and PathOf build on Resolve. PathOf creates nothing, so code about to write a
 * file needs Ensure to have succeeded first.
 */
#include "platform/store/data_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/log/log.h"

namespace Engine {

namespace {

// Built on first use, so it also works when called while other statics are still being set up.
std::string& Override() {
    static std::string dir;
    return dir;
}

std::string UserDatabaseHome() {
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

}  // namespace

void DataDirectory::SetOverride(std::string dir) { Override() = std::move(dir); }

std::string DataDirectory::ResolveFrom(std::string_view overrideDir, const char* xdgDataHome, const char* home) {
    if (!overrideDir.empty()) return std::string(overrideDir);
    // Relative values of XDG_DATA_HOME are invalid by definition and must be ignored.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/brannock";
    // An empty HOME counts as unset.
    std::string base = home != nullptr && home[0] != '\0' ? home : UserDatabaseHome();
    return base + "/.local/share/brannock";
}

std::string DataDirectory::Resolve() { return ResolveFrom(Override(), std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::string DataDirectory::Ensure(std::string* error) {
    std::string dir = Resolve();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Both calls report through `ec`, so the message carries the system's reason from whichever
    // failed, or "not a directory" when neither gave one.
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        std::string message = "Cannot create the data directory \"" + dir + "\": " + (ec ? ec.message() : "not a directory");
        Debug::LogError(message);
        if (error != nullptr) *error = std::move(message);
        return "";
    }
    return dir;
}

std::string DataDirectory::PathOf(std::string_view fileName) { return Resolve() + "/" + std::string(fileName); }

}  // namespace Engine
