#pragma once
// The lobby's start button: usable only while the shown character, gun, ammunition and map are
// all usable; it shows the energy the start costs, spends it and moves to the map's stage scene,
// or, with too little energy, opens the notice that offers a start with reduced health.
#include <string_view>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine::UI {
class CanvasGroup;
class PopupOpener;
class SceneTransition;
class Text;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock {

class EnergyPresenter;

class UIStartButtonView final : public Engine::Component {
public:
    float Alpha = 0.25f;  // the button's alpha while it cannot be used
    Engine::Ref<Engine::UI::Text> Energy;
    Engine::Ref<Engine::UI::Text> Boost;
    Engine::Event<> StartClickEvent;

    void StartClick() { StartClickEvent.Invoke(); }
    // Usable: opaque, pulsing, takes input; unusable: faint, still and passes input by.
    void UpdateValue(bool usable);
    void UpdateEnergy(std::string_view energy);
    void EffectEnergy();
    // "ON" or "OFF".
    void SetBoost(bool value);

    [[nodiscard]] Engine::UI::CanvasGroup* Group() const { return canvasGroup.get(); }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
};

class UIStartButtonPresenter final : public Engine::Component {
public:
    using UpdateUseAble = Engine::Event<bool>;
    static constexpr float kSceneDelay = 0.2f;
    static constexpr float kEnergyHintSeconds = 3.0f;

    Engine::Ref<UIStartButtonView> View;
    EnergyPresenter* energyPresenter = nullptr;
    Engine::Ref<Engine::UI::SceneTransition> sceneTransition;
    UpdateUseAble UpdateUseAbleEvent;
    Engine::Event<> StageStartEvent;
    Engine::Ref<Engine::UI::PopupOpener> PopupOpener;  // the no-energy notice

    void UpdateValueFromCharacter(bool value) { Store(useAbleCharacter, value); }
    void UpdateValueFromAmmo(bool value) { Store(useAbleAmmo, value); }
    void UpdateValueFromGun(bool value) { Store(useAbleGun, value); }
    void UpdateValueFromMap(bool value) { Store(useAbleMap, value); }
    void UpdateValue();
    // The cost of the next start for the highest selectable round and the chosen one.
    void UpdateEnergy(int pivotCount, int roundCount);
    // Starts (spending the cost) or, short of energy, opens the notice and the energy hint.
    void StartClick();
    // StageStartEvent now, the transition to the map's scene a moment later.
    void GoToScene();

    [[nodiscard]] bool IsUsable() const { return useAbleCharacter && useAbleAmmo && useAbleGun && useAbleMap; }
    [[nodiscard]] int Energy() const { return energy; }
    // A start is under way: the scene is about to change and further presses do nothing.
    [[nodiscard]] bool IsStarting() const { return starting; }

protected:
    void Awake() override;

private:
    void Store(bool& flag, bool value);
    Engine::Routine ButtonAnimaitonRoutine();
    Engine::Routine SceneTransitionSoon();
    void SceneTransition();
    [[nodiscard]] int CurrentEnergy() const;

    bool useAbleCharacter = false;
    bool useAbleAmmo = false;
    bool useAbleGun = false;
    bool useAbleMap = false;
    int energy = 0;
    bool starting = false;
    Engine::RoutineHandle buttonAnimaitonRoutine;
};

}  // namespace VeldmarkStudio::Brannock
