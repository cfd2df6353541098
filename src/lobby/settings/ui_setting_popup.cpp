#include "lobby/settings/ui_setting_popup.h"

#include "economy/experience/exp_presenter.h"
#include "economy/music/music_volumes.h"
#include "economy/services/account_service.h"
#include "lobby/ui_boost.h"
#include "platform/audio/audio.h"
#include "platform/runtime/application.h"
#include "platform/runtime/engine.h"
#include "platform/store/store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "player/handheld_controller.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

namespace {

// The game record's reset leaves the boost's timer alone; a first launch starts a full recharge
// with no boost bought, so the reset of all data does the same.
void ResetBoostAsOnFirstLaunch() {
    GlobalDataController::BoostStart = false;
    if (auto* presenter = Engine::FindObjectOfType<UIBoostPresenter>(); presenter != nullptr && presenter->Model.get() != nullptr) {
        presenter->ResetBoost();
        return;
    }
    if (auto* model = Engine::FindObjectOfType<UIBoostModel>()) {
        model->CreateTimeset(GlobalDataController::BoostRechargeTime);
        return;
    }
    // Not in the lobby: the lobby's boost makes its first-launch timer when the key is missing.
    Engine::PlayerPrefs::DeleteKey(UIBoostModel::SaveKey);
}

}  // namespace

// ---------------------------------------------------------------- view

void UISettingPopupView::OnValueChangedForSoundSlider(const Engine::UI::Slider& slider) {
    SoundSliderValueChangeEvent.Invoke(slider.value());
}

void UISettingPopupView::OnValueChangedForMusicSlider(const Engine::UI::Slider& slider) {
    MusicSliderValueChangeEvent.Invoke(slider.value());
}

void UISettingPopupView::OnValueChangedForVibrationOn(bool value) {
    VibrationValueChangeEvent.Invoke(value);
    if (!value) return;
    // The vibration service never fails loudly; a device without one simply feels nothing.
    if (auto* handheld = Common::HandheldController::Instance; handheld != nullptr && handheld->MyVibrate != nullptr) {
        handheld->MyVibrate->DoVibrate(kVibrationMilliseconds);
    }
}

void UISettingPopupView::ClickReset() { ClickResetEvent.Invoke(); }

void UISettingPopupView::SetMusicSlider(float value) {
    if (Engine::UI::Slider* slider = MusicSlider.get()) slider->SetValueWithoutNotify(value);
}

void UISettingPopupView::SetSoundSlider(float value) {
    if (Engine::UI::Slider* slider = SoundSlider.get()) slider->SetValueWithoutNotify(value);
}

void UISettingPopupView::SetVibrationToggles(bool value) {
    // Off first: in a group that keeps one toggle on, switching On off needs Off to be on already.
    if (Engine::UI::Toggle* off = OffToggle.get(); off != nullptr && !value) off->SetIsOnWithoutNotify(true);
    if (Engine::UI::Toggle* on = OnToggle.get()) on->SetIsOnWithoutNotify(value);
    if (Engine::UI::Toggle* off = OffToggle.get(); off != nullptr && value) off->SetIsOnWithoutNotify(false);
}

void UISettingPopupView::UpdateInfo(const std::string& uid, const std::string& version) {
    if (Engine::UI::Text* t = UID.get()) t->SetText(uid);
    if (Engine::UI::Text* t = Version.get()) t->SetText(version);
}

// ---------------------------------------------------------------- popup presenter

void UISettingPopupPresenter::Awake() {
    UISettingPopupView* view = View.get();
    if (view == nullptr) return;
    view->ClickResetEvent.AddListener(this, &UISettingPopupPresenter::ResetListener);
    view->MusicSliderValueChangeEvent.AddListener(this, &UISettingPopupPresenter::OnValueChangedForMusicSlider);
    view->SoundSliderValueChangeEvent.AddListener(this, &UISettingPopupPresenter::OnValueChangedForSoundSlider);
    view->VibrationValueChangeEvent.AddListener(this, &UISettingPopupPresenter::OnValueChangedForVibrationToggle);
}

void UISettingPopupPresenter::Start() {
    UID = AccountService::Instance != nullptr ? AccountService::Instance->UserID : std::string();
    Version = "V " + Engine::Application::version();
    Show();
}

void UISettingPopupPresenter::Show() {
    Load();
    UISettingPopupView* view = View.get();
    if (view == nullptr) return;
    view->SetMusicSlider(musicValue);
    view->SetSoundSlider(soundValue);
    view->SetVibrationToggles(vibrationValue);
    view->UpdateInfo(UID, Version);
}

void UISettingPopupPresenter::Load() {
    const GlobalDataController* game = GlobalDataController::Instance;
    if (game == nullptr) return;
    musicValue = game->MusicValue();
    soundValue = game->SoundValue();
    vibrationValue = game->VibrationValue();
}

void UISettingPopupPresenter::Save() {
    if (auto* settings = Engine::FindObjectOfType<UISettingPresenter>()) settings->Save(musicValue, soundValue, vibrationValue);
}

void UISettingPopupPresenter::OnValueChangedForMusicSlider(float value) {
    musicValue = value;
    Engine::AudioSystem::Current().SetPlaylistMasterVolume(value);
}

void UISettingPopupPresenter::OnValueChangedForSoundSlider(float value) {
    soundValue = value;
    Engine::AudioSystem::Current().SetMasterVolume(value);
}

void UISettingPopupPresenter::OnValueChangedForVibrationToggle(bool value) { vibrationValue = value; }

void UISettingPopupPresenter::ResetListener() {
    GlobalDataController* game = GlobalDataController::Instance;
    if (game == nullptr) return;
    game->AllReset();
    ResetBoostAsOnFirstLaunch();
    // The lobby behind the popup shows the reset progress at once: its level synchronisations
    // (the choosers, the map selection) publish their items again for the first level.
    for (const auto& listener : ExpPresenter::LobbyLevelListeners) listener(GlobalDataController::PlayerLevel);
    // The popup would otherwise still hold the old values, and a Save after the reset would
    // write them back over it; the audio follows the reset volumes too.
    Show();
    ApplyVolumes(Engine::AudioSystem::Current(), musicValue, soundValue);
}

// ---------------------------------------------------------------- settings component

void UISettingPresenter::Start() {
    Load();
    ApplySettingData();
}

void UISettingPresenter::Load() {
    const GlobalDataController* game = GlobalDataController::Instance;
    if (game == nullptr) return;
    musicValue = game->MusicValue();
    soundValue = game->SoundValue();
    vibrationValue = game->VibrationValue();
}

void UISettingPresenter::ApplySettingData() { ApplyVolumes(Engine::AudioSystem::Current(), musicValue, soundValue); }

void UISettingPresenter::Save(float music, float sound, bool vibration) {
    musicValue = music;
    soundValue = sound;
    vibrationValue = vibration;
    GlobalDataController* game = GlobalDataController::Instance;
    if (game == nullptr) return;
    game->SetSoundValue(sound);
    game->SetMusicValue(music);
    game->SetVibrationValue(vibration);
}

}  // namespace VeldmarkStudio::Brannock
