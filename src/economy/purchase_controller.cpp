/*
 * Registers the consumable items with the store, then turns a confirmed purchase into coins, gems,
 * experience or energy. StoreId gives the identifier used on both sides, so registration and the
 * later match in PurchaseComplete agree. That method finds the item, has Grant pay it out,
 * remembers the transaction and lastly tells the purchase counter. BuySometing and BuyEnergy are
 * separate paths that touch neither the transactions nor the counter. Awake must settle which copy
 * is Instance before Start registers anything.
 */
#include "economy/purchase_controller.h"

#include <algorithm>

#include "economy/energy_model.h"
#include "economy/energy_presenter.h"
#include "economy/item.h"
#include "economy/purchase_counter.h"
#include "economy/ui_shop_energy_popup.h"
#include "economy/lobby_wallet.h"
#include "platform/log/log.h"
#include "platform/purchase/desktop_store.h"
#include "platform/runtime/engine.h"
#include "platform/text/text.h"

namespace VeldmarkStudio::Brannock {

namespace Purchasing = Engine::Purchasing;

PurchaseController* PurchaseController::Instance = nullptr;

namespace {

std::string_view BoolName(bool value) { return value ? "True" : "False"; }

IWallet* WalletOrWarn(std::string_view, int) { return &ActiveWallet(); }

// The refill goes through the energy popup when it is open (it refreshes what it shows), else
// straight to the scene's energy model: a paid refill must never be lost for want of a popup.
bool RefillEnergy() {
    // The popup is used only when its Model is set; otherwise the search goes on to the energy
    // model. With neither, the false result keeps the purchase from being recorded as granted.
    if (auto* popup = Engine::FindObjectOfType<UIShopChargesAllEnergyPopupPresenter>(); popup != nullptr && popup->Model != nullptr) {
        popup->FullRecharge();
        return true;
    }
    if (auto* model = Engine::FindObjectOfType<EnergyModel>(); model != nullptr) {
        model->UpdateEnergy(model->GetCurrentMaxEnergy());
        return true;
    }
    Engine::Debug::LogError("PurchaseController: no energy in this scene; the refill was not granted");
    return false;
}

}  // namespace

PurchaseController::~PurchaseController() {
    // A duplicate destroyed in Awake was never Instance, so this test keeps it from clearing the
    // surviving copy's pointer.
    if (Instance == this) Instance = nullptr;
}

void PurchaseController::Awake() {
    if (Instance != nullptr && Instance != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void PurchaseController::Start() {
    // Keeps a rejected duplicate from registering the products again, should its Start still run.
    if (Instance == this) InitializeStore();
}

void PurchaseController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

const std::string* PurchaseController::StoreId(const Item& item) const {
    const auto& ids = item.PurchaseIds();
    // With platformIndex 0 and two identifiers the first is returned; an empty list gives nullptr
    // because 0 >= 0. The pointer leads into the item's own list, so it must not be kept past a
    // change to that list.
    if (platformIndex < 0 || static_cast<std::size_t>(platformIndex) >= ids.size()) return nullptr;
    return &ids[static_cast<std::size_t>(platformIndex)].Id;
}

void PurchaseController::InitializeStore() {
    Purchasing::IStore* store = Purchasing::CurrentStore();
    if (store == nullptr) store = Purchasing::DesktopStore::Install();
    std::vector<Purchasing::ProductDefinition> products;
    for (const Item* item : Items) {
        // Items that are unset, not consumable or without an identifier are left out of the list
        // handed to the store.
        if (item == nullptr || item->Type() != UIShopSlotModel::Type::Consume) continue;
        const std::string* id = StoreId(*item);
        if (id == nullptr || id->empty()) continue;
        products.push_back({*id, {}, {}});
    }
    store->Initialize(std::move(products), this);
}

Purchasing::ProcessingResult PurchaseController::ProcessPurchase(const Purchasing::Product& product) {
    Engine::Debug::Log("ProcessPurchase: " + product.definition.id);
    return Purchasing::ProcessingResult::Complete;
}

void PurchaseController::OnPurchaseFailed(const Purchasing::Product&, Purchasing::FailureReason) {
    // The shop button that started the purchase reports it through PurchaseFail.
}

void PurchaseController::PurchaseFail(const Purchasing::Product& product, Purchasing::FailureReason reason) {
    Engine::Debug::Log("====> 구매실패 ID = " + product.transactionID + "  이유 = " + std::string(Purchasing::FailureReasonName(reason)));
}

void PurchaseController::PurchaseComplete(const Purchasing::Product& product) {
    Engine::Debug::Log("====> 구매성공 ID = " + product.transactionID);
    Engine::Debug::Log("====> [1] ID = " + product.definition.id);
    Engine::Debug::Log("====> 구매 가능? = " + std::string(BoolName(product.availableToPurchase)));
    const std::string& transaction = product.transactionID;
    // An empty transaction id cannot tell two purchases apart, so it is neither looked up here nor
    // stored below.
    if (!transaction.empty() &&
        std::find(grantedTransactions.begin(), grantedTransactions.end(), transaction) != grantedTransactions.end()) {
        Engine::Debug::LogWarning("PurchaseController: transaction " + transaction + " was granted already");
        return;
    }
    for (const Item* item : Items) {
        if (item == nullptr || item->PurchaseIds().empty()) continue;
        const std::string* id = StoreId(*item);
        if (id == nullptr || *id != product.definition.id) continue;
        Engine::Debug::Log("ID 찾음 Index = [" + Engine::Text::ToString(item->Index()) + "]");
        if (item->Type() != UIShopSlotModel::Type::Consume) continue;
        // The order matters: a failed grant leaves the transaction unrecorded, so a later
        // confirmation can try again, and the counter hears only of purchases Grant accepted. The
        // return below stops a second item with the same identifier from being paid too.
        if (!Grant(*item)) continue;
        if (!transaction.empty()) grantedTransactions.push_back(transaction);
        if (PurchaseCounting::Counter != nullptr) PurchaseCounting::Counter->UpdatePurchase(*item);
        return;
    }
}

// The result decides whether PurchaseComplete records and counts the purchase. The refill passes
// on what RefillEnergy found, and a gain type outside the cases ends in false.
bool PurchaseController::Grant(const Item& item) {
    const std::string value = Engine::Text::ToString(item.Value());
    switch (item.GainType()) {
        case UIShopSlotModel::GainType::Goin: {
            IWallet* wallet = WalletOrWarn("coins", item.Value());
            if (wallet == nullptr) return false;
            wallet->AddCoin(item.Value());
            Engine::Debug::Log("==============> 코인 : " + value + " 획득 ");
            return true;
        }
        case UIShopSlotModel::GainType::Gem: {
            IWallet* wallet = WalletOrWarn("gems", item.Value());
            if (wallet == nullptr) return false;
            wallet->AddGem(item.Value());
            Engine::Debug::Log("==============> 보석 : " + value + " 획득 ");
            return true;
        }
        case UIShopSlotModel::GainType::XP: {
            IWallet* wallet = WalletOrWarn("XP", item.Value());
            if (wallet == nullptr) return false;
            wallet->AddExp(item.Value());
            Engine::Debug::Log("==============> XP : " + value + " 획득 ");
            return true;
        }
        case UIShopSlotModel::GainType::RechargeAllEnergy:
            Engine::Debug::Log("==============> 에너지 채움");
            return RefillEnergy();
    }
    return false;
}

// Handles coins and gems only; an experience or refill item passes through without effect, as does
// empty data.
void PurchaseController::BuySometing(const UIShopSlotModel::Data* data) {
    Engine::Debug::Log("===> PurchaseController.BuySometing");
    if (data == nullptr || data->Item == nullptr) return;
    const Item& item = *data->Item;
    if (item.GainType() == UIShopSlotModel::GainType::Goin) {
        if (IWallet* wallet = WalletOrWarn("coins", item.Value()); wallet != nullptr) wallet->AddCoin(item.Value());
    } else if (item.GainType() == UIShopSlotModel::GainType::Gem) {
        if (IWallet* wallet = WalletOrWarn("gems", item.Value()); wallet != nullptr) wallet->AddGem(item.Value());
    }
}

// The popup data is not used: the amount comes from the MaxEnergy of the presenter's own model,
// which is why a presenter without a Model is refused.
void PurchaseController::BuyEnergy(const UIShopChargesAllEnergyPopupModel::Data*) {
    auto* presenter = Engine::FindObjectOfType<EnergyPresenter>();
    if (presenter == nullptr || presenter->Model == nullptr) {
        Engine::Debug::LogError("PurchaseController: no energy in this scene; the energy was not granted");
        return;
    }
    presenter->UpdateEnergy(presenter->Model->GetData().MaxEnergy);
}

}  // namespace VeldmarkStudio::Brannock
