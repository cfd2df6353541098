#pragma once
// Every other part adds, spends and reads gems through here.
#include <cstdint>

#include "economy/currency/currency_presenter.h"
#include "economy/currency/currency_view.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

struct GemTraits {
    using Model = GemModel;
    using View = GemView;
    static constexpr std::string_view kClampLog = "Gem 0 보다 작은 값 발생";
    static int& StageGained() { return GlobalDataController::StageGainedGem; }
    static void Show(GemView& view, std::int32_t value) { view.UpdateGem(value); }
};

class GemPresenter final : public CurrencyPresenter<GemTraits> {
public:
    using UpdateCoinEvent = Engine::Event<std::int32_t>;  // the gem family keeps the coin family's name
    Engine::Event<> SubtractGemFailEvent;

    // Adds `value` (negative values spend); the balance never goes below 0. Raises UpdateEvent, saves.
    void AddGem(std::int32_t value) { Add(value); }
    // Spends `value` when the balance covers it (UpdateEvent, saved); else SubtractGemFailEvent and false.
    [[nodiscard]] bool SubtractGem(std::int32_t value) { return Subtract(value, SubtractGemFailEvent); }
    [[nodiscard]] bool IsSubtractGem(std::int32_t value) const { return Covers(value); }
    [[nodiscard]] std::int32_t GetGem() const { return Get(); }
};

}  // namespace VeldmarkStudio::Brannock
