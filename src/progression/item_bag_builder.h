#pragma once
// The stage screen's item bag: the bag button (top right), the pick-up counter beside it and the
// bag popup's template, built in code for stage scenes without authored screens.
namespace Engine {
class Transform;
class World;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

namespace UI {
class UIItemBagPresenter;
namespace MVP {
class UIItemCountPresent;
}
}  // namespace UI

// Object names, for lookups and for the bot's presses.
inline constexpr const char* kItemBagButtonName = "Item Bag Button";
inline constexpr const char* kItemBagCloseButtonName = "Item Bag Close Button";
inline constexpr const char* kItemBagPopupTemplate = "UIItemBagPopup";
inline constexpr const char* kItemCountObjectName = "Item Count";

// The pictures the bag and the popup use (generated; registered once per world).
void RegisterItemBagSprites(Engine::World& world);
// Registers the bag popup template (once per world).
void RegisterItemBagPopup(Engine::World& world);

struct ItemBagParts {
    UI::UIItemBagPresenter* bag = nullptr;
    UI::MVP::UIItemCountPresent* counter = nullptr;  // null when a counter from an earlier scene lives on
};

// Builds the bag button and the counter under `canvas` (call inside the scene's construction).
// The bag mirrors its starting coins and XP into the global game state when it starts; build the
// stage's coin presenter before it, so that presenter does not take the mirror for a leftover of
// an earlier stage and pay it out early.
ItemBagParts BuildItemBag(Engine::Transform* canvas);

}  // namespace VeldmarkStudio::Brannock
