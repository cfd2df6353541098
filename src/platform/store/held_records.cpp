#include "platform/store/held_records.h"

#include <map>
#include <string>

namespace Engine::HeldRecords {

namespace {

// Key -> whether a refused save was logged. Only unreadable records without a backup get here,
// so this stays empty in any normal run.
std::map<std::string, bool, std::less<>>& Marks() {
    static std::map<std::string, bool, std::less<>> marks;
    return marks;
}

}  // namespace

void Hold(std::string_view key) { Marks().try_emplace(std::string(key), false); }

bool IsHeld(std::string_view key) { return Marks().find(key) != Marks().end(); }

void Release(std::string_view key) {
    if (const auto it = Marks().find(key); it != Marks().end()) Marks().erase(it);
}

bool FirstRefusal(std::string_view key) {
    const auto it = Marks().find(key);
    if (it == Marks().end() || it->second) return false;
    it->second = true;
    return true;
}

void ReleaseAll() { Marks().clear(); }

}  // namespace Engine::HeldRecords
