#pragma once
// The settings popup as a registered template (opened by the lobby's settings button) and the
// settings component of a scene. Every control a player (or the bot) uses has a stable object
// name below.
//
//   RegisterSettingPopupTemplate(world);
//   settingsButton->AddComponent<PopupOpener>()->SetTemplateName(kSettingPopupTemplate);
//   AddSettingPresenter(lobbyObject);   // applies the stored volumes when the lobby starts
namespace Engine {
class GameObject;
class Transform;
class World;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class UISettingPresenter;

inline constexpr const char* kSettingPopupTemplate = "UISettingPopup";
inline constexpr const char* kSettingMusicSlider = "Setting Music Slider";
inline constexpr const char* kSettingSoundSlider = "Setting Sound Slider";
inline constexpr const char* kSettingVibrationOnToggle = "Setting Vibration On Toggle";
inline constexpr const char* kSettingVibrationOffToggle = "Setting Vibration Off Toggle";
inline constexpr const char* kSettingSaveButton = "Setting Save Button";
inline constexpr const char* kSettingCloseButton = "Setting Close Button";
inline constexpr const char* kSettingResetButton = "Setting Reset Button";
// The question the reset asks first, and its answers.
inline constexpr const char* kSettingResetConfirm = "Setting Reset Confirm";
inline constexpr const char* kSettingResetYesButton = "Setting Reset Yes Button";
inline constexpr const char* kSettingResetNoButton = "Setting Reset No Button";
inline constexpr const char* kSettingUID = "Setting UID";
inline constexpr const char* kSettingVersion = "Setting Version";

// Registers the popup's template (once per world).
void RegisterSettingPopupTemplate(Engine::World& world);
// The popup under `parent` (its presenter starts on the next frame).
Engine::GameObject* BuildSettingPopup(Engine::Transform* parent);
// The scene's settings component on `owner` (one per scene that has the popup).
UISettingPresenter* AddSettingPresenter(Engine::GameObject* owner);

}  // namespace VeldmarkStudio::Brannock
