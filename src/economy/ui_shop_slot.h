#pragma once
// One product of the shop: its picture, what it gives, the price (and a crossed-out old price),
// and the buy button. Bought slots go through the store; advertising slots grant at once after
// a confirmation notice.
#include <memory>
#include <string>

#include "economy/ui_notice_linker.h"
#include "economy/ui_shop_slot_model.h"
#include "platform/purchase/purchase.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class CanvasGroup;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

// Object names inside a slot, as BuildShopSlot makes them.
inline constexpr const char* kShopSlotBuyButton = "Shop Slot Buy Button";
inline constexpr const char* kShopSlotGainValue = "Shop Slot Gain Value";
inline constexpr const char* kShopSlotDescription = "Shop Slot Description";
inline constexpr const char* kShopSlotPrice = "Shop Slot Price";
inline constexpr const char* kShopSlotOldPrice = "Shop Slot Old Price";
inline constexpr const char* kShopSlotAdsBadge = "Shop Slot Ads Badge";

class UIShopSlotView : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> Image;
    Engine::Ref<Engine::UI::Image> GainValueImage;
    Engine::Ref<Engine::UI::Text> GainValue;
    Engine::Ref<Engine::UI::Text> Description;
    Engine::Ref<Engine::UI::Text> OldPrice;
    Engine::Ref<Engine::UI::Text> Price;
    Engine::Ref<Engine::GameObject> Ads;

    UIShopSlotView() = default;
    UIShopSlotView(const UIShopSlotView& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // Shows the picture at its own size, the gain picture and value, the texts, and the old
    // price only when there is one.
    void UpdateView(const UIShopSlotModel::Data& data, int gainValue, const std::string& description, const std::string& oldPrice,
                    const std::string& price);
    void SetAds(bool shown);
};

class UIShopSlotPresenter : public Engine::Component {
public:
    Engine::Ref<UIShopSlotView> View;
    Engine::Ref<UIShopSlotModel> Model;
    Engine::Ref<Engine::UI::CanvasGroup> BtnCanvasGroup;

    UIShopSlotPresenter() = default;
    UIShopSlotPresenter(const UIShopSlotPresenter& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    void UpdateInfo();
    // Usable (alpha 1) or not (alpha 0.1, no input).
    void SetButton(bool value);
    void OnPurchaseReceive(const Engine::Purchasing::Product& product);
    void OnPurchaseFailedReceive(const Engine::Purchasing::Product& product, Engine::Purchasing::FailureReason reason);

protected:
    void OnEnable() override;

private:
    std::string stringBuilder;
};

// Hands a slot's data to the purchase notice template just before the opener copies it.
class UINotifyPurchasePopupPresenter;
class UINotifyPurchasePopupLinker : public UINoticeLinker<Engine::Ref<UIShopSlotPresenter>, UINotifyPurchasePopupPresenter> {
public:
    UINotifyPurchasePopupLinker() = default;
    UINotifyPurchasePopupLinker(const UINotifyPurchasePopupLinker& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // Writes the data and opens the notice.
    void Send();
};

// A slot under `parent` for `data`, `size` canvas units; an advertising slot opens the purchase
// notice made from `noticeTemplate`, a bought one buys through the store.
Engine::GameObject* BuildShopSlot(Engine::Transform* parent, const UIShopSlotModel::Data& data, float x, float width,
                                  Engine::GameObject* noticeTemplate);

}  // namespace VeldmarkStudio::Brannock
