#pragma once
// The confirmation popup: a question and a Yes button whose meaning depends on what is being
// confirmed (buying a character, ammunition or a gun, or cancelling a research).
#include <cstdint>
#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock {

class CardSetting;

// The lobby's chooser of characters, guns and ammunition (the purchases it confirms).
class ISelectionPurchases {
public:
    virtual ~ISelectionPurchases() = default;
    virtual void PurchaseCharacter() = 0;
    virtual void PurchaseAmmo() = 0;
    virtual void PurchaseGun() = 0;
};

// An open card information popup that follows a cancelled research.
class ICardUpgradeCancelView {
public:
    virtual ~ICardUpgradeCancelView() = default;
    virtual void CancelUpgrade() = 0;
};

class UINotifyYesOrNoPopupView final : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> Description;
};

class UINotifyYesOrNoPopupPresenter final : public Engine::Component {
public:
    enum class Type : std::int32_t { PurchaseCharacter = 0, PurchaseAmmo = 1, PurchaseGun = 2, CancelUpgrade = 3 };

    Engine::Ref<UINotifyYesOrNoPopupView> View;
    Engine::Ref<Engine::UI::Button> YesButton;
    std::string Desicription;
    CardSetting* cardSetting = nullptr;
    Type type = Type::PurchaseCharacter;

    void ClickYes();
    void UpdateInfo(const std::string& text);

protected:
    void Start() override;
};

}  // namespace VeldmarkStudio::Brannock
