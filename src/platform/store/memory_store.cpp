/*
 * Keeps keys and texts in a map that lives no longer than the object. Both setters report success
 * and add one to writes_ per call, so a whole SetStrings batch counts as one write; deletions
 * leave the count alone.
 */
#include "platform/store/store.h"

namespace Engine {

bool MemoryKeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<std::string> MemoryKeyValueStore::GetString(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else {
        // Overwriting reuses the stored string instead of building a new key and value.
        it->second.assign(value);
    }
    ++writes_;
    return true;
}

// With a key listed twice the later value wins. An empty list still counts as a write.
bool MemoryKeyValueStore::SetStrings(const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [key, value] : values) values_.insert_or_assign(key, value);
    ++writes_;
    return true;
}

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryKeyValueStore::DeleteAll() { values_.clear(); }

}  // namespace Engine
