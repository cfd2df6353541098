#include "cards/research/research_rules.h"

#include "cards/card_setting.h"
#include "cards/research/research_hooks.h"
#include "cards/ui_card_presenter.h"
#include "economy/currency/coin_presenter.h"
#include "economy/currency/gem_presenter.h"
#include "lobby/popups/global_popup_manager.h"
#include "lobby/popups/notify_popup_controller.h"
#include "platform/runtime/engine.h"
#include "platform/store/store.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

namespace {

using Type = UINotifyPopupModel::Type;
using G = GlobalDataController;

void Notice(Type type) {
    if (NotifyPopupController* scene = NotifyPopupController::Instance) {
        scene->OpenResult(type);
    } else if (GlobalPopupManager* global = GlobalPopupManager::Instance) {
        global->OpenNotifyPopup(type);
    }
}

ResearchOutcome Refuse(ResearchOutcome outcome, Type type) {
    Notice(type);
    return outcome;
}

int OpenSlots() { return G::Instance != nullptr ? G::Instance->UseUpgradeAbleSlotCount() : 1; }

ResearchOutcome Start(CardSetting& card, CardSetting::CallToUpgrade payer) {
    card.SetWhoCallToUpgrade(payer);
    if (UICardPresenter* cards = Engine::FindObjectOfType<UICardPresenter>()) cards->CardUpgradeStart(&card);
    return ResearchOutcome::Started;
}

}  // namespace

bool ResearchRules::SlotsFull() { return ResearchHooks::BusySlots() >= static_cast<std::size_t>(OpenSlots()); }

ResearchOutcome ResearchRules::ByCoin(CardSetting* card) {
    if (card == nullptr) return ResearchOutcome::NoCard;
    if (SlotsFull()) return Refuse(ResearchOutcome::SlotIsFull, Type::SlotIsFull);
    // A running research holds its slot already; a second one on the same card would lose the
    // first timer and the coins paid for it.
    if (card->IsUpgrading()) return Refuse(ResearchOutcome::SlotIsFull, Type::SlotIsFull);
    CoinPresenter* coins = Engine::FindObjectOfType<CoinPresenter>();
    if (coins == nullptr) return ResearchOutcome::NoWallet;
    const std::int32_t price = CardSetting::RequireCoin(*card);
    // The payment and the research's start land in one commit: a kill between them would keep
    // the price and start nothing.
    Engine::ScopedStoreBatch paidAndStarted;
    if (coins->GetCoin() < price || !coins->SubtractCoin(price)) return Refuse(ResearchOutcome::NotEnoughCoin, Type::NotEnoughCoin);
    return Start(*card, CardSetting::CallToUpgrade::Coin);
}

ResearchOutcome ResearchRules::ByGem(CardSetting* card) {
    if (card == nullptr) return ResearchOutcome::NoCard;
    GemPresenter* gems = Engine::FindObjectOfType<GemPresenter>();
    if (gems == nullptr) return ResearchOutcome::NoWallet;
    const std::int32_t price = CardSetting::RequireGem(*card);
    // The payment and the research's start land in one commit: a kill between them would keep
    // the price and start nothing.
    Engine::ScopedStoreBatch paidAndStarted;
    if (gems->GetGem() < price || !gems->SubtractGem(price)) return Refuse(ResearchOutcome::NotEnoughGem, Type::NotEnoughGem);
    return Start(*card, CardSetting::CallToUpgrade::Gem);
}

ResearchOutcome ResearchRules::ByGamble(CardSetting* card) {
    if (card == nullptr) return ResearchOutcome::NoCard;
    GemPresenter* gems = Engine::FindObjectOfType<GemPresenter>();
    if (gems == nullptr) return ResearchOutcome::NoWallet;
    // The payment and the research's start land in one commit: a kill between them would keep
    // the price and start nothing.
    Engine::ScopedStoreBatch paidAndStarted;
    if (gems->GetGem() < G::GambleGem || !gems->SubtractGem(G::GambleGem)) {
        return Refuse(ResearchOutcome::NotEnoughGem, Type::NotEnoughGem);
    }
    return Start(*card, CardSetting::CallToUpgrade::Gamble);
}

ResearchOutcome ResearchRules::BuySlot(std::int32_t price) {
    if (G::Instance == nullptr) return ResearchOutcome::NoWallet;
    if (!G::CanSlot()) return Refuse(ResearchOutcome::SlotIsMax, Type::SlotIsMax);
    CoinPresenter* coins = Engine::FindObjectOfType<CoinPresenter>();
    if (coins == nullptr) return ResearchOutcome::NoWallet;
    // The coins and the slot in one commit: a game killed between two saves would keep the
    // payment and lose the slot.
    Engine::ScopedStoreBatch paidAndOpened;
    if (price < 0 || coins->GetCoin() < price || !coins->SubtractCoin(price)) {
        return Refuse(ResearchOutcome::NotEnoughCoin, Type::NotEnoughCoin);
    }
    if (G::Instance->UseUpgradeAbleSlotCount() < G::MaxUpgradeSlotCount) {
        G::Instance->SetUseUpgradeAbleSlotCount(G::Instance->UseUpgradeAbleSlotCount() + 1);
    }
    return ResearchOutcome::Started;
}

std::int32_t ResearchRules::NextSlotPrice(const std::int32_t* prices, int count) {
    const int index = OpenSlots() - 1;
    if (OpenSlots() >= G::MaxUpgradeSlotCount || prices == nullptr || index < 0 || index >= count) return -1;
    return prices[index];
}

}  // namespace VeldmarkStudio::Brannock
