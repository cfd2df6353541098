/*
 * LobbyTest resets the static game state in SetUp but builds nothing there. A test may change
 * unlockLevels first, then calls Build, and after that OwnLoadout if the start button should have
 * its cards. Build wires the parts by hand: the map chooser tells the start button and the hints
 * whether the map can be used, and the start button passes its own state on to the hints. The
 * fixture owns the maps, while the model and the static selection hold plain pointers to them.
 */
#pragma once
// A small lobby for the choosers' and the start button's tests: the game state, three maps with
// their tile, the map and round choosers, the energy, coins and the start button with its hints,
// wired as the lobby scene wires them. The store is empty and the clock stands at 12:00:00.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/currency/coin_presenter.h"
#include "economy/energy_model.h"
#include "economy/energy_presenter.h"
#include "lobby/ui_can_start_guider_view.h"
#include "lobby/ui_map_item.h"
#include "lobby/ui_map_select_popup.h"
#include "lobby/ui_round_select.h"
#include "lobby/ui_start_button.h"
#include "platform/runtime/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/scene_transition.h"
#include "state/global_data_controller.h"
#include "state/map_setting.h"
#include "state/ui_map_model.h"
#include "support/store_fixture.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock::Testing {

class LobbyTest : public ::Brannock::Testing::WorldTest {
protected:
    using G = GlobalDataController;
    ::Brannock::Testing::StoreAndClock env;
    // Owns the maps that the model and G::MapSetting point at. Build appends to it, so a test that
    // builds twice must clear it in between.
    std::vector<std::unique_ptr<Map::Setting>> maps;
    // This and the pointers below stay null until Build has run; the helpers at the end use them
    // unchecked.
    Engine::UI::Canvas* canvas = nullptr;
    UIMapSelectPopupPresenter* mapPresenter = nullptr;
    UIMapSelectPopupView* mapView = nullptr;
    UIMapItemPresenter* tile = nullptr;
    UIRoundSelectPresenter* rounds = nullptr;
    UIRoundSelectView* roundView = nullptr;
    UIStartButtonPresenter* start = nullptr;
    UIStartButtonView* startView = nullptr;
    UICanStartGuiderView* guider = nullptr;
    EnergyPresenter* energy = nullptr;
    CoinPresenter* coins = nullptr;
    // Goes up by one for each StageStartEvent, so 0 proves that a click started nothing.
    int stageStarts = 0;
    bool noEnergyAtStageStart = false;  // what the stage's preparation saw

    // Unlock levels of the maps, in map-index order.
    std::vector<int> unlockLevels{0, 2, 6};

    // These are statics and outlive a test, so each test has to begin by putting them back.
    void SetUp() override {
        G::PlayerLevel = 0;
        G::SelectRound = 0;
        G::MapSetting = nullptr;
        G::BoostStart = false;
        G::NoEnergyStart = false;
    }
    // The maps are destroyed with the fixture, so the static pointer to the chosen one is cleared
    // before that.
    void TearDown() override {
        G::PlayerLevel = 0;
        G::MapSetting = nullptr;
        G::Initialize();
    }

