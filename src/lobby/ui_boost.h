#pragma once
// The boost: a one-stage damage bonus bought for coins (or granted from its advertisement button),
// after which it recharges for five minutes on the device clock. The recharge timer is saved
// under "Boost" so it survives restarts; a first launch starts recharging.
#include <string>
#include <string_view>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"
#include "progression/timeset.h"

namespace Engine::UI {
class CanvasGroup;
class Text;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock {

class ExpPresenter;
class UIStartButtonPresenter;

class UIBoostModel final : public Engine::Component {
public:
    static constexpr std::string_view SaveKey = "Boost";

    VeldmarkStudio::Brannock::Timeset Timeset;
    std::string jsonString;  // the text last written

    // Reads the timer; with no "Boost" key yet (or an unreadable one) a full recharge starts now.
    void Load();
    // A timer that starts now and ends `seconds` later, saved at once.
    void CreateTimeset(int seconds);
    void Save();

protected:
    void Awake() override { Load(); }
};

class UIBoostView final : public Engine::Component {
public:
    Engine::Ref<Engine::UI::CanvasGroup> ButtonCanvasGroup;
    Engine::Ref<Engine::UI::Text> RemainTime;

    // Usable: opaque and pressable, the countdown hidden; else faint, still and counting down.
    void SetActiveButton(bool value);
    void StartTween();
    void StopTween();
    void UpdateRemainTime(std::string_view text);
};

class UIBoostPresenter final : public Engine::Component {
public:
    Engine::Ref<UIBoostView> View;
    Engine::Ref<UIBoostModel> Model;

    // One look at the timer: recharging (countdown) or ready (pulsing).
    void UpdateInfo();
    // The boost was taken: a new recharge starts now.
    void ResetBoost();

    [[nodiscard]] int RechargingCount() const { return rechargingCount; }
    [[nodiscard]] int RechargeCompleteCount() const { return rechargeCompleteCount; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    Engine::Routine UpdateEvery();
    void ShowBoostOnStart();

    Engine::Wait::SecondsWait wfs = Engine::Wait::Seconds(1.0f);
    int rechargingCount = 0;
    int rechargeCompleteCount = 0;
    Engine::Ref<UIStartButtonPresenter> startButton;
};

class UIBoostPopupController final : public Engine::Component {
public:
    static constexpr const char* kCompleteLog = "======> 부스트 보상 완료. 부스트 리셋";

    Engine::Ref<Engine::UI::Text> Text;
    Engine::Ref<Engine::UI::Text> Price;

    // Buys the boost with coins (a notice when they are short) and closes the popup.
    void CoinClick();
    // The advertisement's reward: the boost at once; the popup stays, its offers greyed out.
    void ADS_Click();
    void Complete();
    void UpdateInfo(std::string_view price);

    // The coin price of a boost at the player's level.
    [[nodiscard]] int CurrentPrice() const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // The popup stays open after the advertisement: while a boost is held its buy buttons are
    // greyed out and do nothing, so coins are never spent on a boost already taken.
    void ShowOffers();
    Engine::Ref<ExpPresenter> expPresenter;
};

}  // namespace VeldmarkStudio::Brannock
