#pragma once
// The confirmation notices before a grant: one for a shop slot (picture, amount, price) and one
// for the paid energy (description, price). Their "Yes" sends the grant to the purchase handler.
#include <memory>
#include <optional>

#include "economy/ui_shop_energy_popup_model.h"
#include "economy/ui_notice_linker.h"
#include "economy/ui_shop_slot_model.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

inline constexpr const char* kNotifyPurchasePopupTemplate = "UINotifyPurchasePopup";
inline constexpr const char* kNotifyPurchaseEnergyPopupTemplate = "UINotifyPurchaseEnergyPopup";
inline constexpr const char* kNotifyPurchaseYesButton = "Notify Purchase Yes Button";
inline constexpr const char* kNotifyPurchaseNoButton = "Notify Purchase No Button";

class UINotifyPurchasePopupView : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> MainImage;
    Engine::Ref<Engine::UI::Image> GainImage;
    Engine::Ref<Engine::UI::Text> GainValue;
    Engine::Ref<Engine::UI::Text> Price;

    UINotifyPurchasePopupView() = default;
    UINotifyPurchasePopupView(const UINotifyPurchasePopupView& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

class UINotifyPurchasePopupPresenter : public Engine::Component {
public:
    Engine::Ref<UINotifyPurchasePopupView> View;
    std::optional<UIShopSlotModel::Data> data;

    UINotifyPurchasePopupPresenter() = default;
    UINotifyPurchasePopupPresenter(const UINotifyPurchasePopupPresenter& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // "Yes": grants the slot's product and closes.
    void Send();
    void Close();

protected:
    void OnEnable() override;
};

class UINotifyPurchaseEnergyPopupView : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> Description;
    Engine::Ref<Engine::UI::Text> Price;

    UINotifyPurchaseEnergyPopupView() = default;
    UINotifyPurchaseEnergyPopupView(const UINotifyPurchaseEnergyPopupView& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

class UINotifyPurchaseEnergyPopupPresenter : public Engine::Component {
public:
    Engine::Ref<UINotifyPurchaseEnergyPopupView> View;
    std::optional<UIShopChargesAllEnergyPopupModel::Data> data;

    UINotifyPurchaseEnergyPopupPresenter() = default;
    UINotifyPurchaseEnergyPopupPresenter(const UINotifyPurchaseEnergyPopupPresenter& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // "Yes": adds the energy and closes.
    void Send();
    void Close();

protected:
    void OnEnable() override;
};

// Hands the energy record's price to the energy notice template just before the opener copies it.
// ToModel: the energy popup presenter.
class UINotifyPurchaseEnergyPopupLinker
    : public UINoticeLinker<Engine::Ref<Engine::Component>, UINotifyPurchaseEnergyPopupPresenter> {
public:
    UINotifyPurchaseEnergyPopupLinker() = default;
    UINotifyPurchaseEnergyPopupLinker(const UINotifyPurchaseEnergyPopupLinker& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    void Send();
};

// The notice templates as object trees under `parent`.
Engine::GameObject* BuildNotifyPurchasePopup(Engine::Transform* parent);
Engine::GameObject* BuildNotifyPurchaseEnergyPopup(Engine::Transform* parent);

}  // namespace VeldmarkStudio::Brannock
