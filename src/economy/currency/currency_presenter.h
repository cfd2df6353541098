#pragma once
// The presenter rules coins and gems share: the balance lives in the model, every change raises
// UpdateEvent with the new balance (the view listens) and is saved at once, and a spend the
// balance does not cover is refused with the family's fail event. CoinPresenter and GemPresenter
// give these rules their own names.
#include <cstdint>
#include <string_view>

#include "economy/currency/currency_record.h"
#include "economy/currency/currency_rules.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/game_object.h"
#include "state/stage_parts.h"

namespace VeldmarkStudio::Brannock {

// Traits: Model, View, kClampLog, static int& StageGained(), static void Show(View&, int).
template <class Traits>
class CurrencyPresenter : public Engine::Component {
public:
    using Model_t = typename Traits::Model;
    using View_t = typename Traits::View;

    Model_t* Model = nullptr;  // found (or added) on the same object when not set
    View_t* View = nullptr;    // when set before the first frame, follows UpdateEvent
    Engine::Event<std::int32_t> UpdateEvent;

protected:
    void Awake() override {
        if (Model == nullptr) Model = GetComponent<Model_t>();
        if (Model == nullptr) Model = gameObject()->template AddComponent<Model_t>();
    }

    void Start() override {
        // The view is connected here, so that a scene may set it after adding the presenter.
        if (View != nullptr) UpdateEvent.AddListener(this, &CurrencyPresenter::ShowOnView);
        Model->Load();
        UpdateEvent.Invoke(Balance());
        // A stage's gains are paid and cleared before its scene is left; a leftover (a stage left
        // without its result) is credited here, once. While a stage runs, the same figure is the
        // reward bag's running total, which the result pays: it is not a leftover then.
        int& leftover = Traits::StageGained();
        if (leftover > 0 && StageParts::RewardBag == nullptr) {
            Currency::Add(Balance(), leftover, Traits::kClampLog);
            Model->Save();
            leftover = 0;
        }
        Add(0);
    }

    void Add(std::int32_t value) {
        Currency::Add(Balance(), value, Traits::kClampLog);
        UpdateEvent.Invoke(Balance());
        Model->Save();
    }

    [[nodiscard]] bool Subtract(std::int32_t value, Engine::Event<>& failEvent) {
        if (!Currency::TrySubtract(Balance(), value)) {
            failEvent.Invoke();
            return false;
        }
        UpdateEvent.Invoke(Balance());
        Model->Save();
        return true;
    }

    [[nodiscard]] bool Covers(std::int32_t value) const { return Currency::Covers(Model->data.Balance(), value); }
    [[nodiscard]] std::int32_t Get() const { return Model->data.Balance(); }

private:
    [[nodiscard]] std::int32_t& Balance() { return Model->data.Balance(); }
    void ShowOnView(std::int32_t value) {
        if (View != nullptr) Traits::Show(*View, value);
    }
};

}  // namespace VeldmarkStudio::Brannock
