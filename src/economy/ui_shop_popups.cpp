/*
 * Builds the coin, gem and XP shop popups in code and registers them, along with the energy shop,
 * as templates of a world. A template's callback runs BuildShopPackPopup, which lays out the
 * sheet, a hidden notice and the row of slots, then attaches the view that matches the kind. When
 * a view wakes it closes the popups of the other two kinds. All callbacks read the same shared
 * content, so it has to stay alive as long as the templates do.
 */
#include "economy/ui_shop_popups.h"

#include "economy/shop_format.h"
#include "economy/shop_look.h"
#include "economy/shop_wiring.h"
#include "economy/ui_notify_purchase_popup.h"
#include "economy/ui_shop_energy_popup.h"
#include "economy/ui_shop_slot.h"
#include "economy/lobby_wallet.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"

namespace VeldmarkStudio::Brannock {

namespace {

template <class T>
void CloseOpen() {
    for (T* view : Engine::FindObjectsOfType<T>()) view->Close();
}

}  // namespace

// The fallback looks only on the view's own object, which is why the builder adds the Popup
// component before the view. CloseOthers is called here and not in a constructor, where a virtual
// call would not reach the derived class.
void UIShopPackPopupView::Awake() {
    if (Popup.get() == nullptr) Popup = GetComponent<Engine::UI::Popup>();
    CloseOthers();
}

void UIShopPackPopupView::Close() {
    if (Engine::UI::Popup* popup = Popup.get(); popup != nullptr) popup->Close();
}

// A shop leaves its own kind out, otherwise waking would close the popup being opened. A further
// pack shop needs its own override and an entry in the other three.
void UIShopCoinsPopupView::CloseOthers() {
    CloseOpen<UIShopGemsPopupView>();
    CloseOpen<UIShopXPsPopupView>();
}

void UIShopGemsPopupView::CloseOthers() {
    CloseOpen<UIShopCoinsPopupView>();
    CloseOpen<UIShopXPsPopupView>();
}

void UIShopXPsPopupView::CloseOthers() {
    CloseOpen<UIShopCoinsPopupView>();
    CloseOpen<UIShopGemsPopupView>();
}

// The amount is read again at each enable, so experience gained while the shop was hidden shows up
// the next time. The builder leaves this text empty and relies on this call.
void UIShopXPsPopupView::OnEnable() {
    Engine::UI::Text* text = RemainXP.get();
    if (text == nullptr) return;
    text->SetText(ShopFormat::Amount(ActiveWallet().GetRemainExp()));
}

Engine::GameObject* BuildShopPackPopup(Engine::Transform* parent, ShopKind kind, const std::vector<UIShopSlotModel::Data>& slots) {
    using namespace Engine::UI;
    namespace Look = ShopLook;
    ShopLook::EnsureSprites();
    // XP is the fallback of these three choices, while the view choice further down falls back to
    // coins. A new kind therefore needs a branch in all four places.
    const char* name = kind == ShopKind::Coins ? kCoinShopPopupTemplate : kind == ShopKind::Gems ? kGemShopPopupTemplate : kXpShopPopupTemplate;
    const char* title = kind == ShopKind::Coins ? "COINS" : kind == ShopKind::Gems ? "GEMS" : "EXPERIENCE";
    const Engine::Color accent = kind == ShopKind::Coins ? Look::kCoin : kind == ShopKind::Gems ? Look::kGem : Look::kXp;

    constexpr float kSlotWidth = 172.0f;
    constexpr float kGap = 14.0f;
    // There is one gap fewer than there are slots, hence the final subtraction. Four slots give 4
    // * 186 - 14 = 730 and a sheet 790 wide; three give 544, and since 604 is under the minimum
    // the sheet stays at 640.
    const float rowWidth = static_cast<float>(slots.size()) * (kSlotWidth + kGap) - kGap;
    const float width = std::max(640.0f, rowWidth + 60.0f);
    Engine::GameObject* root = CreateUiObject(name, parent, RectSpec::At({0.5f, 0.5f}, {}, {width, 560}));
    Engine::Transform* t = root->transform();
    CreateImage(t, "Sheet", RectSpec::Fill(), ShopLook::kCardSprite, Look::kPanel);
    CreateText(t, "Title", RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -18}, {600, 50}), title, 38, accent);
    Button* close = CreateButton(t, kShopCloseButton, RectSpec::At({1, 1}, {1, 1}, {-16, -16}, {56, 56}), "X", ShopLook::kButtonSprite, 28);
    close->GetComponent<Image>()->SetColor(Look::kMuted);

    // The notice the advertising slots open; a template kept hidden inside the shop.
    Engine::GameObject* notice = BuildNotifyPurchasePopup(t);
    notice->SetActive(false);

    Engine::GameObject* row = CreateUiObject(kShopSlotRow, t, RectSpec::At({0.5f, 0.5f}, {}, {rowWidth, 400}));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        BuildShopSlot(row->transform(), slots[i], static_cast<float>(i) * (kSlotWidth + kGap), kSlotWidth, notice);
    }

    UIShopPackPopupView* view = nullptr;
    root->AddComponent<Popup>();
    if (kind == ShopKind::XPs) {
        CreateText(t, "Remain XP Label", RectSpec::At({0.5f, 0}, {1, 0}, {-8, 14}, {400, 34}), "XP to the top level:", 22, Look::kMuted,
                   TextAnchor::MiddleRight);
        Text* remain = CreateText(t, kShopRemainXp, RectSpec::At({0.5f, 0}, {0, 0}, {8, 14}, {300, 34}), "", 24, Look::kXp,
                                  TextAnchor::MiddleLeft);
        auto* xp = root->AddComponent<UIShopXPsPopupView>();
        xp->RemainXP = remain;
        view = xp;
    } else if (kind == ShopKind::Gems) {
        view = root->AddComponent<UIShopGemsPopupView>();
    } else {
        view = root->AddComponent<UIShopCoinsPopupView>();
    }
    // Set explicitly so that the view has its popup whether or not Awake has run by now.
    view->Popup = root->GetComponent<Popup>();
    ShopWiring::OnClick(close, &UIShopPackPopupView::Close);
    return root;
}

void RegisterShopTemplates(Engine::World& world, ShopContent content) {
    // The callbacks run after this function has returned, so each holds a shared pointer to the
    // content instead of a reference to the parameter. The slots keep their products as raw
    // pointers, so the Item objects must outlive the templates as well.
    auto shared = std::make_shared<ShopContent>(std::move(content));
    world.RegisterTemplate({kCoinShopPopupTemplate, [shared](Engine::Transform* parent) {
                                return BuildShopPackPopup(parent, ShopKind::Coins, shared->coinSlots);
                            }});
    world.RegisterTemplate({kGemShopPopupTemplate, [shared](Engine::Transform* parent) {
                                return BuildShopPackPopup(parent, ShopKind::Gems, shared->gemSlots);
                            }});
    world.RegisterTemplate({kXpShopPopupTemplate, [shared](Engine::Transform* parent) {
                                return BuildShopPackPopup(parent, ShopKind::XPs, shared->xpSlots);
                            }});
    world.RegisterTemplate({kEnergyShopPopupTemplate, [shared](Engine::Transform* parent) {
                                return BuildEnergyShopPopup(parent, shared->energyRefillProductId);
                            }});
}

}  // namespace VeldmarkStudio::Brannock
