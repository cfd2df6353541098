#pragma once
// Two small pieces of the lobby's assembly: the saved loadout standing in for the gun,
// ammunition and character choosers until their builder is wired, and the binding of the
// run-long level presenter to this lobby's level badge.
namespace Engine {
class Transform;
}
namespace VeldmarkStudio::Brannock {
class ExpView;
class UICanStartGuiderView;
class UICardModel;
class UIStartButtonPresenter;
}  // namespace VeldmarkStudio::Brannock

namespace Brannock::App {

// Shows the saved gun, ammunition and character under `slot` and tells the start button and the
// hints whether each is usable, as the choosers do when they start.
void AddLoadoutStandIn(Engine::Transform* slot, VeldmarkStudio::Brannock::UICardModel& cards,
                       VeldmarkStudio::Brannock::UIStartButtonPresenter& start, VeldmarkStudio::Brannock::UICanStartGuiderView& guider);

// Points the level presenter at `view` while the view lives (the presenter outlives every lobby,
// so it must never keep a view that is gone).
void BindLevelView(VeldmarkStudio::Brannock::ExpView& view);

}  // namespace Brannock::App
