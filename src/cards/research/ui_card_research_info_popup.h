#pragma once
// The research popup: the card, its next level, and the three ways to research it (coins and
// time, gems at once, the gamble), or the countdown and cancel button of the research running.
#include <string>
#include <vector>

#include "economy/ui_notify_upgrade_popup.h"
#include "lobby/popups/global_popup_manager.h"
#include "lobby/popups/ui_notify_yes_or_no_popup.h"
#include "platform/math/color.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine {
class GameObject;
namespace UI {
class Image;
class Popup;
class PopupOpener;
class Text;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class CardSetting;

class UICardResearchInfoPopupView final : public Engine::Component {
public:
    static constexpr float kPictureScale = 2.5f;
    static constexpr float kDimmed = 0.4f;

    Engine::Ref<Engine::UI::Image> Image;
    Engine::Ref<Engine::UI::Text> Name;
    Engine::Ref<Engine::UI::Text> Level;
    Engine::Ref<Engine::UI::Text> Description;
    std::vector<Engine::Ref<Engine::UI::Text>> UpgradeComplateLevels;
    Engine::Ref<Engine::UI::Text> GambleSuccessLevel;
    Engine::Ref<Engine::UI::Text> UpgradeRequierCoin;
    Engine::Ref<Engine::UI::Text> UpgradeRemainTime;
    Engine::Ref<Engine::UI::Text> UpgradeRequierGem;
    Engine::Ref<Engine::UI::Text> GambleRequierGem;
    Engine::Ref<Engine::UI::Text> GambleSuccessRate;
    Engine::Ref<Engine::GameObject> BtnUpgradeByCoin;
    Engine::Ref<Engine::GameObject> BtnCancel;
    Engine::Ref<Engine::GameObject> BtnUpgradeByGem;
    Engine::Ref<Engine::GameObject> BtnUpgradeByGamble;
    Engine::Ref<Engine::UI::Popup> Popup;

    void UpdateCardInfo(const std::string& sprite, const std::string& name, const std::string& level, const std::string& description,
                        const std::string& predictedLevel, const std::string& gambleSuccessLevel, const std::string& coinPrice,
                        Engine::Color color, const std::string& remainTime, const std::string& gemPrice,
                        const std::string& gambleGem, const std::string& gambleRate);
    // The coin button outside a research, the cancel button during one; the gem and gamble
    // buttons stay but are dimmed and untouchable during one.
    void UpdateUpgradeInfoByState(bool isUpgrading);
    void SetButton(Engine::GameObject* button, bool able);
    void UpdateTime(const std::string& text);
    void UpdateUpgradeRemainTime(const std::string& text);
};

class UICardResearchInfoPopupPresenter final : public Engine::Component, public ICardUpgradeInfoPopup, public IResearchCardSource {
public:
    static constexpr float kCountdownSeconds = 0.33f;
    Engine::Ref<UICardResearchInfoPopupView> View;  // found when created
    CardSetting* cardSetting = nullptr;

    [[nodiscard]] CardSetting* GetCardSetting() const { return cardSetting; }
    void SetCardSetting(CardSetting* card) { cardSetting = card; }
    // The card the coin, gem and gamble confirmations are about.
    [[nodiscard]] CardSetting* ResearchCard() const override { return cardSetting; }
    [[nodiscard]] CardSetting* GambleCard() const { return cardSetting; }

    // Closes the popup at the maximum level; otherwise shows the card, its prices and its state.
    void UpdateCardInfo();
    void UpdateUpgradeRemainTime();
    // Hands the yes/no popup the card to cancel.
    void CancelToUpgrade();

    // The buttons: the confirmations (through ResearchHooks, else the popup's own coin and gem
    // confirmation linkers); without any, the research is paid at once.
    void ClickUpgradeByCoin();
    void ClickUpgradeByGem();
    void ClickUpgradeByGamble();

    void ClosePopup() override;

protected:
    void Awake() override;
    void OnEnable() override { UpdateCardInfo(); }
    void OnDisable() override;

private:
    Engine::Routine Countdown();
    Engine::RoutineHandle countdown_;
};

// The research popup's cancel button: opens the yes/no popup about the popup's card.
class UINotifyPopupCancelUpgradeLinker final : public Engine::Component {
public:
    Engine::Ref<UICardResearchInfoPopupPresenter> ToModel;
    Engine::Ref<Engine::UI::PopupOpener> openPopup;

    void Send(UINotifyYesOrNoPopupPresenter::Type type, const std::string& description, CardSetting* card);
};

}  // namespace VeldmarkStudio::Brannock
