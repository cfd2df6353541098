/*
 * Fills, answers and builds the two purchase notices. The data reaches a presenter on the notice
 * template before the opener copies it; the copy constructors carry it into the copy, whose
 * OnEnable writes it into the labels. Yes passes the data to the purchase controller, empties it
 * and closes the popup, while No just closes. The two Build functions put view, presenter and
 * popup on one root object and share their frame and their two buttons.
 */
#include "economy/ui_notify_purchase_popup.h"

#include "economy/energy_model.h"
#include "economy/item.h"
#include "economy/purchase_controller.h"
#include "economy/shop_format.h"
#include "economy/shop_look.h"
#include "economy/shop_wiring.h"
#include "economy/ui_fill.h"
#include "economy/ui_shop_energy_popup.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"

namespace VeldmarkStudio::Brannock {

using UIFill::SetText;
using UIFill::SetPicture;
using UIFill::ClosePopupOf;

// The members are listed by hand, so a reference added to the view has to be added here too, or a
// copy would start with it unset.
UINotifyPurchasePopupView::UINotifyPurchasePopupView(const UINotifyPurchasePopupView& other)
    : Component(other), MainImage(other.MainImage), GainImage(other.GainImage), GainValue(other.GainValue), Price(other.Price) {}

// Copies data along with the view reference: the notice on screen is a copy of the template, and
// without data its OnEnable would return before filling a label.
UINotifyPurchasePopupPresenter::UINotifyPurchasePopupPresenter(const UINotifyPurchasePopupPresenter& other)
    : Component(other), View(other.View), data(other.data) {}

// With no view or no data the labels stay as built, which is the case for a template that has not
// been handed anything yet.
void UINotifyPurchasePopupPresenter::OnEnable() {
    UINotifyPurchasePopupView* view = View.get();
    if (view == nullptr || !data.has_value()) return;
    SetPicture(view->MainImage, data->Image, 2.0f);
    // A slot without a gain picture keeps the sprite the builder gave the image.
    if (Engine::UI::Image* gain = view->GainImage.get(); gain != nullptr && !data->GainValueImage.empty()) {
        gain->SetSprite(data->GainValueImage);
    }
    // A slot without an item shows an amount of 0 instead of following a null pointer.
    SetText(view->GainValue, ShopFormat::Amount(data->Item != nullptr ? data->Item->Value() : 0));
    SetText(view->Price, ShopFormat::Dollars(data->Price));
}

void UINotifyPurchasePopupPresenter::Send() {
    Engine::Debug::Log("Yes 버튼 눌림");
    // The controller gets a pointer into this presenter's own data, good just until the reset
    // below, so the grant has to come first.
    if (PurchaseController::Instance != nullptr && data.has_value()) PurchaseController::Instance->BuySometing(&*data);
    // One grant per notice: a second tap while it fades out must not grant again.
    data.reset();
    Close();
}

void UINotifyPurchasePopupPresenter::Close() { ClosePopupOf(*this); }

UINotifyPurchaseEnergyPopupView::UINotifyPurchaseEnergyPopupView(const UINotifyPurchaseEnergyPopupView& other)
    : Component(other), Description(other.Description), Price(other.Price) {}

UINotifyPurchaseEnergyPopupPresenter::UINotifyPurchaseEnergyPopupPresenter(const UINotifyPurchaseEnergyPopupPresenter& other)
    : Component(other), View(other.View), data(other.data) {}

// Works as the slot notice does, with a description in place of the pictures and the amount.
void UINotifyPurchaseEnergyPopupPresenter::OnEnable() {
    UINotifyPurchaseEnergyPopupView* view = View.get();
    if (view == nullptr || !data.has_value()) return;
    SetText(view->Description, data->Description_1);
    SetText(view->Price, ShopFormat::Dollars(data->Price));
}

// Same order as the slot notice: grant, empty the data, close. A second tap finds no data and
// merely closes.
void UINotifyPurchaseEnergyPopupPresenter::Send() {
    if (PurchaseController::Instance != nullptr && data.has_value()) PurchaseController::Instance->BuyEnergy(&*data);
    data.reset();
    Close();
}

void UINotifyPurchaseEnergyPopupPresenter::Close() { ClosePopupOf(*this); }

// The linker adds no fields of its own, so copying the base takes over the source, the opener and
// the presenter.
UINotifyPurchaseEnergyPopupLinker::UINotifyPurchaseEnergyPopupLinker(const UINotifyPurchaseEnergyPopupLinker& other)
    : UINoticeLinker(other) {}

void UINotifyPurchaseEnergyPopupLinker::Send() {
    UINotifyPurchaseEnergyPopupPresenter* target = FromPresenter.get();
    if (target == nullptr) return;
    Engine::Debug::Log("전달 완료");
    // Starts from the record's default values and replaces the price alone; the description shown
    // is the default one. Without an EnergyModel in the scene the price stays at its default as
    // well.
    UIShopChargesAllEnergyPopupModel::Data data;
    if (auto* model = Engine::FindObjectOfType<EnergyModel>(); model != nullptr) data.Price = model->GetData().Price;
    target->data = data;
    OpenNotice();
}

namespace {

// The frame both notices share: a sheet, a heading, "Yes" and "No".
Engine::GameObject* NoticeFrame(Engine::Transform* parent, const char* name, const char* heading) {
    using namespace Engine::UI;
    // Runs before the first image below that names a ShopLook sprite.
    ShopLook::EnsureSprites();
    Engine::GameObject* root = CreateUiObject(name, parent, RectSpec::At({0.5f, 0.5f}, {}, {560, 400}));
    CreateImage(root->transform(), "Sheet", RectSpec::Fill(), ShopLook::kCardSprite, ShopLook::kPanel);
    CreateText(root->transform(), "Heading", RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -20}, {520, 40}), heading, 28, ShopLook::kMuted);
    return root;
}

