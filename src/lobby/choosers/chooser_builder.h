#pragma once
// The three choosers and their information popups as object trees, for the lobby scene. Every
// button a player (or the bot) presses has a stable object name below, unique in the lobby.
//
//   auto choosers = BuildChoosers(canvas->transform(), cardModel);   // the row of three
//   or BuildGunChooser(...), BuildAmmoChooser(...), BuildPlayerChooser(...) one at a time, then
//   AddSelectionPurchases(someLobbyObject) once.
#include "platform/ui/ui_builder.h"

namespace Engine {
class GameObject;
class Transform;
class World;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class UICardModel;
class UIGunSelectPresenter;
class UIAmmoSelectPresenter;
class UIPlayerSelectPresenter;
class UISelectionPurchases;

inline constexpr const char* kGunChooser = "Gun Chooser";
inline constexpr const char* kGunLeftButton = "Gun Left Button";
inline constexpr const char* kGunRightButton = "Gun Right Button";
inline constexpr const char* kGunBuyButton = "Gun Buy Button";
inline constexpr const char* kGunInfoButton = "Gun Info Button";

inline constexpr const char* kAmmoChooser = "Ammo Chooser";
inline constexpr const char* kAmmoLeftButton = "Ammo Left Button";
inline constexpr const char* kAmmoRightButton = "Ammo Right Button";
inline constexpr const char* kAmmoBuyButton = "Ammo Buy Button";
inline constexpr const char* kAmmoInfoButton = "Ammo Info Button";

inline constexpr const char* kCharacterChooser = "Character Chooser";
inline constexpr const char* kCharacterLeftButton = "Character Left Button";
inline constexpr const char* kCharacterRightButton = "Character Right Button";
inline constexpr const char* kCharacterBuyButton = "Character Buy Button";
inline constexpr const char* kCharacterInfoButton = "Character Info Button";

// Parts every chooser has, found under its root by these names.
inline constexpr const char* kChooserName = "Name";
inline constexpr const char* kChooserPicture = "Picture";
inline constexpr const char* kChooserPrice = "Price";
inline constexpr const char* kChooserStatus = "Status";

// The information popups (registered templates) and their close buttons.
inline constexpr const char* kGunInfoPopupTemplate = "UIGunInfoPopup";
inline constexpr const char* kAmmoInfoPopupTemplate = "UIAmmoInfoPopup";
inline constexpr const char* kCharacterInfoPopupTemplate = "UIPlayerInfoPopup";
inline constexpr const char* kInfoPopupCloseButton = "Info Popup Close Button";

// Registers the three information popups (once per world).
void RegisterChooserInfoPopupTemplates(Engine::World& world);

// One chooser at `place` under `parent` (a place under 200 units high gets the short layout); `model` is the lobby's card list (found in the scene
// when null). The chooser publishes its card on its first frame.
UIGunSelectPresenter* BuildGunChooser(Engine::Transform* parent, const Engine::UI::RectSpec& place, UICardModel* model);
UIAmmoSelectPresenter* BuildAmmoChooser(Engine::Transform* parent, const Engine::UI::RectSpec& place, UICardModel* model);
UIPlayerSelectPresenter* BuildPlayerChooser(Engine::Transform* parent, const Engine::UI::RectSpec& place, UICardModel* model);

// The receiver of the confirmation popup's purchases (one per lobby).
UISelectionPurchases* AddSelectionPurchases(Engine::GameObject* owner);

// Adds (once) to the experience presenter's lobby level listeners the republishing of the loaded
// lobby's three choosers, so a level reached unlocks what they show at once.
void RegisterChoosersForLevelReports();

struct Choosers {
    UIGunSelectPresenter* gun = nullptr;
    UIAmmoSelectPresenter* ammo = nullptr;
    UIPlayerSelectPresenter* character = nullptr;
    UISelectionPurchases* purchases = nullptr;
};

// The three side by side along the bottom of the screen (`parent` a full-screen canvas), with
// the purchase receiver, the popup templates and the level reports.
Choosers BuildChoosers(Engine::Transform* parent, UICardModel* model);
// The three stacked, short panels under the heading of a column at least 300 x 430 (the lobby's
// loadout place), with the same receiver, templates and level reports.
Choosers BuildLoadoutChoosers(Engine::Transform* column, UICardModel* model);

}  // namespace VeldmarkStudio::Brannock
