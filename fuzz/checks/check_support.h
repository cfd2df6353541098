#pragma once
// What the reader checks share: how a bad input is quoted in a fault, and how a record's text is
// looked for after a load.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/store/record_json.h"
#include "platform/store/store.h"

namespace Brannock::Fuzz {

// `text` cut to 120 bytes, with its whole length when cut, for a fault line.
inline std::string Quote(std::string_view text) {
    constexpr std::size_t kMax = 120;
    std::string out(text.substr(0, kMax));
    if (text.size() > kMax) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

// After a load the key either holds a record the game accepted or the player's text is kept
// under the key or its backup.
inline bool TextKept(std::string_view key, std::string_view text) {
    const std::string k(key);
    for (const std::string& candidate : {k, k + ".unreadable"}) {
        if (Engine::PlayerPrefs::HasKey(candidate) && Engine::PlayerPrefs::GetString(candidate) == text) return true;
    }
    return false;
}

// Whether `text` reads as a record of type R.
template <class R>
bool Accepted(std::string_view text) {
    R probe{};
    return Engine::Json::FromText(text, probe).ok;
}

// The whole file, or nothing when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace Brannock::Fuzz
