/*
 * Builds one shop slot and runs it with a model, a view and a presenter on the same card object.
 * The presenter reads the model, works out the texts and hands them to the view; for a slot bought
 * with money it also tells the current store how to describe the product. The buy button takes one
 * of two paths: a store purchase, whose result the presenter forwards to PurchaseController, or,
 * for an advertising slot, a linker that passes the slot's data to the notice template and opens
 * the notice. References must be set before UpdateInfo can fill anything, so the builder calls it
 * last.
 */
#include "economy/ui_shop_slot.h"

#include "economy/item.h"
#include "economy/purchase_controller.h"
#include "economy/shop_format.h"
#include "economy/shop_look.h"
#include "economy/shop_wiring.h"
#include "economy/ui_fill.h"
#include "economy/ui_notify_purchase_popup.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup_opener.h"

namespace VeldmarkStudio::Brannock {

using UIFill::SetText;
using UIFill::SetPicture;

// ---------------------------------------------------------------- view

UIShopSlotView::UIShopSlotView(const UIShopSlotView& other)
    : Component(other), Image(other.Image), GainValueImage(other.GainValueImage), GainValue(other.GainValue),
      Description(other.Description), OldPrice(other.OldPrice), Price(other.Price), Ads(other.Ads) {}

// The texts arrive already formatted from the presenter; `data` is used only for the pictures and
// to decide whether an old price exists.
void UIShopSlotView::UpdateView(const UIShopSlotModel::Data& data, int gainValue, const std::string& description,
                                const std::string& oldPrice, const std::string& price) {
    SetPicture(Image, data.Image, 1.0f);
    // An empty picture name leaves the current sprite in place, which in a freshly built slot is
    // the plain knob.
    if (Engine::UI::Image* gain = GainValueImage.get(); gain != nullptr && !data.GainValueImage.empty()) {
        gain->SetSprite(data.GainValueImage);
    }
    SetText(GainValue, Engine::Text::GroupedThousands(gainValue));
    SetText(Description, description);
    SetText(OldPrice, oldPrice);
    SetText(Price, price);
    // The parent is switched, not the text, because the strike line is a sibling of the text and
    // has to vanish with it. OldPrice must therefore sit in a group of its own: under the card
    // directly, a zero old price would hide the whole slot.
    if (Engine::UI::Text* old = OldPrice.get(); old != nullptr) {
        if (Engine::Transform* parent = old->transform()->parent(); parent != nullptr) {
            parent->gameObject()->SetActive(data.OldPrice != 0.0f);
        }
    }
}

void UIShopSlotView::SetAds(bool shown) {
    if (Engine::GameObject* ads = Ads.get(); ads != nullptr) ads->SetActive(shown);
}

// ---------------------------------------------------------------- presenter

UIShopSlotPresenter::UIShopSlotPresenter(const UIShopSlotPresenter& other)
    : Component(other), View(other.View), Model(other.Model), BtnCanvasGroup(other.BtnCanvasGroup) {}

// Does nothing while View or Model is unset, so enabling the component before the builder has
// wired it is harmless.
void UIShopSlotPresenter::OnEnable() { UpdateInfo(); }

void UIShopSlotPresenter::UpdateInfo() {
    UIShopSlotModel* model = Model.get();
    UIShopSlotView* view = View.get();
    if (model == nullptr || view == nullptr) return;
    const UIShopSlotModel::Data& data = model->data;
    const Item* item = data.Item;
    // A slot without a product still draws, with a gain of 0 and the description from its data.
    const int value = item != nullptr ? item->Value() : 0;
    std::string description = data.Description;
    const bool ads = item != nullptr && item->Type() == UIShopSlotModel::Type::ConsumeAds;
    // An advertising slot that gives coins or gems gets a generated description: a value of 50
    // with Goin becomes "Get 50 coins." For other gains the started text is dropped and the
    // description from the data stays. Using assign clears what an earlier call left in the
    // member.
    if (ads) {
        stringBuilder.assign("Get ");
        stringBuilder += Engine::Text::ToString(value);
        if (item->GainType() == UIShopSlotModel::GainType::Goin) stringBuilder += " coins.";
        if (item->GainType() == UIShopSlotModel::GainType::Gem) stringBuilder += " gems.";
        if (item->GainType() == UIShopSlotModel::GainType::Goin || item->GainType() == UIShopSlotModel::GainType::Gem) {
            description = stringBuilder;
        }
    }
    view->SetAds(ads);
    const std::string price = ShopFormat::Dollars(data.Price);
    view->UpdateView(data, value, description, ShopFormat::Dollars(data.OldPrice), price);

    // The desktop store's confirmation names the product and the price the slot shows.
    if (item != nullptr && !ads) {
        // With a PurchaseController its answer is final, even when it is null; the item's first id
        // is used only when no controller exists. Without an id there is nothing to describe and
        // the store is not told.
        const std::string* id = PurchaseController::Instance != nullptr ? PurchaseController::Instance->StoreId(*item)
                                : item->PurchaseIds().empty()            ? nullptr
                                                                         : &item->PurchaseIds().front().Id;
        if (Engine::Purchasing::IStore* store = Engine::Purchasing::CurrentStore(); store != nullptr && id != nullptr) {
            const char* unit = item->GainType() == UIShopSlotModel::GainType::Goin  ? " coins"
                               : item->GainType() == UIShopSlotModel::GainType::Gem ? " gems"
                               : item->GainType() == UIShopSlotModel::GainType::XP  ? " XP"
                                                                                    : "";
            const std::string amount = ShopFormat::Amount(value) + unit;
            // A description of "Starter" with the amount "500 coins" gives "Starter: 500 coins";
            // without a description the title is just the amount. An energy refill has no unit, so
            // only its number appears.
            const std::string title = description.empty() ? amount : description + ": " + amount;
            store->DescribeProduct({*id, title, price});
        }
    }
}

// Look and input change together, so a faded button never reacts. An alpha of 0.1 instead of 0
// keeps it faintly visible in its place.
void UIShopSlotPresenter::SetButton(bool value) {
    Engine::UI::CanvasGroup* group = BtnCanvasGroup.get();
    if (group == nullptr) return;
    group->SetAlpha(value ? 1.0f : 0.1f);
    group->SetInteractable(value);
    group->SetBlocksRaycasts(value);
}

// Only forwards: what the product gives is left to the controller, and without one the call does
// nothing.
void UIShopSlotPresenter::OnPurchaseReceive(const Engine::Purchasing::Product& product) {
    if (PurchaseController::Instance != nullptr) PurchaseController::Instance->PurchaseComplete(product);
}

void UIShopSlotPresenter::OnPurchaseFailedReceive(const Engine::Purchasing::Product& product, Engine::Purchasing::FailureReason reason) {
    if (PurchaseController::Instance != nullptr) PurchaseController::Instance->PurchaseFail(product, reason);
}

// ---------------------------------------------------------------- linker

UINotifyPurchasePopupLinker::UINotifyPurchasePopupLinker(const UINotifyPurchasePopupLinker& other)
    : UINoticeLinker(other) {}

// The data has to be on the template before OpenNotice, because the notice is made from that
// template and would otherwise show what was written there earlier. Without a target presenter no
// notice opens at all.
void UINotifyPurchasePopupLinker::Send() {
    UINotifyPurchasePopupPresenter* target = FromPresenter.get();
    if (target == nullptr) return;
    Engine::Debug::Log("전달 완료");
    UIShopSlotPresenter* slot = ToModel.get();
    if (slot == nullptr || slot->Model.get() == nullptr) {
        Engine::Debug::Log("카드 데이터가 NULL 이다");
        // All slots of a shop share one notice template, so it still holds the data of the slot
        // clicked before. Clearing it keeps that product out of this notice.
        target->data.reset();
    } else {
        target->data = slot->Model.get()->data;
    }
    OpenNotice();
}

// ---------------------------------------------------------------- builder

Engine::GameObject* BuildShopSlot(Engine::Transform* parent, const UIShopSlotModel::Data& data, float x, float width,
                                  Engine::GameObject* noticeTemplate) {
    using namespace Engine::UI;
    namespace Look = ShopLook;
    ShopLook::EnsureSprites();
    const Item* item = data.Item;
    const bool ads = item != nullptr && item->Type() == UIShopSlotModel::Type::ConsumeAds;
    // Coin colour is the default, so it also serves slots without a product and energy refills.
    Engine::Color accent = Look::kCoin;
    if (item != nullptr && item->GainType() == UIShopSlotModel::GainType::Gem) accent = Look::kGem;
    if (item != nullptr && item->GainType() == UIShopSlotModel::GainType::XP) accent = Look::kXp;

    Image* card = CreateImage(parent, "Shop Slot", RectSpec::At({0, 0.5f}, {0, 0.5f}, {x, -20}, {width, 390}), ShopLook::kCardSprite, Look::kSlot);
    Engine::Transform* t = card->transform();
    Text* description = CreateText(t, kShopSlotDescription, RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -12}, {width - 16, 56}), "", 20,
                                   Look::kText);
    description->SetWrap(true);
    Image* picture = CreateImage(t, "Shop Slot Image", RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -76}, {118, 118}), "UI/Knob", accent);
    Image* gainImage = CreateImage(t, "Shop Slot Gain Image", RectSpec::At({0.5f, 0.5f}, {0.5f, 0.5f}, {-46, -30}, {34, 34}), "UI/Knob",
                                   accent);
    Text* gain = CreateText(t, kShopSlotGainValue, RectSpec::At({0.5f, 0.5f}, {0.5f, 0.5f}, {14, -30}, {width - 70, 40}), "", 30,
                            Look::kText);
    // This group exists so that UpdateView can hide the old price and its strike line with one
    // switch.
    Engine::GameObject* oldParent = CreateUiObject("Shop Slot Old Price Group", t, RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 104}, {width - 20, 30}));
    Text* oldPrice = CreateText(oldParent->transform(), kShopSlotOldPrice, RectSpec::Fill(), "", 22, Look::kStrike);
    CreateImage(oldParent->transform(), "Strike", RectSpec::At({0.5f, 0.5f}, {}, {70, 3}), "UI/White", Look::kStrike);
    Button* buy = CreateButton(t, kShopSlotBuyButton, RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 16}, {width - 24, 80}), "", ShopLook::kButtonSprite);
    buy->GetComponent<Image>()->SetColor(ads ? Look::kEnergy : Look::kBuy);
    // The group sits on the button, not on the card, so SetButton fades the button and the price
    // inside it while the rest of the slot stays readable.
    auto* group = buy->gameObject()->AddComponent<CanvasGroup>();
    Text* price = CreateText(buy->transform(), kShopSlotPrice, RectSpec::Fill(6), "", 30, Look::kText);
    Image* badge = CreateImage(t, kShopSlotAdsBadge, RectSpec::At({1, 1}, {1, 1}, {6, 10}, {64, 36}), ShopLook::kButtonSprite, Look::kStrike);
    CreateText(badge->transform(), "Ads Label", RectSpec::Fill(), "AD", 22, Look::kText);

    auto* model = card->gameObject()->AddComponent<UIShopSlotModel>();
    // The model keeps its own copy of the data, so the caller's may go away afterwards. The Item
    // inside is still a raw pointer and must outlive the slot.
    model->data = data;
    auto* view = card->gameObject()->AddComponent<UIShopSlotView>();
    view->Image = picture;
    view->GainValueImage = gainImage;
    view->GainValue = gain;
    view->Description = description;
    view->OldPrice = oldPrice;
    view->Price = price;
    view->Ads = badge->gameObject();
    auto* presenter = card->gameObject()->AddComponent<UIShopSlotPresenter>();
    presenter->View = view;
    presenter->Model = model;
    presenter->BtnCanvasGroup = group;
    // Advertising slots get no store handler. With a null `noticeTemplate` the linker has no
    // target, and Send returns without opening anything.
    if (ads) {
        auto* opener = buy->gameObject()->AddComponent<PopupOpener>();
        opener->SetTemplate(noticeTemplate);
        auto* linker = buy->gameObject()->AddComponent<UINotifyPurchasePopupLinker>();
        linker->ToModel = presenter;
        linker->openPopup = opener;
        if (noticeTemplate != nullptr) linker->FromPresenter = noticeTemplate->GetComponent<UINotifyPurchasePopupPresenter>();
        ShopWiring::OnClick(buy, &UINotifyPurchasePopupLinker::Send);
    } else if (item != nullptr && !item->PurchaseIds().empty()) {
        // Both callbacks are presenter methods, so the presenter has to be on the card by now. A
        // slot with no product or no purchase ids reaches neither branch: it is shown, but its
        // button has no action.
        ShopWiring::OnPurchase(buy, item->PurchaseIds().front().Id, &UIShopSlotPresenter::OnPurchaseReceive,
                               &UIShopSlotPresenter::OnPurchaseFailedReceive);
    }
    // The texts above were created empty, and this call fills them. It has to follow the wiring,
    // since UpdateInfo gives up when View or Model is missing.
    presenter->UpdateInfo();
    return card->gameObject();
}

}  // namespace VeldmarkStudio::Brannock
