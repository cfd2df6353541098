#pragma once
// The starting-round chooser of the chosen map: rounds 1 to R + 1 are offered, where R is the
// map's furthest round reached divided by five, in single steps and in big steps of ten. Every
// change tells the start button the energy the start will cost.
#include <string_view>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine::UI {
class Text;
}

namespace VeldmarkStudio::Brannock {

namespace Map {
class Setting;
}
class UIStartButtonPresenter;

class UIRoundSelectView final : public Engine::Component {
public:
    Engine::Event<> RoundDownEvent;
    Engine::Event<> RoundUpEvent;
    Engine::Event<> RoundStrongDownEvent;
    Engine::Event<> RoundStrongUpEvent;
    Engine::Ref<Engine::UI::Text> Title;
    Engine::Ref<Engine::UI::Text> Round;
    // Index 0 the single step, index 1 the big step.
    std::vector<Engine::Ref<Engine::GameObject>> Lefts;
    std::vector<Engine::Ref<Engine::GameObject>> Rights;

    void RightClick() { RoundUpEvent.Invoke(); }
    void LeftClick() { RoundDownEvent.Invoke(); }
    void DoubleRightClick() { RoundStrongUpEvent.Invoke(); }
    void DoubleLeftClick() { RoundStrongDownEvent.Invoke(); }

    void SetRound(std::string_view round);
    void SetLeftButtons(bool value) { SetShown(Lefts, 0, value); }
    void SetRightButtons(bool value) { SetShown(Rights, 0, value); }
    void SetLeftDoubleButtons(bool value) { SetShown(Lefts, 1, value); }
    void SetRightDoubleButtons(bool value) { SetShown(Rights, 1, value); }
    // The round number and then the title pulse once.
    void EffectRound();

private:
    static void SetShown(const std::vector<Engine::Ref<Engine::GameObject>>& group, std::size_t index, bool value);
};

class UIRoundSelectPresenter final : public Engine::Component {
public:
    Engine::Ref<UIRoundSelectView> View;
    Map::Setting* Setting = nullptr;  // the chosen map, given by the map chooser

    void Initialize() { Reset(); }
    void Change() { Reset(); }

    void RoundUp() { Step(1); }
    void RoundDown() { Step(-1); }
    void RoundStrongUp() { Step(strongValue); }
    void RoundStrongDown() { Step(-strongValue); }

    // reachedRound / 5 (towards zero); kept as the highest selectable starting round.
    int GetRecalculatedReachedRound(int reachedRound);
    [[nodiscard]] static bool CanUpAndDown(int value, int maxRound) { return value >= 0 && value <= maxRound; }

    [[nodiscard]] int RoundCount() const { return roundCount; }
    [[nodiscard]] int RecalculatedReachedRound() const { return recalculatedReachedRound; }
    [[nodiscard]] static constexpr int StrongValue() { return strongValue; }

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine InitializeSoon();
    void Reset();
    void Step(int delta);
    void Refresh();
    void UpdateButtons();

    int roundCount = 0;
    static constexpr int strongValue = 10;
    int recalculatedReachedRound = 0;
    Engine::Ref<UIStartButtonPresenter> startButton;
};

}  // namespace VeldmarkStudio::Brannock
