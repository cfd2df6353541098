/*
 * Runs the energy shop popup, which sells a higher energy maximum and full refills. The state
 * lives in EnergyModel: the presenter finds and loads it when enabled, and UpdateInfo turns it
 * into texts and a choice of panel, again after each upgrade or refill made here. Gem purchases
 * check the balance first, then change wallet and energy inside one store batch. Results of the
 * paid refill go on to PurchaseController. The builder at the end makes the object tree and
 * connects the buttons to the presenter.
 */
#include "economy/ui_shop_energy_popup.h"

#include "economy/energy_model.h"
#include "economy/purchase_controller.h"
#include "economy/shop_format.h"
#include "economy/shop_look.h"
#include "economy/shop_wiring.h"
#include "economy/ui_fill.h"
#include "economy/lobby_wallet.h"
#include "platform/log/log.h"
#include "platform/purchase/purchase_button.h"
#include "platform/runtime/engine.h"
#include "platform/store/store.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

using UIFill::SetText;
using UIFill::ClosePopupOf;

// ---------------------------------------------------------------- view

UIShopChargesAllEnergyPopupView::UIShopChargesAllEnergyPopupView(const UIShopChargesAllEnergyPopupView& other)
    : Component(other), Description(other.Description), Price(other.Price), GemPrice(other.GemPrice),
      RechargeGemPrice(other.RechargeGemPrice), GemPriceButton(other.GemPriceButton), Panels(other.Panels) {}

// Turns every panel off before turning one on, so at most one of them shows. An index outside the
// list, such as -1 or 2 with two panels, leaves them all hidden.
void UIShopChargesAllEnergyPopupView::ShowPanel(int index) {
    for (const auto& panel : Panels) {
        if (Engine::GameObject* p = panel.get(); p != nullptr) p->SetActive(false);
    }
    if (index < 0 || static_cast<std::size_t>(index) >= Panels.size()) return;
    if (Engine::GameObject* p = Panels[static_cast<std::size_t>(index)].get(); p != nullptr) p->SetActive(true);
}

void UIShopChargesAllEnergyPopupView::Close() { ClosePopupOf(*this); }

// ---------------------------------------------------------------- presenter

UIShopChargesAllEnergyPopupPresenter::UIShopChargesAllEnergyPopupPresenter(const UIShopChargesAllEnergyPopupPresenter& other)
    : Component(other), View(other.View), Model(other.Model) {}

// The model is looked up once and then kept, but loaded again on each enable, before UpdateInfo
// reads it, so the labels follow the saved record.
void UIShopChargesAllEnergyPopupPresenter::OnEnable() {
    if (Model == nullptr) Model = Engine::FindObjectOfType<EnergyModel>();
    if (Model == nullptr) return;
    Model->Load();
    UpdateInfo();
}

void UIShopChargesAllEnergyPopupPresenter::UpdateInfo() {
    UIShopChargesAllEnergyPopupView* view = View.get();
    if (Model == nullptr || view == nullptr) return;
    const EnergyModel::Data& data = Model->GetData();
    currentMaxEnergy = Model->GetCurrentMaxEnergy();
    // The maximum after the next upgrade, hence the + 1. With a base of 30, a step of 5 and 2
    // upgrades bought it is 30 + 5 * 3 = 45.
    upgradeMaxEnergy = data.MaxEnergy + data.EnergyValue * (data.CurrentPurchasedCount + 1);
    SetText(view->Price, ShopFormat::Dollars(data.Price));
    SetText(view->RechargeGemPrice, ShopFormat::Amount(GlobalDataController::RechargeEnergyGem));
    const auto upgrades = static_cast<int>(data.MaxEnergyPrice.size());
    // Either sign means sold out: the flag, or a count that has reached the end of the price list.
    // An empty list counts as sold out too, since 0 >= 0. Past this branch the count is below the
    // list's size, which the index further down relies on.
    if (data.IsMax || data.CurrentPurchasedCount >= upgrades) {
        desciption = "MAX";
        if (Engine::GameObject* button = view->GemPriceButton.get(); button != nullptr) button->SetActive(false);
        SetText(view->Description, desciption);
        SetText(view->GemPrice, "MAX");
        view->ShowPanel(1);
        return;
    }
    // The number of upgrades bought is also the index of the next price: after 2 purchases,
    // element 2 holds the price of the third.
    currentGemPrice = data.MaxEnergyPrice[static_cast<std::size_t>(data.CurrentPurchasedCount)];
    desciption = Engine::Text::ToString(currentMaxEnergy) + " -> " + Engine::Text::ToString(upgradeMaxEnergy);
    SetText(view->Description, desciption);
    SetText(view->GemPrice, ShopFormat::Amount(currentGemPrice));
    // Undoes the hiding in the sold-out branch, in case the record has gone back below the maximum
    // since.
    if (Engine::GameObject* button = view->GemPriceButton.get(); button != nullptr) button->SetActive(true);
    view->ShowPanel(0);
}

