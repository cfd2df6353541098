#include <cassert>
#include <memory>

#include "platform/store/held_records.h"
#include "platform/store/store.h"

namespace Engine {

namespace {

IKeyValueStore* g_store = nullptr;

MemoryKeyValueStore& Fallback() {
    static MemoryKeyValueStore store;
    return store;
}

// The writes of the living batch, in the order first made (a later write of a key replaces its
// value in place), seen through the store front before the store's own values.
class PendingWrites final : public IKeyValueStore {
public:
    explicit PendingWrites(IKeyValueStore& target) : target_(target) {}

    [[nodiscard]] bool HasKey(std::string_view key) const override { return Find(key) != nullptr || target_.HasKey(key); }
    [[nodiscard]] std::optional<std::string> GetString(std::string_view key) const override {
        if (const std::string* held = Find(key)) return *held;
        return target_.GetString(key);
    }
    bool SetString(std::string_view key, std::string_view value) override {
        for (auto& [k, v] : values_) {
            if (k == key) {
                v.assign(value);
                return true;
            }
        }
        values_.emplace_back(std::string(key), std::string(value));
        return true;
    }
    bool SetStrings(const std::vector<std::pair<std::string, std::string>>& values) override {
        for (const auto& [k, v] : values) SetString(k, v);
        return true;
    }
    void DeleteKey(std::string_view) override { assert(false && "keys are not deleted inside a store batch"); }
    void DeleteAll() override { assert(false && "keys are not deleted inside a store batch"); }

    // Hands the held values to the store in one commit; nothing is held afterwards either way.
    bool Flush() {
        if (values_.empty()) return true;
        const bool ok = target_.SetStrings(values_);
        values_.clear();
        return ok;
    }
    [[nodiscard]] IKeyValueStore& Target() const { return target_; }

private:
    [[nodiscard]] const std::string* Find(std::string_view key) const {
        for (const auto& [k, v] : values_) {
            if (k == key) return &v;
        }
        return nullptr;
    }

    IKeyValueStore& target_;
    std::vector<std::pair<std::string, std::string>> values_;
};

PendingWrites* g_batch = nullptr;

}  // namespace

IKeyValueStore& PlayerPrefs::Store() {
    if (g_batch != nullptr) return *g_batch;
    return g_store != nullptr ? *g_store : Fallback();
}

void PlayerPrefs::SetStore(IKeyValueStore* store) {
    assert(g_batch == nullptr && "the store is not swapped while a batch holds writes for it");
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

ScopedStoreBatch::ScopedStoreBatch() {
    if (g_batch != nullptr) return;
    g_batch = new PendingWrites(g_store != nullptr ? *g_store : Fallback());
    outermost_ = true;
}

ScopedStoreBatch::~ScopedStoreBatch() { (void)Commit(); }

bool ScopedStoreBatch::Commit() {
    if (!outermost_ || committed_) return true;
    committed_ = true;
    // The batch ends here: writes after the commit go straight to the store again.
    const std::unique_ptr<PendingWrites> batch(g_batch);
    g_batch = nullptr;
    return batch->Flush();
}

}  // namespace Engine
