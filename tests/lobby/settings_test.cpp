/*
 * Drives the settings popup through its own controls and compares three places a value can be: the
 * audio system, the game state and the record in the store. Sliders and toggles change what is
 * heard or pending, and the save button carries it to the game state and the record. The fixture
 * builds the lobby models and a fake rumble device first; a test then calls Open before it uses
 * Part or Press, which look inside the popup opened last.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lobby/settings/setting_popup_builder.h"
#include "lobby/settings/ui_setting_popup.h"
#include "lobby_models_fixture.h"
#include "platform/audio/audio.h"
#include "platform/runtime/application.h"
#include "platform/runtime/transform.h"
#include "platform/store/record_json.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/vibration/vibrator.h"
#include "player/handheld_controller.h"

namespace VeldmarkStudio::Brannock {
namespace {

using G = GlobalDataController;

// Stands in for the phone's vibrator and notes the length of each rumble. The log is the fixture's
// vector, held by reference, because the controller owns the device and the test can only read the
// vector; it must outlive the device.
class Rumbles final : public Engine::IRumbleDevice {
public:
    explicit Rumbles(std::vector<std::int64_t>& log) : log_(log) {}
    bool Available() override { return true; }
    bool Rumble(std::int64_t milliseconds) override {
        log_.push_back(milliseconds);
        return true;
    }
    void Stop() override {}

private:
    std::vector<std::int64_t>& log_;
};

class SettingsTest : public Testing::LobbyModelsTest {
protected:
    Engine::GameObject* popup = nullptr;
    UISettingPopupPresenter* presenter = nullptr;
    UISettingPresenter* settings = nullptr;
    std::vector<std::int64_t> rumbles;

    void SetUp() override {
        LobbyModelsTest::SetUp();
        settings = AddSettingPresenter(Make("Settings"));
        // The controller gets a factory, not a device, and the lambda captures the fixture, so
        // each device it makes writes to the same log.
        Make("Handheld")->AddComponent<Common::HandheldController>(
            [this] { return std::unique_ptr<Engine::IRumbleDevice>(std::make_unique<Rumbles>(rumbles)); });
        Frames(1);
    }

    // Each call makes a new popup and points `popup` and `presenter` at it; an earlier popup is
    // not destroyed here.
    void Open() {
        RegisterSettingPopupTemplate(world);
        popup = Engine::Instantiate(kSettingPopupTemplate, canvas->transform());
        presenter = popup->GetComponent<UISettingPopupPresenter>();
        Frames(30);  // started and faded in
    }
    template <class W>
    [[nodiscard]] W* Part(const char* name) const {
        // Looks among the popup's own parts first, then inside the reset question, so tests can
        // name the question's buttons without a path. Returns null when neither has the name or
        // the object lacks a W.
        Engine::Transform* t = popup->transform()->Find(name);
        if (t == nullptr) t = popup->transform()->Find(std::string(kSettingResetConfirm) + "/" + name);
        return t != nullptr ? t->gameObject()->template GetComponent<W>() : nullptr;
    }
    void Press(const char* name) {
        auto* button = Part<Engine::UI::Button>(name);
        ASSERT_NE(button, nullptr) << name;
        // Runs the click handler directly, without checking that the button is shown or responds.
        button->onClick.Invoke();
    }
    [[nodiscard]] static Engine::AudioSystem& Audio() { return Engine::AudioSystem::Current(); }
    // Reads the record afresh from the store, so a value changed only in memory does not show. It
    // also fails the test if no record can be loaded.
    [[nodiscard]] G::Data Saved() const {
        G::Data data;
        EXPECT_EQ(Engine::LoadRecord(G::SaveKey, data), Engine::LoadOutcome::Loaded);
        return data;
    }
};

TEST_F(SettingsTest, TheSceneStartsWithTheStoredVolumes) {
    game->SetMusicValue(0.25f);
    game->SetSoundValue(0.75f);
    // The presenter from SetUp had its frame before these volumes were set, so a new one is made
    // to start with them. The two values differ, so music and sound swapped would be caught.
    auto* another = Make("Another scene's settings")->AddComponent<UISettingPresenter>();
    (void)another;
    Frames(1);
    EXPECT_FLOAT_EQ(Audio().playlistMasterVolume(), 0.25f);
    EXPECT_FLOAT_EQ(Audio().masterVolume(), 0.75f);
}

TEST_F(SettingsTest, OpeningShowsTheStoredValuesTheIdAndTheVersion) {
    for (const bool vibration : {true, false}) {
        SCOPED_TRACE(vibration);
        game->SetMusicValue(0.4f);
        game->SetSoundValue(0.9f);
        game->SetVibrationValue(vibration);
        Open();
        EXPECT_FLOAT_EQ(Part<Engine::UI::Slider>(kSettingMusicSlider)->value(), 0.4f);
        EXPECT_FLOAT_EQ(Part<Engine::UI::Slider>(kSettingSoundSlider)->value(), 0.9f);
        EXPECT_EQ(Part<Engine::UI::Toggle>(kSettingVibrationOnToggle)->isOn(), vibration);
        EXPECT_EQ(Part<Engine::UI::Toggle>(kSettingVibrationOffToggle)->isOn(), !vibration);
        // The log is not cleared between rounds, so this covers opening with vibration on as well
        // as off.
        EXPECT_TRUE(rumbles.empty()) << "showing the stored value is not switching it";
        // Not signed in: no id, and the version after "V ".
        EXPECT_EQ(Part<Engine::UI::Text>(kSettingUID)->text(), "");
        EXPECT_EQ(Part<Engine::UI::Text>(kSettingVersion)->text(), "V " + Engine::Application::version());
        // The old popup goes before the next round opens its own on the same canvas.
        Engine::Object::Destroy(popup);
        Frames(1);
    }
}

TEST_F(SettingsTest, SlidersMoveTheAudioAtOnceAndTheRecordOnlyOnSave) {
    Open();
    Part<Engine::UI::Slider>(kSettingMusicSlider)->SetValue(0.3f);
    Part<Engine::UI::Slider>(kSettingSoundSlider)->SetValue(0.6f);
    EXPECT_FLOAT_EQ(Audio().playlistMasterVolume(), 0.3f) << "music";
    EXPECT_FLOAT_EQ(Audio().masterVolume(), 0.6f) << "sound";
    EXPECT_FLOAT_EQ(game->MusicValue(), 1.0f) << "not stored yet";
    // The record already exists before the save button is pressed, holding the default of 1.0, so
    // this compares a real load and not an empty result.
    EXPECT_FLOAT_EQ(Saved().MusicValue, 1.0f);

    Press(kSettingSaveButton);
    EXPECT_FLOAT_EQ(game->MusicValue(), 0.3f);
    EXPECT_FLOAT_EQ(game->SoundValue(), 0.6f);
    EXPECT_FLOAT_EQ(Saved().MusicValue, 0.3f);
    EXPECT_FLOAT_EQ(Saved().SoundValue, 0.6f);
}

TEST_F(SettingsTest, ClosingWithoutSavingKeepsAndPlaysTheStoredVolumes) {
    game->SetMusicValue(0.8f);
    Open();
    Part<Engine::UI::Slider>(kSettingMusicSlider)->SetValue(0.1f);
    EXPECT_FLOAT_EQ(Audio().playlistMasterVolume(), 0.1f);
    // The audio plays at 0.1 by now, so closing has to put the stored 0.8 back as well as leave
    // the record alone.
    Press(kSettingCloseButton);
    EXPECT_FLOAT_EQ(game->MusicValue(), 0.8f);
    EXPECT_FLOAT_EQ(Saved().MusicValue, 0.8f);
    EXPECT_FLOAT_EQ(Audio().playlistMasterVolume(), 0.8f);
}

TEST_F(SettingsTest, VibrationSwitchesAndBuzzesOnlyWhenSwitchedOn) {
    Open();
    // Only the off toggle is touched; the on toggle must follow it, as the two act as a pair.
    Part<Engine::UI::Toggle>(kSettingVibrationOffToggle)->SetIsOn(true);
    EXPECT_FALSE(Part<Engine::UI::Toggle>(kSettingVibrationOnToggle)->isOn());
    EXPECT_FALSE(presenter->VibrationValue());
    EXPECT_TRUE(rumbles.empty());
    Press(kSettingSaveButton);
    EXPECT_FALSE(game->VibrationValue());
    EXPECT_FALSE(Saved().VibrationValue);

    // A second popup shows that the saved choice is read back, and its presenter starts from
    // vibration off.
    Open();
    EXPECT_TRUE(Part<Engine::UI::Toggle>(kSettingVibrationOffToggle)->isOn());
    Part<Engine::UI::Toggle>(kSettingVibrationOnToggle)->SetIsOn(true);
    EXPECT_TRUE(presenter->VibrationValue());
    // Exactly one rumble of 20 ms in the whole test: switching off, saving and reopening added
    // none.
    EXPECT_EQ(rumbles, (std::vector<std::int64_t>{20}));
    Press(kSettingSaveButton);
    EXPECT_TRUE(Saved().VibrationValue);
}

TEST_F(SettingsTest, TheResetAsksFirstAndKeepsEverythingOnNo) {
    // The check for 900 at the end relies on the wallet starting at 0.
    coins->AddCoin(900);
    game->SetMusicValue(0.5f);
    Open();
    // The question is part of the popup from the start and is only switched active and inactive,
    // so this pointer stays good through both presses.
    auto* confirm = popup->transform()->Find(kSettingResetConfirm)->gameObject();
    EXPECT_FALSE(confirm->activeSelf());
    Press(kSettingResetButton);
    EXPECT_TRUE(confirm->activeSelf());
    Press(kSettingResetNoButton);
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_EQ(coins->GetCoin(), 900);
    EXPECT_FLOAT_EQ(game->MusicValue(), 0.5f);
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
