#pragma once
// The settings popup: music and sound volumes, vibration on or off, the player's cloud id and the
// game's version, and the reset of all saved data. The sliders move the audio at once; the game
// record hears of the values only when the popup is saved (through UISettingPresenter).
#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class Slider;
class Text;
class Toggle;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock {

class UISettingPopupView final : public Engine::Component {
public:
    using OnValueChangeEvent = Engine::Event<float>;
    using OnValueChangeBoolEvent = Engine::Event<bool>;

    static constexpr int kVibrationMilliseconds = 20;

    Engine::Ref<Engine::UI::Slider> SoundSlider;
    Engine::Ref<Engine::UI::Slider> MusicSlider;
    Engine::Ref<Engine::UI::Toggle> OffToggle;
    Engine::Ref<Engine::UI::Toggle> OnToggle;
    Engine::Ref<Engine::UI::Text> UID;
    Engine::Ref<Engine::UI::Text> Version;
    OnValueChangeEvent SoundSliderValueChangeEvent;
    OnValueChangeEvent MusicSliderValueChangeEvent;
    OnValueChangeBoolEvent VibrationValueChangeEvent;
    Engine::Event<> ClickResetEvent;

    void OnValueChangedForSoundSlider(const Engine::UI::Slider& slider);
    void OnValueChangedForMusicSlider(const Engine::UI::Slider& slider);
    // Switching vibration on buzzes once, so the player feels what was chosen.
    void OnValueChangedForVibrationOn(bool value);
    void ClickReset();

    void SetMusicSlider(float value);
    void SetSoundSlider(float value);
    // On shows `value`, Off its opposite; neither raises its change.
    void SetVibrationToggles(bool value);
    void UpdateInfo(const std::string& uid, const std::string& version);
};

class UISettingPopupPresenter final : public Engine::Component {
public:
    Engine::Ref<UISettingPopupView> View;

    // Copies the three values from the game state.
    void Load();
    // Hands the three values to the scene's settings component, which stores them.
    void Save();
    void OnValueChangedForMusicSlider(float value);
    void OnValueChangedForSoundSlider(float value);
    void OnValueChangedForVibrationToggle(bool value);
    // Resets every saved record, then shows the values the reset left.
    void ResetListener();

    [[nodiscard]] float MusicValue() const { return musicValue; }
    [[nodiscard]] float SoundValue() const { return soundValue; }
    [[nodiscard]] bool VibrationValue() const { return vibrationValue; }
    [[nodiscard]] const std::string& ShownUID() const { return UID; }
    [[nodiscard]] const std::string& ShownVersion() const { return Version; }

protected:
    void Awake() override;
    void Start() override;

private:
    void Show();

    std::string UID;
    std::string Version;
    float musicValue = 1.0f;
    float soundValue = 1.0f;
    bool vibrationValue = true;
};

// Applies the stored volumes to the audio when its scene starts, and stores the popup's values.
class UISettingPresenter final : public Engine::Component {
public:
    void Load();
    // Master volume = sound, playlist master volume = music.
    void ApplySettingData();
    // Stores sound, then music, then vibration in the game state (each saved at once).
    void Save(float musicValue, float soundValue, bool vibrationValue);

    [[nodiscard]] float MusicValue() const { return musicValue; }
    [[nodiscard]] float SoundValue() const { return soundValue; }
    [[nodiscard]] bool VibrationValue() const { return vibrationValue; }

protected:
    void Start() override;

private:
    float musicValue = 1.0f;
    float soundValue = 1.0f;
    bool vibrationValue = true;
};

}  // namespace VeldmarkStudio::Brannock
