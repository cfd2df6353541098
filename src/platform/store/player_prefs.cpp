#include "platform/store/store.h"

#include "platform/store/held_records.h"

namespace Engine {

namespace {

IKeyValueStore* g_store = nullptr;

MemoryKeyValueStore& Fallback() {
    static MemoryKeyValueStore store;
    return store;
}

}  // namespace

IKeyValueStore& PlayerPrefs::Store() { return g_store != nullptr ? *g_store : Fallback(); }

void PlayerPrefs::SetStore(IKeyValueStore* store) {
    // Marks name keys of the store they were made for; another store has its own texts.
    if (store != g_store) HeldRecords::ReleaseAll();
    g_store = store;
}

bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::optional<std::string> value = Store().GetString(key);
    return value ? std::move(*value) : std::string(defaultValue);
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) { return Store().SetString(key, value); }

void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }

void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }

}  // namespace Engine
