#pragma once
// Research slots: the "busy / open" count beside the collection and the purchase of one more
// slot for coins (at most three).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine::UI {
class Popup;
class PopupOpener;
class Text;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock {

class IResearchQueue;

class UICardUpgradeSlotPopupModel final : public Engine::Component {
public:
    class Data {
    public:
        std::vector<std::int32_t> Prices;  // index k: the slot bought while k + 1 are open
    };
    Data data;
};

class UICardUpgradeSlotPopupView final : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> text;
    Engine::Ref<Engine::UI::Popup> Popup;

    // "{current} / {max}".
    void UpdateInfo(int current, int max);
};

class UICardUpgradeSlotPopupPresenter final : public Engine::Component {
public:
    static constexpr float kRefreshSeconds = 1.0f;
    Engine::Ref<UICardUpgradeSlotPopupModel> Model;
    Engine::Ref<UICardUpgradeSlotPopupView> View;
    Engine::Ref<Engine::UI::PopupOpener> openPopupForAddUpgradeSlot;

    void UpdateInfo();
    // The buy-slot button: the notice at three slots, else the purchase confirmation with the price.
    void OpenPopup();
    // The confirmation's yes: takes the coins and opens one more slot, or says the coins are short.
    void ClickYes(std::int32_t price);

protected:
    void Start() override;

private:
    Engine::Routine Refresh();
    IResearchQueue* queue_ = nullptr;
};

class UINotifyUpgradeSlotAddView final : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> RequireCoin;
};

class UINotifyUpgradeSlotAddPresenter final : public Engine::Component {
public:
    Engine::Ref<UINotifyUpgradeSlotAddView> View;
    std::int32_t price = 0;

    void UpdateView();
    void ClickYes();
};

// A price as "0,0" writes it: at least two digits, thousands grouped (2,000; 05).
[[nodiscard]] std::string SlotPriceText(std::int32_t price);

}  // namespace VeldmarkStudio::Brannock
