#pragma once
// The binding of the run-long level presenter to this lobby's level badge.
namespace VeldmarkStudio::Brannock {
class ExpView;
}  // namespace VeldmarkStudio::Brannock

namespace Brannock::App {

// Points the level presenter at `view` while the view lives (the presenter outlives every lobby,
// so it must never keep a view that is gone).
void BindLevelView(VeldmarkStudio::Brannock::ExpView& view);

}  // namespace Brannock::App