// P is the presenter type whose Send answers Yes and whose Close answers No. The buttons sit 120
// to either side of the centre and are 210 wide, which leaves a gap of 240 - 210 = 30 between
// them.
template <class P>
void YesNo(Engine::Transform* t) {
    using namespace Engine::UI;
    Button* yes = CreateButton(t, kNotifyPurchaseYesButton, RectSpec::At({0.5f, 0}, {0.5f, 0}, {-120, 24}, {210, 76}), "Yes", ShopLook::kButtonSprite, 30);
    yes->GetComponent<Image>()->SetColor(ShopLook::kBuy);
    Button* no = CreateButton(t, kNotifyPurchaseNoButton, RectSpec::At({0.5f, 0}, {0.5f, 0}, {120, 24}, {210, 76}), "No", ShopLook::kButtonSprite, 30);
    ShopWiring::OnClick(yes, &P::Send);
    ShopWiring::OnClick(no, &P::Close);
}

}  // namespace

// Both pictures start as coin-coloured knobs and both texts empty; OnEnable replaces them from the
// slot's data. The buttons are wired last, when the root already carries the presenter whose
// methods they call.
Engine::GameObject* BuildNotifyPurchasePopup(Engine::Transform* parent) {
    using namespace Engine::UI;
    Engine::GameObject* root = NoticeFrame(parent, kNotifyPurchasePopupTemplate, "Get this pack?");
    Engine::Transform* t = root->transform();
    Image* main = CreateImage(t, "Main Image", RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -76}, {120, 120}), "UI/Knob", ShopLook::kCoin);
    Image* gainImage = CreateImage(t, "Gain Image", RectSpec::At({0.5f, 0.5f}, {}, {-70, -24}, {36, 36}), "UI/Knob", ShopLook::kCoin);
    Text* gain = CreateText(t, "Gain Value", RectSpec::At({0.5f, 0.5f}, {}, {20, -24}, {200, 44}), "", 36, ShopLook::kText);
    Text* price = CreateText(t, "Price", RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 112}, {300, 40}), "", 30, ShopLook::kText);
    auto* view = root->AddComponent<UINotifyPurchasePopupView>();
    view->MainImage = main;
    view->GainImage = gainImage;
    view->GainValue = gain;
    view->Price = price;
    auto* presenter = root->AddComponent<UINotifyPurchasePopupPresenter>();
    presenter->View = view;
    root->AddComponent<Popup>();
    YesNo<UINotifyPurchasePopupPresenter>(t);
    return root;
}

Engine::GameObject* BuildNotifyPurchaseEnergyPopup(Engine::Transform* parent) {
    using namespace Engine::UI;
    Engine::GameObject* root = NoticeFrame(parent, kNotifyPurchaseEnergyPopupTemplate, "Buy energy?");
    Engine::Transform* t = root->transform();
    Text* description = CreateText(t, "Description", RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -90}, {500, 110}), "", 26, ShopLook::kText);
    // Lets a long description break into lines inside its 500 wide box.
    description->SetWrap(true);
    Text* price = CreateText(t, "Price", RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 120}, {300, 50}), "", 40, ShopLook::kEnergy);
    auto* view = root->AddComponent<UINotifyPurchaseEnergyPopupView>();
    view->Description = description;
    view->Price = price;
    auto* presenter = root->AddComponent<UINotifyPurchaseEnergyPopupPresenter>();
    presenter->View = view;
    root->AddComponent<Popup>();
    YesNo<UINotifyPurchaseEnergyPopupPresenter>(t);
    return root;
}

}  // namespace VeldmarkStudio::Brannock
