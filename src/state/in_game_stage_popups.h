#pragma once
// The popups that end a stage's life: the again popup offers one revival after the first death
// (for gems, or through the advertisement button, which revives at once), the result popup shows
// the stage's figures and pays the gains once, or doubled, then returns to the lobby.
#include <memory>
#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class Button;
class CanvasGroup;
class Popup;
class SceneTransition;
class Text;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock {

class PopupsManager;

// Object names the popups' buttons carry (pressed by name by the bot and the tests).
inline constexpr const char* kAgainAdsButtonName = "Again ADS Button";
inline constexpr const char* kAgainGemButtonName = "Again Gem Button";
inline constexpr const char* kAgainResultButtonName = "Again Result Button";
inline constexpr const char* kResultRewardButtonName = "Result Reward Button";
inline constexpr const char* kResultDoubleRewardButtonName = "Result Double Reward Button";
// The gem shop's button, clicked when the revival's gems are short (the shop's own name).
inline constexpr const char* kGemsShopButtonName = "Gems Button";

class InGameStageAgainPopupView final : public Engine::Component {
public:
    InGameStageAgainPopupView() = default;
    InGameStageAgainPopupView(const InGameStageAgainPopupView& other)
        : Engine::Component(other), Gem(other.Gem), ADS_Button(other.ADS_Button), GemButton(other.GemButton),
          ResultButton(other.ResultButton), AdsClick(other.AdsClick), GemClick(other.GemClick), ResultClick(other.ResultClick) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::UI::Text> Gem;
    Engine::Ref<Engine::UI::CanvasGroup> ADS_Button;
    Engine::Ref<Engine::UI::CanvasGroup> GemButton;
    Engine::Ref<Engine::UI::CanvasGroup> ResultButton;
    // The buttons whose clicks call ClickADS / ClickGem / ClickResult.
    Engine::Ref<Engine::UI::Button> AdsClick;
    Engine::Ref<Engine::UI::Button> GemClick;
    Engine::Ref<Engine::UI::Button> ResultClick;
    Engine::Event<> ClickADS_Event;
    Engine::Event<> ClickGemEvent;
    Engine::Event<> ClickResultEvent;

    void ClickADS() { ClickADS_Event.Invoke(); }
    void ClickGem() { ClickGemEvent.Invoke(); }
    void ClickResult() { ClickResultEvent.Invoke(); }

protected:
    void Awake() override;
};

class InGameStageAgainPopupPresenter final : public Engine::Component {
public:
    static constexpr const char* kAdsLog = "[미구현] 보석 사용";

    InGameStageAgainPopupPresenter() = default;
    InGameStageAgainPopupPresenter(const InGameStageAgainPopupPresenter& other) : Engine::Component(other), View(other.View) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<InGameStageAgainPopupView> View;

    void ClickADS();
    void ClickGem();
    void ClickResult();

protected:
    void Awake() override;

private:
    void Resurrect();
    Engine::Ref<Engine::UI::Popup> popup_;
    Engine::Ref<PopupsManager> popups_;
    bool answered_ = false;
};

class InGameStageResultPopupView final : public Engine::Component {
public:
    InGameStageResultPopupView() = default;
    InGameStageResultPopupView(const InGameStageResultPopupView& other)
        : Engine::Component(other), Wave(other.Wave), Killed(other.Killed), Coin(other.Coin), Exp(other.Exp), Gem(other.Gem),
          CoinForAds(other.CoinForAds), ExpForAds(other.ExpForAds), GemForAds(other.GemForAds), Times(other.Times),
          RewardClick(other.RewardClick), RewardForAdsClick(other.RewardForAdsClick) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::UI::Text> Wave;
    Engine::Ref<Engine::UI::Text> Killed;
    Engine::Ref<Engine::UI::Text> Coin;
    Engine::Ref<Engine::UI::Text> Exp;
    Engine::Ref<Engine::UI::Text> Gem;
    Engine::Ref<Engine::UI::Text> CoinForAds;
    Engine::Ref<Engine::UI::Text> ExpForAds;
    Engine::Ref<Engine::UI::Text> GemForAds;
    Engine::Ref<Engine::UI::Text> Times;
    Engine::Ref<Engine::UI::Button> RewardClick;
    Engine::Ref<Engine::UI::Button> RewardForAdsClick;
};

class InGameStageResultPopupPresenter final : public Engine::Component {
public:
    static constexpr const char* kCompleteLog = "리워드 보상 완료";

    InGameStageResultPopupPresenter() = default;
    InGameStageResultPopupPresenter(const InGameStageResultPopupPresenter& other)
        : Engine::Component(other), View(other.View), SceneTransition(other.SceneTransition) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<InGameStageResultPopupView> View;
    Engine::Ref<Engine::UI::SceneTransition> SceneTransition;  // pointed at the lobby

    void UpdateInfo();
    void GetReward();
    void GetRewardForAds();
    void Complete();
    void GoToRobby();

    // The figures the popup shows: the bag's gains, or the stage's counters without a bag.
    [[nodiscard]] static int GainedCoin();
    [[nodiscard]] static int GainedXP();
    [[nodiscard]] static int GainedGem();

protected:
    void Awake() override;

private:
    bool done_ = false;
};

}  // namespace VeldmarkStudio::Brannock
