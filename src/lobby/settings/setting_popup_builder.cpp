/*
 * Builds the settings popup in code, joins its controls to the view and presenter, and gives a
 * scene its UISettingPresenter. A control's change goes from its listener to the view, whose event
 * the popup presenter hears; the values wait there until Save hands them to the
 * UISettingPresenter. The root stays inactive during the building, so its components wake with
 * their references set. Saving and closing both search the scene for a UISettingPresenter, which
 * is why AddSettingPresenter belongs to the setup of a scene with this popup.
 */
#include "lobby/settings/setting_popup_builder.h"

#include "economy/shop_look.h"
#include "lobby/settings/ui_setting_popup.h"
#include "platform/audio/audio.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"

namespace VeldmarkStudio::Brannock {

namespace {

namespace U = Engine::UI;
namespace Look = ShopLook;

// Placed from the sheet's top left corner, so y is negative going down. The caption covers x 40 to
// 240, and the controls of its row start at 250.
U::Text* Label(Engine::Transform* parent, const char* name, const char* text, float y) {
    return U::CreateText(parent, name, U::RectSpec::At({0, 1}, {0, 1}, {40, y}, {200, 44}), text, 26, Look::kText, U::TextAnchor::MiddleLeft);
}

// Takes the same y as the row's label. Starting 8 lower centres the 28 high bar on the 44 high
// label: with y at -100 the label spans -100 to -144 and the bar -108 to -136, both centred on
// -122. The initial 1 lasts until the presenter's Show sets the loaded value.
U::Slider* VolumeSlider(Engine::Transform* parent, const char* name, float y) {
    U::Slider* slider = U::CreateSlider(parent, name, U::RectSpec::At({0, 1}, {0, 1}, {250, y - 8}, {440, 28}), 0.0f, 1.0f, 1.0f);
    return slider;
}

// The caption is a separate child text so that it can take its own ink colour. The button's object
// must carry an Image, which is used here without a check.
U::Button* ColouredButton(Engine::Transform* parent, const char* name, const U::RectSpec& place, const char* label, Engine::Color colour,
                          Engine::Color ink) {
    U::Button* button = U::CreateButton(parent, name, place, "", Look::kButtonSprite);
    button->GetComponent<U::Image>()->SetColor(colour);
    U::Text* text = U::CreateText(button->transform(), "Text", U::RectSpec::Fill(4), label, 26, ink);
    // The caption covers nearly the whole button, so it must not catch the presses meant for it.
    text->SetRaycastTarget(false);
    return button;
}

}  // namespace

Engine::GameObject* BuildSettingPopup(Engine::Transform* parent) {
    Look::EnsureSprites();
    Engine::GameObject* root = U::CreateUiObject(kSettingPopupTemplate, parent, U::RectSpec::At({0.5f, 0.5f}, {}, {740, 540}));
    root->SetActive(false);  // woken once every part is wired
    Engine::Transform* t = root->transform();
    U::CreateImage(t, "Sheet", U::RectSpec::Fill(), Look::kCardSprite, Look::kPanel);
    U::CreateText(t, "Title", U::RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -20}, {500, 50}), "SETTINGS", 38, Look::kText);
    U::Button* close = ColouredButton(t, kSettingCloseButton, U::RectSpec::At({1, 1}, {1, 1}, {-16, -16}, {56, 56}), "X", Look::kMuted, Look::kInk);

    Label(t, "Music Label", "Music", -100);
    U::Slider* music = VolumeSlider(t, kSettingMusicSlider, -100);
    Label(t, "Sound Label", "Sound", -170);
    U::Slider* sound = VolumeSlider(t, kSettingSoundSlider, -170);
    Label(t, "Vibration Label", "Vibration", -240);
    auto* group = root->AddComponent<U::ToggleGroup>();
    // One of the two toggles has to stay on. On is created true and Off false, so the pair already
    // keeps this rule when it joins the group.
    group->SetAllowSwitchOff(false);
    U::Toggle* on = U::CreateToggle(t, kSettingVibrationOnToggle, U::RectSpec::At({0, 1}, {0, 1}, {250, -246}, {40, 40}), "On", true);
    U::Toggle* off = U::CreateToggle(t, kSettingVibrationOffToggle, U::RectSpec::At({0, 1}, {0, 1}, {420, -246}, {40, 40}), "Off", false);
    on->SetGroup(group);
    off->SetGroup(group);

    U::CreateText(t, "UID Label", U::RectSpec::At({0, 1}, {0, 1}, {40, -310}, {200, 36}), "Player ID", 22, Look::kMuted, U::TextAnchor::MiddleLeft);
    // The id and the version are filled in later, when the presenter's Start reaches UpdateInfo.
    U::Text* uid = U::CreateText(t, kSettingUID, U::RectSpec::At({0, 1}, {0, 1}, {250, -310}, {460, 36}), "", 22, Look::kText,
                                 U::TextAnchor::MiddleLeft);
    U::Text* version = U::CreateText(t, kSettingVersion, U::RectSpec::At({1, 0}, {1, 0}, {-24, 14}, {240, 30}), "", 20, Look::kMuted,
                                     U::TextAnchor::MiddleRight);

    U::Button* reset = ColouredButton(t, kSettingResetButton, U::RectSpec::At({0, 0}, {0, 0}, {40, 60}, {280, 70}), "Reset all data",
                                      Look::kStrike, Look::kText);
    U::Button* save = ColouredButton(t, kSettingSaveButton, U::RectSpec::At({1, 0}, {1, 0}, {-40, 60}, {280, 70}), "Save", Look::kBuy, Look::kText);

    // The reset erases every saved record: it asks first, over the whole sheet.
    U::Image* confirm = U::CreateImage(t, kSettingResetConfirm, U::RectSpec::Fill(), Look::kCardSprite, Engine::Color{0.10f, 0.11f, 0.16f, 0.97f});
    Engine::Transform* c = confirm->transform();
    U::Text* question = U::CreateText(c, "Question", U::RectSpec::At({0.5f, 0.5f}, {0, 70}, {640, 140}),
                                      "Erase all progress?\nCoins, gems, cards, maps and settings\nstart again as on the first day.", 28, Look::kText);
    question->SetWrap(true);
    U::Button* yes = ColouredButton(c, kSettingResetYesButton, U::RectSpec::At({0.5f, 0.5f}, {-150, -110}, {240, 70}), "Erase", Look::kStrike,
                                    Look::kText);
    U::Button* no = ColouredButton(c, kSettingResetNoButton, U::RectSpec::At({0.5f, 0.5f}, {150, -110}, {240, 70}), "Keep", Look::kMuted,
                                   Look::kInk);
    confirm->gameObject()->SetActive(false);

    auto* view = root->AddComponent<UISettingPopupView>();
    view->MusicSlider = music;
    view->SoundSlider = sound;
    view->OnToggle = on;
    view->OffToggle = off;
    view->UID = uid;
    view->Version = version;
    auto* presenter = root->AddComponent<UISettingPopupPresenter>();
    // The presenter's Awake subscribes to the view's events and returns early when View is null,
    // so this must be set before the root is activated.
    presenter->View = view;
    auto* popup = root->AddComponent<U::Popup>();

    // The view reads the value from the slider itself, so the float passed by the event is
    // ignored.
    music->onValueChanged.AddListener([view, music](float) { view->OnValueChangedForMusicSlider(*music); });
    sound->onValueChanged.AddListener([view, sound](float) { view->OnValueChangedForSoundSlider(*sound); });
    // Off needs no listener: the group makes it the opposite of On, so On's change already tells
    // both states.
    on->onValueChanged.AddListener(view, &UISettingPopupView::OnValueChangedForVibrationOn);
    // While the question stands, nothing else on the sheet can be pressed or read over it.
    Engine::GameObject* confirmObject = confirm->gameObject();
    Engine::GameObject* closeObject = close->gameObject();
    Engine::GameObject* versionObject = version->gameObject();
    // Holds its three pointers by value, so the copies kept by the listeners outlive this
    // function. ask(false) gives the same state as the one built above: question hidden, close
    // button and version visible.
    const auto ask = [confirmObject, closeObject, versionObject](bool asking) {
        confirmObject->SetActive(asking);
        closeObject->SetActive(!asking);
        versionObject->SetActive(!asking);
    };
    reset->onClick.AddListener([ask] { ask(true); });
    no->onClick.AddListener([ask] { ask(false); });
    // ClickReset raises the event that the presenter's ResetListener answers. The popup stays
    // open, so the player sees the controls move to the reset values.
    yes->onClick.AddListener([view, ask] {
        ask(false);
        view->ClickReset();
    });
    save->onClick.AddListener([presenter, popup] {
        // The values are handed over before the popup closes, while its presenter is still there
        // to give them.
        presenter->Save();
        popup->Close();
    });
    // Closing without saving puts back what is stored: what the player hears is what is kept.
    close->onClick.AddListener([popup] {
        // With music stored at 0.8 and dragged to 0.2, Load reads 0.8 again and ApplySettingData
        // sends it to the audio. Vibration needs no such undoing, because the popup presenter
        // alone holds its unsaved value.
        if (auto* settings = Engine::FindObjectOfType<UISettingPresenter>()) {
            settings->Load();
            settings->ApplySettingData();
        }
        popup->Close();
    });
    root->SetActive(true);
    return root;
}

// The template holds the building function, not a finished popup. The lookup makes a second call
// for the same world do nothing.
void RegisterSettingPopupTemplate(Engine::World& world) {
    if (world.FindTemplate(kSettingPopupTemplate) != nullptr) return;
    world.RegisterTemplate({kSettingPopupTemplate, [](Engine::Transform* parent) { return BuildSettingPopup(parent); }});
}

// An existing component is returned even if it sits on another object, so owner may stay
// unchanged. A second one would leave it open which of them the popup's searches find.
UISettingPresenter* AddSettingPresenter(Engine::GameObject* owner) {
    if (auto* existing = Engine::FindObjectOfType<UISettingPresenter>()) return existing;
    return owner->AddComponent<UISettingPresenter>();
}

}  // namespace VeldmarkStudio::Brannock
