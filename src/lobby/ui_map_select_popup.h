#pragma once
// The map chooser: the arrows step through the maps, the chosen map becomes the global selection
// and the start button's target scene, its tile shows whether the player's level unlocks it, and
// the round chooser is told to offer that map's starting rounds.
#include <string_view>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class Button;
class SceneTransition;
class Text;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock {

class ExpPresenter;
class UIMapItemPresenter;
class UIMapModel;
class UIRoundSelectPresenter;

class UIMapSelectPopupView final : public Engine::Component {
public:
    using ChangeEvent = Engine::Event<int>;

    int MaxMapIndex = 0;  // the number of maps
    Engine::Ref<Engine::UI::Text> Name;
    // Index 0 the left arrow, index 1 the right one.
    std::vector<Engine::Ref<Engine::UI::Button>> Btns;
    ChangeEvent MapChangeEvent;

    // Step the selected map by one, kept within the list; raise MapChangeEvent, then store it.
    void LeftClick() { StepBy(-1); }
    void RightClick() { StepBy(1); }
    // A usable map: the arrows rest; a locked one: they glow and pulse, inviting another choice.
    void UpdateButton(bool usable);
    void SetLeftBtn(bool value) { SetArrow(0, value); }
    void SetRightBtn(bool value) { SetArrow(1, value); }
    void UpdateInfo(std::string_view name);

private:
    void StepBy(int delta);
    void SetArrow(std::size_t index, bool value);
};

class UIMapSelectPopupPresenter final : public Engine::Component {
public:
    using UpdateUseAble = Engine::Event<bool>;

    Engine::Ref<UIMapSelectPopupView> View;
    UIMapModel* Model = nullptr;
    Engine::Ref<UIRoundSelectPresenter> RoundSelectPresenter;
    UpdateUseAble UpdateUseAbleEvent;
    Engine::Ref<Engine::UI::SceneTransition> SceneTransition;  // the start button's
    Engine::Ref<UIMapItemPresenter> mapItem;

    // Makes the map current: name, tile, arrows, global selection, usability, rounds, target scene.
    void UpdateInfo(int mapIndex);
    // Refreshes the tile: padlock and level needed when the player's level is below the map's.
    void UpdateItem(int mapIndex);
    // Both arrows, less the left one on the first map and the right one on the last.
    void UpdateSelectButton(int mapIndex);
    // The player's level is known or changed: unlocks are looked at again.
    void DoSynchronization(int currentLevel);

    // The selected map index of the game state, kept within the list.
    [[nodiscard]] int SelectedIndex() const;

protected:
    void Awake() override;
    void Start() override;

private:
    [[nodiscard]] int PlayerLevel() const;
    [[nodiscard]] int MapCount() const;

    Engine::Ref<ExpPresenter> expPresenter;
};

// Lets the level presenter reach the lobby's map chooser whenever the lobby is loaded (once per run).
void ListenToLevelForMaps();

}  // namespace VeldmarkStudio::Brannock
