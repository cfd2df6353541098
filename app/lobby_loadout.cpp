/*
 * Shows a saved loadout in the lobby and ties the level presenter to the badge on screen.
 * SavedLoadoutStandIn waits a frame, turns the three saved indexes into cards, publishes them as
 * the selected cards and then tells the start button and the hints whether each is usable.
 * LevelViewBinding lives on the badge and clears the presenter's pointer when the badge goes. The
 * card list is one flat list with guns first, then ammunition, then characters, and every lookup
 * depends on that order.
 */
#include "lobby_loadout.h"

#include <array>
#include <string>

#include "cards/card_setting.h"
#include "cards/ui_card_presenter.h"
#include "economy/experience/exp_presenter.h"
#include "economy/experience/exp_view.h"
#include "lobby/ui_can_start_guider_view.h"
#include "lobby/ui_start_button.h"
#include "platform/runtime/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "state/global_data_controller.h"

namespace Brannock::App {

namespace B = VeldmarkStudio::Brannock;
using G = VeldmarkStudio::Brannock::GlobalDataController;
using Engine::UI::RectSpec;

namespace {

// Cards is a plain pointer, so the model has to outlive this component. The start button, the
// guider and the name texts are held through Ref and are tested before use.
class SavedLoadoutStandIn final : public Engine::Component {
public:
    B::UICardModel* Cards = nullptr;
    Engine::Ref<B::UIStartButtonPresenter> StartButton;
    Engine::Ref<B::UICanStartGuiderView> Guider;
    std::array<Engine::Ref<Engine::UI::Text>, 3> Names;

protected:
    void Start() override { StartCoroutine(PublishAfterStarts(), "Publish"); }

private:
    // One frame later every presenter of the lobby has started, so the cards know the level.
    Engine::Routine PublishAfterStarts() {
        co_await Engine::Wait::NextFrame();
        Publish();
    }

    // The range is half open, from `first` up to but not including `end`. With first 5 and end 9,
    // a saved 7 gives card 7 and a saved 12 gives card 5. An empty range, or one that runs past
    // the list, gives null.
    [[nodiscard]] B::CardSetting* Card(int saved, int first, int end) const {
        if (Cards == nullptr || end > static_cast<int>(Cards->cardSettings.size()) || first >= end) return nullptr;
        // A saved index outside its range (a save from other content) falls back to the first card.
        return Cards->cardSettings[static_cast<std::size_t>(saved >= first && saved < end ? saved : first)];
    }

    void Publish() {
        // The characters are the last group, so the size of the list is the end of their range.
        const int count = Cards != nullptr ? static_cast<int>(Cards->cardSettings.size()) : 0;
        G* data = G::Instance;
        B::CardSetting* gun = Card(data != nullptr ? data->SelectedGun() : G::GunCardStartIndex, G::GunCardStartIndex, G::AmmoCardStartIndex);
        B::CardSetting* ammo =
            Card(data != nullptr ? data->SelectedAmmo() : G::AmmoCardStartIndex, G::AmmoCardStartIndex, G::CharacterCardStartIndex);
        B::CardSetting* character = Card(data != nullptr ? data->SelectedCharacter() : G::CharacterCardStartIndex, G::CharacterCardStartIndex, count);
        // The old selection has to be kept before the three lines below overwrite it.
        G::PreviousWeaponCard = G::SelectedWeaponCard;
        G::PreviousAmmoCard = G::SelectedAmmoCard;
        G::PreviousCharacterCard = G::SelectedCharacterCard;
        G::SelectedWeaponCard = gun;
        G::SelectedAmmoCard = ammo;
        G::SelectedCharacterCard = character;
        const std::array<B::CardSetting*, 3> shown{gun, ammo, character};
        // The order of `shown` matches that of Names. A missing card shows a dash, and a locked
        // one keeps its name with a note.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (Names[i] == nullptr) continue;
            const bool usable = shown[i] != nullptr && shown[i]->UseAble();
            Names[i]->SetText(shown[i] == nullptr ? std::string("-") : shown[i]->Name() + (usable ? "" : "  (locked)"));
        }
        // A missing card counts as not usable, so an empty group is reported as false rather than
        // left unreported.
        const auto usable = [](const B::CardSetting* card) { return card != nullptr && card->UseAble(); };
        if (StartButton != nullptr) {
            StartButton->UpdateValueFromGun(usable(gun));
            StartButton->UpdateValueFromAmmo(usable(ammo));
            StartButton->UpdateValueFromCharacter(usable(character));
        }
        if (Guider != nullptr) {
            Guider->UpdateValueFromGun(usable(gun));
            Guider->UpdateValueFromAmmo(usable(ammo));
            Guider->UpdateValueFromCharacter(usable(character));
        }
    }
};

class LevelViewBinding final : public Engine::Component {
public:
    Engine::Ref<B::ExpView> View;

protected:
    void Start() override {
        // A presenter that started in an earlier lobby shows its figures on this badge now.
        if (B::ExpPresenter::Instance != nullptr && B::ExpPresenter::isStart) B::ExpPresenter::Instance->AddExp(0);
    }
    void OnDestroy() override {
        // The pointer is cleared only while it still names this badge. If another lobby has
        // already bound its own view, that binding stays.
        if (B::ExpPresenter::Instance != nullptr && B::ExpPresenter::Instance->View == View.get()) B::ExpPresenter::Instance->View = nullptr;
    }
};

}  // namespace