// Sells one step of the maximum. It makes the same sold-out test as UpdateInfo before it uses the
// count as an index, and returns without a notice if nothing is left to buy.
void UIShopChargesAllEnergyPopupPresenter::Buy() {
    if (Model == nullptr) return;
    EnergyModel::Data& data = Model->GetData();
    const auto upgrades = static_cast<int>(data.MaxEnergyPrice.size());
    if (data.IsMax || data.CurrentPurchasedCount >= upgrades) return;
    IWallet* wallet = &ActiveWallet();
    // Read from the record again and not from currentGemPrice, so the charge follows the model and
    // not what was last displayed.
    const int price = data.MaxEnergyPrice[static_cast<std::size_t>(data.CurrentPurchasedCount)];
    if (wallet->GetGem() < price) {
        ActiveNotices().NotEnoughGem();
        return;
    }
    {
        // The gems and the upgrade in one commit: a game killed between two saves would keep the
        // payment and lose what it bought.
        Engine::ScopedStoreBatch paidAndBought;
        wallet->AddGem(-price);
        ++data.CurrentPurchasedCount;
        // With three prices, the purchase that raises the count from 2 to 3 sets the flag, and
        // UpdateInfo then switches to the other panel.
        if (data.CurrentPurchasedCount >= upgrades) {
            data.CurrentPurchasedCount = upgrades;
            data.IsMax = true;
        }
        // Has to stay inside this block: the batch ends at the closing brace, and a later save
        // would fall outside the commit that takes the gems.
        Model->Save();
    }
    // Moves the labels on to the next step and its price, or to the sold-out panel.
    UpdateInfo();
}

// Sells a full refill for gems. The balance is tested before the energy, so a player short of gems
// hears about that even with full energy. Both tests come before the payment, so a refused tap
// costs nothing.
void UIShopChargesAllEnergyPopupPresenter::Recharge() {
    if (Model == nullptr) return;
    IWallet* wallet = &ActiveWallet();
    const int price = GlobalDataController::RechargeEnergyGem;
    if (wallet->GetGem() < price) {
        ActiveNotices().NotEnoughGem();
        return;
    }
    if (Model->GetData().CurrentEnergy == Model->GetCurrentMaxEnergy()) {
        ActiveNotices().EnergyIsFull();
        return;
    }
    // Paid and refilled in one commit, as the upgrade is.
    Engine::ScopedStoreBatch paidAndRefilled;
    // The batch lasts until the function returns and so takes in the refill made by FullRecharge.
    wallet->AddGem(-price);
    FullRecharge();
}

// Charges nothing itself; Recharge has taken the gems before it calls this. The target is the
// current maximum, bought upgrades included, and the labels are written again afterwards.
void UIShopChargesAllEnergyPopupPresenter::FullRecharge() {
    if (Model == nullptr) return;
    Model->UpdateEnergy(Model->GetCurrentMaxEnergy());
    UpdateInfo();
}

// Passes the store's answer on. The popup grants nothing here itself; what a product gives is left
// to the controller.
void UIShopChargesAllEnergyPopupPresenter::OnPurchaseReceive(const Engine::Purchasing::Product& product) {
    if (PurchaseController::Instance != nullptr) PurchaseController::Instance->PurchaseComplete(product);
}

void UIShopChargesAllEnergyPopupPresenter::OnPurchaseFailedReceive(const Engine::Purchasing::Product& product,
                                                                   Engine::Purchasing::FailureReason reason) {
    if (PurchaseController::Instance != nullptr) PurchaseController::Instance->PurchaseFail(product, reason);
}

void UIShopChargesAllEnergyPopupPresenter::Close() { ClosePopupOf(*this); }

// ---------------------------------------------------------------- builder

