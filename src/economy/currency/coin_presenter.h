#pragma once
// Every other part adds, spends and reads coins through here.
#include <cstdint>

#include "economy/currency/currency_presenter.h"
#include "economy/currency/currency_view.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

struct CoinTraits {
    using Model = CoinModel;
    using View = CoinView;
    static constexpr std::string_view kClampLog = "Coin 0 보다 작은 값 발생";
    static int& StageGained() { return GlobalDataController::StageGainedCoin; }
    static void Show(CoinView& view, std::int32_t value) { view.UpdateCoin(value); }
};

class CoinPresenter final : public CurrencyPresenter<CoinTraits> {
public:
    using UpdateCoinEvent = Engine::Event<std::int32_t>;
    Engine::Event<> SubtractCoinFailEvent;

    // Adds `value` (negative values spend); the balance never goes below 0. Raises UpdateEvent, saves.
    void AddCoin(std::int32_t value) { Add(value); }
    // Spends `value` when the balance covers it (UpdateEvent, saved); else SubtractCoinFailEvent and false.
    [[nodiscard]] bool SubtractCoin(std::int32_t value) { return Subtract(value, SubtractCoinFailEvent); }
    [[nodiscard]] bool IsSubtractCoin(std::int32_t value) const { return Covers(value); }
    [[nodiscard]] std::int32_t GetCoin() const { return Get(); }
};

}  // namespace VeldmarkStudio::Brannock
