#pragma once
// A store that stands in for a game killed mid-way through its saves.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/store.h"

namespace Brannock::Testing {

// Commits into the game's store until its budget is spent, then refuses every write, as a killed
// process would make no more of them.
class CutStore final : public Engine::IKeyValueStore {
public:
    CutStore(Engine::IKeyValueStore& inner, int commits) : inner_(inner), left_(commits) {}
    [[nodiscard]] bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    [[nodiscard]] std::optional<std::string> GetString(std::string_view key) const override { return inner_.GetString(key); }
    bool SetString(std::string_view key, std::string_view value) override { return Spend() && inner_.SetString(key, value); }
    bool SetStrings(const std::vector<std::pair<std::string, std::string>>& values) override {
        return Spend() && inner_.SetStrings(values);
    }
    void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
    void DeleteAll() override { inner_.DeleteAll(); }
    [[nodiscard]] int Landed() const { return landed_; }
    [[nodiscard]] bool Cut() const { return refused_ > 0; }

private:
    bool Spend() {
        if (left_ <= 0) {
            ++refused_;
            return false;
        }
        --left_;
        ++landed_;
        return true;
    }
    Engine::IKeyValueStore& inner_;
    int left_;
    int landed_ = 0;
    int refused_ = 0;
};

}  // namespace Brannock::Testing
