#pragma once
// The gamble confirmation popup's template, built in code for lobby scenes without authored
// screens. A built template has no object to write into before the copy, so the card goes to the
// opened copy: set its presenter's CardSetting (or point a linker's FromPresenter at it and Send),
// then UpdateView().
namespace Engine {
class World;
}

namespace VeldmarkStudio::Brannock {

inline constexpr const char* kGamblePopupTemplate = "UINotifyGamblePopup";
inline constexpr const char* kGambleYesButtonName = "Gamble Yes Button";
inline constexpr const char* kGambleNoButtonName = "Gamble No Button";

// Registers the template (once per world); it uses the bag's gem picture.
void RegisterGamblePopup(Engine::World& world);

}  // namespace VeldmarkStudio::Brannock
