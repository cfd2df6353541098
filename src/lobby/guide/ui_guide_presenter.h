#pragma once
// The named monster's approach guide in a stage: a card with the monster's name and icon on a
// track of positions (0: it arrives this round, n: n rounds away) that slides one position closer
// at each round start, shown for six seconds each time, with the monster's resistances listed
// one after another underneath. The stage manager drives it through StageParts::Guide.
#include <string>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"
#include "state/stage_parts.h"

namespace Engine {
class Transform;
namespace UI {
class CanvasGroup;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class MonsterSettings;
class UIResistanceItemPresenter;

// One card on the track.
class GuideItem final : public Engine::Component {
public:
    static inline int Index = 0;  // counts every card ever made, so names stay unique

    int PivotNumber = 0;
    std::string Name;
    Engine::Ref<Engine::UI::Text> Title;
    Engine::Ref<Engine::UI::Image> MonsterIcon;

    GuideItem() { ++Index; }
    // The monster's name and icon; without a record nothing changes (logged).
    void SetItem(const VeldmarkStudio::Brannock::MonsterSettings* monsterSettings);
};

class UIGuideView final : public Engine::Component {
public:
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kMoveSeconds = 0.3f;

    std::vector<Engine::Ref<Engine::Transform>> Pivots;  // index = rounds still to go
    Engine::Ref<Engine::UI::CanvasGroup> CanvasGroup;

    // Fades the guide in (from 0) or out (from 1).
    void SetActivate(bool value);
    // Puts the card on the position at once.
    void Anchor(GuideItem& item, int pivotIndex);
    // Slides the card to the position.
    void MoveItem(int pivotNumber, GuideItem& item);
};

class UIGuidePresenter final : public Engine::Component, public IStageGuide {
public:
    static constexpr float kLeadSeconds = 1.0f;     // the guide is in view before the card moves
    static constexpr float kShownSeconds = 5.0f;    // after the move, until it fades out
    static constexpr float kResistanceStep = 0.5f;  // between the resistance items
    static constexpr float kResistanceShown = 4.5f;
    static constexpr float kResistanceGap = 10.0f;  // units between two resistance items

    std::string ItemTemplate;  // template of a guide card
    std::vector<Engine::Ref<GuideItem>> GuideItems;
    Engine::Ref<UIGuideView> View;
    const VeldmarkStudio::Brannock::MonsterSettings* MonsterSettings = nullptr;  // the monster announced
    Engine::Ref<Engine::Transform> Resistance;  // parent of the resistance row
    std::string ResistanceItemTemplate;
    std::vector<Engine::Ref<UIResistanceItemPresenter>> ResistanceItemList;

    void ShowGuide(bool isCrate, int pivot);
    void SetActivate(bool value);
    void MakeItem(int pivotIndex);
    void MoveAllItem();
    void RemoveCompleteItem() override;
    void MakeResistanceItem();
    void RunShowingItem();

    // ---- the stage manager's calls
    void ShowNamedMonster(const VeldmarkStudio::Brannock::MonsterSettings* monster, int roundsLeft) override;
    void MoveGuide() override { ShowGuide(false, -1); }
    void HideGuide() override;

    [[nodiscard]] bool IsShowing() const { return IsCoroutineRunning(guideControlRoutine); }
    [[nodiscard]] bool IsShowingResistances() const { return IsCoroutineRunning(showingRoutine); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine GuideControl(bool isCrate, int pivot);
    Engine::Routine ShowingItems();
    void DestroyResistanceItems();

    Engine::RoutineHandle guideControlRoutine;
    Engine::RoutineHandle showingRoutine;
    std::vector<std::string> removeItem;
    Engine::Ref<GuideItem> lastItem;
    Engine::Ref<UIResistanceItemPresenter> lastResistance;
    Engine::Wait::SecondsWait WFS = Engine::Wait::Seconds(kResistanceStep);
};

}  // namespace VeldmarkStudio::Brannock