void AddLoadoutStandIn(Engine::Transform* slot, B::UICardModel& cards, B::UIStartButtonPresenter& start, B::UICanStartGuiderView& guider) {
    auto* standIn = slot->gameObject()->AddComponent<SavedLoadoutStandIn>();
    standIn->Cards = &cards;
    standIn->StartButton = &start;
    standIn->Guider = &guider;
    const char* kinds[] = {"GUN", "AMMO", "CHARACTER"};
    // Same order as `kinds` and Names: 0 gun, 1 ammunition, 2 character. Each hint made below is
    // written straight into the guider's own field.
    Engine::Ref<Engine::GameObject>* hints[] = {&guider.Gun, &guider.Ammo, &guider.Character};
    for (int i = 0; i < 3; ++i) {
        // Rows start at -80, -192 and -304. A step of 112 with rows 96 high leaves a gap of 16.
        const float y = -80.0f - 112.0f * static_cast<float>(i);
        Engine::UI::Image* row = Engine::UI::CreateImage(slot, std::string(kinds[i]) + " Row", RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, y}, {260, 96}),
                                                         "Lobby/Slot");
        (void)Engine::UI::CreateText(row->transform(), "Kind", RectSpec::At({0.5f, 1}, {0, -10}, {240, 26}), kinds[i], 18,
                                     Engine::Color{0.55f, 0.58f, 0.67f, 1});
        standIn->Names[static_cast<std::size_t>(i)] =
            Engine::UI::CreateText(row->transform(), "Name", RectSpec::At({0.5f, 0}, {0, 14}, {240, 36}), "-", 26, Engine::Color{0.96f, 0.96f, 0.94f, 1});
        Engine::UI::Image* hint = Engine::UI::CreateImage(row->transform(), std::string(kinds[i]) + " Hint",
                                                          RectSpec::At({1, 1}, {0, -6}, {36, 36}), "Lobby/Hint");
        // The hint must not take presses meant for what lies under it, and it stays hidden until
        // the guider shows it.
        hint->SetRaycastTarget(false);
        hint->gameObject()->SetActive(false);
        *hints[i] = hint->gameObject();
    }
}

void BindLevelView(B::ExpView& view) {
    // A presenter made with this lobby has not woken yet: it is found by type.
    B::ExpPresenter* presenter = B::ExpPresenter::Instance != nullptr ? B::ExpPresenter::Instance : Engine::FindObjectOfType<B::ExpPresenter>(true);
    // The pointer is set at once so it is there when the presenter starts. The component added
    // below is what clears it again.
    if (presenter != nullptr) presenter->View = &view;
    view.gameObject()->AddComponent<LevelViewBinding>()->View = &view;
}

}  // namespace Brannock::App
