#pragma once
// The energy popup: the next capacity upgrade (for gems), the refill for gems and the paid refill.
#include <memory>
#include <string>
#include <vector>

#include "platform/purchase/purchase.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Text;
class Popup;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class EnergyModel;

// Object names of the energy popup's buttons and texts, as BuildEnergyShopPopup makes them.
inline constexpr const char* kEnergyShopPopupTemplate = "UIShopChargesAllEnergyPopup";
inline constexpr const char* kEnergyShopUpgradeButton = "Energy Upgrade Button";
inline constexpr const char* kEnergyShopGemRefillButton = "Energy Gem Refill Button";
inline constexpr const char* kEnergyShopPaidRefillButton = "Energy Paid Refill Button";
inline constexpr const char* kEnergyShopCloseButton = "Energy Shop Close Button";
inline constexpr const char* kEnergyShopDescription = "Energy Upgrade Description";
inline constexpr const char* kEnergyShopGemPrice = "Energy Upgrade Gem Price";
inline constexpr const char* kEnergyShopRechargeGemPrice = "Energy Refill Gem Price";
inline constexpr const char* kEnergyShopPrice = "Energy Refill Price";

class UIShopChargesAllEnergyPopupView : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> Description;
    Engine::Ref<Engine::UI::Text> Price;
    Engine::Ref<Engine::UI::Text> GemPrice;
    Engine::Ref<Engine::UI::Text> RechargeGemPrice;
    Engine::Ref<Engine::GameObject> GemPriceButton;
    std::vector<Engine::Ref<Engine::GameObject>> Panels;  // 0 while upgrades remain, 1 when all are bought

    UIShopChargesAllEnergyPopupView() = default;
    UIShopChargesAllEnergyPopupView(const UIShopChargesAllEnergyPopupView& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // Hides every panel, then shows the one at `index`.
    void ShowPanel(int index);
    void Close();
};

class UIShopChargesAllEnergyPopupPresenter : public Engine::Component {
public:
    Engine::Ref<UIShopChargesAllEnergyPopupView> View;
    EnergyModel* Model = nullptr;  // the lobby's; found in the scene when not set

    UIShopChargesAllEnergyPopupPresenter() = default;
    UIShopChargesAllEnergyPopupPresenter(const UIShopChargesAllEnergyPopupPresenter& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    void UpdateInfo();
    // The next capacity upgrade, paid in gems; nothing once all are bought.
    void Buy();
    // Refills to the current maximum for RechargeEnergyGem gems.
    void Recharge();
    // Refills to the current maximum (the paid refill).
    void FullRecharge();
    void OnPurchaseReceive(const Engine::Purchasing::Product& product);
    void OnPurchaseFailedReceive(const Engine::Purchasing::Product& product, Engine::Purchasing::FailureReason reason);
    void Close();

protected:
    void OnEnable() override;

private:
    int currentMaxEnergy = 0;
    int upgradeMaxEnergy = 0;
    int currentGemPrice = 0;
    std::string desciption;
};

// The energy popup as an object tree under `parent` (inactive until opened), wired to the scene's
// energy model; `refillProductId` is the store product of the paid refill.
Engine::GameObject* BuildEnergyShopPopup(Engine::Transform* parent, const std::string& refillProductId);

}  // namespace VeldmarkStudio::Brannock
