#pragma once
// The coin, gem and XP shops: one popup each, only one open at a time (opening one closes the
// other two), each a row of product slots. RegisterShopTemplates makes them, and the energy shop,
// registered templates the lobby's shop buttons open.
#include <memory>
#include <string>
#include <vector>

#include "economy/ui_shop_slot_model.h"
#include "lobby/popups/global_popup_manager.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
class Transform;
class World;
namespace UI {
class Popup;
class Text;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

inline constexpr const char* kCoinShopPopupTemplate = "UIShopCoinsPopup";
inline constexpr const char* kGemShopPopupTemplate = "UIShopGemsPopup";
inline constexpr const char* kXpShopPopupTemplate = "UIShopXPsPopup";
inline constexpr const char* kShopCloseButton = "Shop Close Button";
inline constexpr const char* kShopSlotRow = "Shop Slots";
inline constexpr const char* kShopRemainXp = "Shop Remain XP";

class UIShopPackPopupView : public Engine::Component, public IShopPopup {
public:
    void ClosePopup() override { Close(); }
    Engine::Ref<Engine::UI::Popup> Popup;  // found on the same object when not set

    UIShopPackPopupView() = default;
    UIShopPackPopupView(const UIShopPackPopupView& other) : Component(other), Popup(other.Popup) {}

    void Close();

protected:
    void Awake() override;
    // Closes the other pack shops that are open.
    virtual void CloseOthers() = 0;
};

class UIShopCoinsPopupView final : public UIShopPackPopupView {
public:
    [[nodiscard]] Shop Kind() const override { return Shop::Coin; }
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void CloseOthers() override;
};

class UIShopGemsPopupView final : public UIShopPackPopupView {
public:
    [[nodiscard]] Shop Kind() const override { return Shop::Gem; }
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void CloseOthers() override;
};

class UIShopXPsPopupView final : public UIShopPackPopupView {
public:
    [[nodiscard]] Shop Kind() const override { return Shop::XP; }
    Engine::Ref<Engine::UI::Text> RemainXP;

    UIShopXPsPopupView() = default;
    UIShopXPsPopupView(const UIShopXPsPopupView& other) : UIShopPackPopupView(other), RemainXP(other.RemainXP) {}
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void OnEnable() override;
    void CloseOthers() override;
};

// What the shop sells, slot by slot (pictures, texts and prices are content).
struct ShopContent {
    std::vector<UIShopSlotModel::Data> coinSlots;
    std::vector<UIShopSlotModel::Data> gemSlots;
    std::vector<UIShopSlotModel::Data> xpSlots;
    std::string energyRefillProductId;  // the store product of the paid energy refill
};

enum class ShopKind { Coins, Gems, XPs };

// One pack shop under `parent`.
Engine::GameObject* BuildShopPackPopup(Engine::Transform* parent, ShopKind kind, const std::vector<UIShopSlotModel::Data>& slots);
// Registers the three pack shops and the energy shop as object templates of `world`.
void RegisterShopTemplates(Engine::World& world, ShopContent content);

}  // namespace VeldmarkStudio::Brannock
