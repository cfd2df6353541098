#pragma once
// The saved records of the two currencies, and the model that keeps one of them under its key.
// Coins and gems share every rule; only their key, field name and log text differ.
#include <cstdint>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/store/record_json.h"

namespace VeldmarkStudio::Brannock {

// {"Coin":n,"PurchasedItem":[0,0,0,0,0,0,0]}
struct CoinData {
    static constexpr const char* kKey = "Coin";
    std::int32_t Coin = 0;
    std::vector<std::int32_t> PurchasedItem = std::vector<std::int32_t>(7, 0);  // kept, read by no rule

    [[nodiscard]] std::int32_t& Balance() { return Coin; }
    [[nodiscard]] std::int32_t Balance() const { return Coin; }
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("Coin", self.Coin);
        v("PurchasedItem", self.PurchasedItem);
    }
};

// {"Gem":n,"PurchasedItem":[0,0,0,0,0,0,0]}
struct GemData {
    static constexpr const char* kKey = "Gem";
    std::int32_t Gem = 0;
    std::vector<std::int32_t> PurchasedItem = std::vector<std::int32_t>(7, 0);

    [[nodiscard]] std::int32_t& Balance() { return Gem; }
    [[nodiscard]] std::int32_t Balance() const { return Gem; }
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("Gem", self.Gem);
        v("PurchasedItem", self.PurchasedItem);
    }
};

// Keeps one currency record in the store. An unreadable stored text is set aside (or held when
// it cannot be) by the record reader, and the model plays on with the default.
template <class Record>
class CurrencyModel : public Engine::Component {
public:
    using Data = Record;
    Data data;

    void Initialize() { Load(); }
    // Reads the stored record; with none yet, writes the one in memory first.
    void Load() { (void)Engine::LoadOrSeedRecord(Data::kKey, data); }
    void Save() const { (void)Engine::SaveRecord(Data::kKey, data); }
    // A fresh default record, saved.
    void Reset() {
        data = Data{};
        Save();
    }
};

class CoinModel final : public CurrencyModel<CoinData> {};
class GemModel final : public CurrencyModel<GemData> {};

}  // namespace VeldmarkStudio::Brannock
