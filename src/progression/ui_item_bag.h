#pragma once
// The stage's item bag: the coins, XP and gems collected in the field, paid out (possibly
// doubled) when the stage ends, with a popup that shows the running totals while game time stands.
#include <memory>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "state/stage_parts.h"

namespace Engine {
class Animator;
}
namespace Engine::UI {
class Popup;
class PopupOpener;
class Text;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock::UI {

class UIItemBagView final : public Engine::Component {
public:
    static constexpr float kPongScale = 1.2f;
    static constexpr float kPongSeconds = 0.12f;

    Engine::Event<> ClickEvent;
    Engine::Ref<Engine::Animator> Animator;  // its own object's, when not set

    // Plays "Idle" from its start, then sets "Pong"; a bag without an animation bounces instead.
    void DoPong();
    void ButtonClick() { ClickEvent.Invoke(); }

protected:
    void Awake() override;
};

class UIItemBagPresenter final : public Engine::Component, public IStageRewardBag {
public:
    // Message types of the big on-screen messages.
    static constexpr int kCoinMessage = 2;
    static constexpr int kXPMessage = 3;
    static constexpr int kGemMessage = 4;
    static constexpr float kMessageEndScale = 1.5f;

    Engine::Ref<UIItemBagView> View;
    int StageGainedXP = 0;
    int StageGainedCoin = 0;
    int StageGainedGem = 0;
    Engine::Ref<Engine::UI::PopupOpener> PopupOpener;  // its own object's, when not set

    void AddCoin(int value);
    void AddXP(int value);
    void AddGem(int value);
    // Adds `round` coins and XP.
    void UpdateDefaultReward(int round);
    // Opens the bag popup and stops game time.
    void ButtonClick();

    // IStageRewardBag
    [[nodiscard]] int GainedCoin() const override { return StageGainedCoin; }
    [[nodiscard]] int GainedXP() const override { return StageGainedXP; }
    [[nodiscard]] int GainedGem() const override { return StageGainedGem; }
    void GainReward(int times) override;
    [[nodiscard]] bool IsPopupOpen() const override;
    void ClosePopup() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Mirror() const;
    void Pong();
};

class UIItmeBagPopupView final : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> Coin;
    Engine::Ref<Engine::UI::Text> Exp;
    Engine::Ref<Engine::UI::Text> Gem;
    Engine::Event<> CloseEvent;

    void UpdateInfo(int exp, int coin, int gem);
    void ClickClose() { CloseEvent.Invoke(); }
};

class UIItmeBagPopupPresenter final : public Engine::Component {
public:
    Engine::Ref<UIItmeBagPopupView> View;
    Engine::Ref<UIItemBagPresenter> Model;  // the stage's bag, found when created
    Engine::Ref<Engine::UI::Popup> Popup;   // its own object's, when not set

    void UpdateInfo();
    // Game time runs again (scale 1, physics step 0.02 s) and the popup closes.
    void ClickClose();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace VeldmarkStudio::Brannock::UI