Engine::GameObject* BuildEnergyShopPopup(Engine::Transform* parent, const std::string& refillProductId) {
    using namespace Engine::UI;
    namespace Look = ShopLook;
    // Runs before the images and buttons below name the ShopLook sprites.
    ShopLook::EnsureSprites();
    Engine::GameObject* root = CreateUiObject(kEnergyShopPopupTemplate, parent, RectSpec::At({0.5f, 0.5f}, {0, 0}, {780, 500}));
    Engine::Transform* t = root->transform();
    CreateImage(t, "Sheet", RectSpec::Fill(), ShopLook::kCardSprite, Look::kPanel);
    CreateText(t, "Title", RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -20}, {600, 50}), "ENERGY", 38, Look::kEnergy);
    // Anchored by its own top right corner to that of the sheet, so the negative offsets move it
    // 16 inwards on both axes.
    Button* close = CreateButton(t, kEnergyShopCloseButton, RectSpec::At({1, 1}, {1, 1}, {-16, -16}, {56, 56}), "X", ShopLook::kButtonSprite, 28);
    close->GetComponent<Image>()->SetColor(Look::kMuted);

    // The capacity upgrade, or the notice that all of them are bought.
    Image* upgrade = CreateImage(t, "Upgrade Panel", RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -86}, {720, 150}), ShopLook::kCardSprite, Look::kSlot);
    CreateText(upgrade->transform(), "Upgrade Label", RectSpec::At({0, 1}, {0, 1}, {24, -14}, {400, 30}), "Raise the maximum energy", 22,
               Look::kMuted, TextAnchor::MiddleLeft);
    // Built empty, like the price labels below; UpdateInfo writes the texts when the popup is
    // enabled.
    Text* description = CreateText(upgrade->transform(), kEnergyShopDescription, RectSpec::At({0, 0}, {0, 0}, {24, 20}, {400, 80}), "", 48,
                                   Look::kText, TextAnchor::MiddleLeft);
    // A child of the upgrade panel, so it disappears with that panel when ShowPanel picks the
    // other one.
    Button* upgradeButton =
        CreateButton(upgrade->transform(), kEnergyShopUpgradeButton, RectSpec::At({1, 0.5f}, {1, 0.5f}, {-24, 0}, {230, 90}), "", ShopLook::kButtonSprite);
    upgradeButton->GetComponent<Image>()->SetColor(Look::kGem);
    Text* gemPrice = CreateText(upgradeButton->transform(), kEnergyShopGemPrice, RectSpec::Fill(8), "", 34, Look::kInk);
    // Same place and size as the upgrade panel, because the two stand in for each other and
    // ShowPanel shows one at a time.
    Image* maxed = CreateImage(t, "Max Panel", RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -86}, {720, 150}), ShopLook::kCardSprite, Look::kSlot);
    CreateText(maxed->transform(), "Max Label", RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -14}, {680, 30}), "Every upgrade is bought", 22,
               Look::kMuted);
    CreateText(maxed->transform(), "Max Value", RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 20}, {680, 80}), "MAX", 56, Look::kEnergy);

    // The two refills.
    Image* gemCard = CreateImage(t, "Gem Refill", RectSpec::At({0.5f, 0}, {1, 0}, {-10, 28}, {350, 200}), ShopLook::kCardSprite, Look::kSlot);
    CreateText(gemCard->transform(), "Gem Refill Label", RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -16}, {330, 60}), "Refill all energy\nwith gems",
               24, Look::kText);
    Button* gemRefill =
        CreateButton(gemCard->transform(), kEnergyShopGemRefillButton, RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 20}, {260, 80}), "", ShopLook::kButtonSprite);
    gemRefill->GetComponent<Image>()->SetColor(Look::kGem);
    Text* refillGems = CreateText(gemRefill->transform(), kEnergyShopRechargeGemPrice, RectSpec::Fill(8), "", 34, Look::kInk);

    // Both refill cards hang from the bottom centre, the gem card by its right edge at -10 and
    // this one by its left edge at 10. That leaves a gap of 20, and 350 + 20 + 350 = 720 matches
    // the width of the panels above.
    Image* paidCard = CreateImage(t, "Paid Refill", RectSpec::At({0.5f, 0}, {0, 0}, {10, 28}, {350, 200}), ShopLook::kCardSprite, Look::kSlot);
    CreateText(paidCard->transform(), "Paid Refill Label", RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -16}, {330, 60}), "Refill all energy\nnow",
               24, Look::kText);
    Button* paidRefill =
        CreateButton(paidCard->transform(), kEnergyShopPaidRefillButton, RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 20}, {260, 80}), "", ShopLook::kButtonSprite);
    paidRefill->GetComponent<Image>()->SetColor(Look::kBuy);
    Text* price = CreateText(paidRefill->transform(), kEnergyShopPrice, RectSpec::Fill(8), "", 34, Look::kText);

    auto* view = root->AddComponent<UIShopChargesAllEnergyPopupView>();
    view->Description = description;
    view->GemPrice = gemPrice;
    view->RechargeGemPrice = refillGems;
    view->Price = price;
    // The view holds the button's whole object and not its label, since UpdateInfo switches it on
    // and off.
    view->GemPriceButton = upgradeButton->gameObject();
    // The order is fixed by UpdateInfo, which shows index 0 while upgrades are left and index 1
    // once they are all bought.
    view->Panels = {upgrade->gameObject(), maxed->gameObject()};
    auto* presenter = root->AddComponent<UIShopChargesAllEnergyPopupPresenter>();
    // Model is left unset here; OnEnable looks it up in the running scene.
    presenter->View = view;
    root->AddComponent<Popup>();

    ShopWiring::OnClick(upgradeButton, &UIShopChargesAllEnergyPopupPresenter::Buy);
    ShopWiring::OnClick(gemRefill, &UIShopChargesAllEnergyPopupPresenter::Recharge);
    ShopWiring::OnClick(close, &UIShopChargesAllEnergyPopupPresenter::Close);
    // Unlike the gem buttons, this one is tied to a store product by refillProductId, and the
    // presenter hears of a failed purchase as well as a completed one.
    ShopWiring::OnPurchase(paidRefill, refillProductId, &UIShopChargesAllEnergyPopupPresenter::OnPurchaseReceive,
                           &UIShopChargesAllEnergyPopupPresenter::OnPurchaseFailedReceive);
    return root;
}

}  // namespace VeldmarkStudio::Brannock
