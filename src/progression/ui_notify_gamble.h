#pragma once
// The gamble confirmation: the third way to research a card. It costs gems, needs no research
// slot and ignores the card's prices; the outcome (one level up, or one down) is drawn when the
// message queue applies it.
#include <array>
#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class PopupOpener;
class Text;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock {

class CardSetting;

// The research popup's presenter, as far as the gamble needs it: the card it shows.
class IGambleCardSource {
public:
    virtual ~IGambleCardSource() = default;
    [[nodiscard]] virtual CardSetting* GambleCard() const = 0;
};

class UINotifyGambleView final : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> SuccessLevel;
    Engine::Ref<Engine::UI::Text> RequireGem;
    Engine::Ref<Engine::UI::Text> SuccessRate;
    Engine::Ref<Engine::UI::Text> SubText;
    Engine::Ref<Engine::UI::Text> SubText1;
    std::array<std::string, 2> SubTextStringArray{};   // around the rate gained per success
    std::array<std::string, 2> SubText1StringArray{};  // around the highest rate

    void UpdateView(const std::string& successLevel, int requireGem, int successRate, int perRate, int maxRate);
};

class UINotifyGamblePresenter final : public Engine::Component {
public:
    Engine::Ref<UINotifyGambleView> View;
    Brannock::CardSetting* CardSetting = nullptr;

    void UpdateView();
    // Takes the gems and starts the gamble, or opens the not-enough-gems notice.
    void ClickYes();

protected:
    void Awake() override;
    void OnEnable() override { UpdateView(); }
};

// Hands the research popup's card to the gamble popup just before content opens it.
class UINotifyGambleLinker final : public Engine::Component {
public:
    IGambleCardSource* ToModel = nullptr;
    Engine::Ref<Engine::UI::PopupOpener> openPopup;
    Engine::Ref<UINotifyGamblePresenter> FromPresenter;

    void Send();
};

}  // namespace VeldmarkStudio::Brannock
