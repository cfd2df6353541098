#pragma once
// Where the game keeps its files on this machine (the store, the log): the --data-dir override,
// else $XDG_DATA_HOME/brannock, else ~/.local/share/brannock.
#include <string>
#include <string_view>

namespace Engine {

struct DataDirectory {
    // Makes every later Resolve() return `dir` (the command line's --data-dir); "" clears it.
    static void SetOverride(std::string dir);
    // The data directory for the current override and environment.
    [[nodiscard]] static std::string Resolve();
    // The rule itself: the override when non-empty, else xdgDataHome/brannock when that is an
    // absolute path, else home/.local/share/brannock (home from the user database when empty).
    [[nodiscard]] static std::string ResolveFrom(std::string_view overrideDir, const char* xdgDataHome, const char* home);
    // Resolve() with the directory (and its parents) created; "" (with `error` set, and logged) when impossible.
    [[nodiscard]] static std::string Ensure(std::string* error = nullptr);
    // A file inside the resolved directory.
    [[nodiscard]] static std::string PathOf(std::string_view fileName);
};

}  // namespace Engine