    // Builds the lobby pieces; `reached` gives each map's saved furthest round.
    void Build(const std::vector<int>& reached = {}) {
        Make("GlobalDataController")->AddComponent<G>();
        // One map for each unlock level. The default levels 0, 2 and 6 give "Map 0" to "Map 2",
        // and the tests expect the same names again as scene names.
        for (std::size_t i = 0; i < unlockLevels.size(); ++i) {
            auto map = std::make_unique<Map::Setting>();
            map->name = "Map " + std::to_string(i);
            map->icon = "Icon " + std::to_string(i);
            map->unlockLevel = unlockLevels[i];
            // The list may be shorter than the maps; those without an entry keep the record a new
            // setting has.
            if (i < reached.size()) map->SetReachedRound(reached[i]);
            maps.push_back(std::move(map));
        }
        canvas = Engine::UI::CreateCanvas("Canvas");
        Engine::GameObject* energyObject = Make("Energy");
        // The model goes on first and on the same object as its presenter. Build never sets
        // energy->Model itself, though SetEnergy and Energy read through it.
        energyObject->AddComponent<EnergyModel>();
        energy = energyObject->AddComponent<EnergyPresenter>();
        coins = Make("Coins")->AddComponent<CoinPresenter>();
        auto* model = Make("Maps")->AddComponent<UIMapModel>();
        // Same order as `maps`, so an index into one is an index into the other.
        for (auto& m : maps) model->mapSettings.push_back(m.get());

        Engine::GameObject* startObject = Engine::UI::CreateUiObject("Start", canvas->transform());
        startView = startObject->AddComponent<UIStartButtonView>();
        // Both texts start empty, so whatever a test reads from them later was written by the code
        // under test.
        startView->Energy = Engine::UI::CreateText(startObject->transform(), "Energy", {}, "");
        startView->Boost = Engine::UI::CreateText(startObject->transform(), "Boost", {}, "");
        start = startObject->AddComponent<UIStartButtonPresenter>();
        start->View = startView;
        start->energyPresenter = energy;
        auto* transition = startObject->AddComponent<Engine::UI::SceneTransition>();
        start->sceneTransition = transition;
        // The flag is copied at the moment of the event, so a test can still see it if the static
        // changes afterwards. The listener captures the fixture, which must outlive the button.
        start->StageStartEvent.AddListener([this] {
            ++stageStarts;
            noEnergyAtStageStart = G::NoEnergyStart;
        });

        Engine::GameObject* guiderObject = Make("Guider");
        guider = guiderObject->AddComponent<UICanStartGuiderView>();
        // Each hint starts hidden, so a test that finds one shown knows that it was switched on.
        const auto hint = [&](const char* name) {
            Engine::GameObject* o = Make(name, guiderObject->transform());
            o->SetActive(false);
            return o;
        };
        guider->Energy = hint("Energy Hint");
        guider->Character = hint("Character Hint");
        guider->Gun = hint("Gun Hint");
        guider->Ammo = hint("Ammo Hint");
        guider->Map = hint("Map Hint");
        guider->Start = hint("Start Hint");
        // Connected before any frame runs, so the hints don't miss the button's first report.
        start->UpdateUseAbleEvent.AddListener(guider, &UICanStartGuiderView::UpdateValueFromStart);

        Engine::GameObject* mapObject = Engine::UI::CreateUiObject("Map Select", canvas->transform());
        mapView = mapObject->AddComponent<UIMapSelectPopupView>();
        mapView->Name = Engine::UI::CreateText(mapObject->transform(), "Name", {}, "");
        // The order matters: the tests take button 0 as left and button 1 as right.
        for (const char* name : {"Left", "Right"}) {
            mapView->Btns.push_back(Engine::UI::CreateButton(mapObject->transform(), name, {}, "", "UI/White"));
        }
        Engine::GameObject* tileObject = Engine::UI::CreateUiObject("Tile", mapObject->transform());
        auto* tileView = tileObject->AddComponent<UIMapItemView>();
        tileView->Image = Engine::UI::CreateImage(tileObject->transform(), "Image", {});
        tileView->Lock = Make("Lock", tileObject->transform());
        tileView->Level = Engine::UI::CreateText(tileObject->transform(), "Level", {}, "");
        tile = tileObject->AddComponent<UIMapItemPresenter>();
        tile->View = tileView;

        Engine::GameObject* roundObject = Engine::UI::CreateUiObject("Rounds", canvas->transform());
        roundView = roundObject->AddComponent<UIRoundSelectView>();
        roundView->Title = Engine::UI::CreateText(roundObject->transform(), "Title", {}, "ROUND");
        roundView->Round = Engine::UI::CreateText(roundObject->transform(), "Round", {}, "");
        // Entry 0 is the arrow for a single step and entry 1 the one for a big step, on the right
        // side as well. The tests read them by these indices.
        for (const char* name : {"One Left", "Big Left"}) roundView->Lefts.push_back(Make(name, roundObject->transform()));
        for (const char* name : {"One Right", "Big Right"}) roundView->Rights.push_back(Make(name, roundObject->transform()));
        rounds = roundObject->AddComponent<UIRoundSelectPresenter>();
        rounds->View = roundView;

        // Comes last because it refers to the model, the round chooser, the transition and the
        // tile, which must all exist by now.
        mapPresenter = mapObject->AddComponent<UIMapSelectPopupPresenter>();
        mapPresenter->View = mapView;
        mapPresenter->Model = model;
        mapPresenter->RoundSelectPresenter = rounds;
        mapPresenter->SceneTransition = transition;
        mapPresenter->mapItem = tile;
        // The button and the hints each get the map's state directly. With only one of the two
        // connected, the button could refuse a map while no hint says why.
        mapPresenter->UpdateUseAbleEvent.AddListener(start, &UIStartButtonPresenter::UpdateValueFromMap);
        mapPresenter->UpdateUseAbleEvent.AddListener(guider, &UICanStartGuiderView::UpdateValueFromMap);
        // These are the first frames since Build began, so every field and listener is in place
        // before any component gets a frame. Ten frames are about 0.17 s.
        Frames(10);  // past the round chooser's first 0.1 s
    }

    // Takes the place of the card choosers and needs Build to have run. The button and the hints
    // are told the same thing, as neither learns of the loadout from the other here. Passing false
    // for one card tests a missing one.
    void OwnLoadout(bool character = true, bool gun = true, bool ammo = true) {
        start->UpdateValueFromCharacter(character);
        start->UpdateValueFromGun(gun);
        start->UpdateValueFromAmmo(ammo);
        guider->UpdateValueFromCharacter(character);
        guider->UpdateValueFromGun(gun);
        guider->UpdateValueFromAmmo(ammo);
    }
    // The model takes a change and not a new value, so the difference is passed: going from 30 to
    // 5 sends -25.
    void SetEnergy(int value) { energy->Model->UpdateEnergy(value - energy->Model->GetData().CurrentEnergy); }
    [[nodiscard]] int Energy() const { return energy->Model->GetData().CurrentEnergy; }

    // A reference that was never set counts as hidden. Only the object's own switch is read, so a
    // hidden parent makes no difference.
    [[nodiscard]] static bool Shown(const Engine::Ref<Engine::GameObject>& o) { return o != nullptr && o->activeSelf(); }
    [[nodiscard]] std::string RoundText() const { return roundView->Round->text(); }
};

}  // namespace VeldmarkStudio::Brannock::Testing
