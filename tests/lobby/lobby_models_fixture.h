/*
 * LobbyModelsTest loads the shipped content and sets up the models that lobby screens work on,
 * leaving the screens themselves to the tests. The pack owns the cards and maps, and the models
 * get plain pointers to them. Cards and maps are put on inactive objects that are switched on once
 * their lists are filled. One frame then runs before the test body starts.
 */
#pragma once
// The lobby's models over a fresh store: the game state, coins, gems, experience, energy, the card
// list and the maps of the shipped content, and the game-wide notices on a canvas. Statics the
// lobby touches are put back afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/card_setting.h"
#include "cards/ui_card_presenter.h"
#include "content/content_loader.h"
#include "economy/currency/coin_presenter.h"
#include "economy/currency/gem_presenter.h"
#include "economy/energy_model.h"
#include "economy/energy_presenter.h"
#include "economy/experience/exp_presenter.h"
#include "lobby/popups/global_popup_manager.h"
#include "lobby/popups/ui_notify_popup.h"
#include "platform/runtime/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "state/global_data_controller.h"
#include "state/map_setting.h"
#include "state/ui_map_model.h"
#include "support/store_fixture.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock::Testing {

class LobbyModelsTest : public ::Brannock::Testing::WorldTest {
protected:
    ::Brannock::Testing::StoreAndClock env;
    // Owns the cards and maps. The models and the static card selections may point into it, so it
    // must outlive their use.
    Content::ContentPack pack;
    Engine::UI::Canvas* canvas = nullptr;
    GlobalDataController* game = nullptr;
    CoinPresenter* coins = nullptr;
    GemPresenter* gems = nullptr;
    UICardModel* cards = nullptr;
    UIMapModel* maps = nullptr;

    void SetUp() override {
        Content::LoadResult loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR, {.runRegisteredChecks = false});
        // Fatal, so a pack that failed to load ends the test here and isn't used half filled.
        ASSERT_TRUE(loaded.ok()) << loaded.Report();
        pack = std::move(loaded.pack);
        // Registered before the canvas and the components that may ask for a sprite by name.
        Engine::UI::RegisterBuiltInSprites(Engine::UI::SpriteRegistry::Install(world));
        canvas = Engine::UI::CreateCanvas("Canvas");
        game = Make("GlobalDataController")->AddComponent<GlobalDataController>();
        Make("GlobalPopupManager")->AddComponent<GlobalPopupManager>();
        Engine::GameObject* wallet = Make("Wallet");
        coins = wallet->AddComponent<CoinPresenter>();
        gems = wallet->AddComponent<GemPresenter>();
        Make("Exp")->AddComponent<ExpPresenter>();
        Engine::GameObject* energy = Make("Energy");
        energy->AddComponent<EnergyModel>();
        energy->AddComponent<EnergyPresenter>();

        Engine::GameObject* cardObject = Make("Cards");
        // Inactive while it is put together, so the model and the presenter don't wake before the
        // card list is in place. Switching it on any earlier would start them with an empty list.
        cardObject->SetActive(false);
        cards = cardObject->AddComponent<UICardModel>();
        cards->cardSettings = pack.CardList();
        cardObject->AddComponent<UICardPresenter>();
        cardObject->SetActive(true);

        Engine::GameObject* mapObject = Make("Maps");
        // The same order as for the cards: switched off, filled, then switched on, so the
        // presenter first wakes with the whole map list.
        mapObject->SetActive(false);
        maps = mapObject->AddComponent<UIMapModel>();
        for (const auto& map : pack.maps) {
            map->Load();  // the round chooser reads each map's record as the lobby opens
            maps->mapSettings.push_back(map.get());
        }
        mapObject->AddComponent<UIMapPresenter>();
        mapObject->SetActive(true);
        Frames(1);
    }

    // The selected and previous cards are statics that can point at cards owned by `pack`. They
    // are cleared before the pack goes, or the next test would start with pointers to destroyed
    // cards.
    void TearDown() override {
        GlobalDataController::SelectedCharacterCard = GlobalDataController::SelectedWeaponCard = GlobalDataController::SelectedAmmoCard =
            nullptr;
        GlobalDataController::PreviousCharacterCard = GlobalDataController::PreviousWeaponCard = GlobalDataController::PreviousAmmoCard =
            nullptr;
        GlobalDataController::PlayerLevel = 0;
    }

    // The index isn't checked. A -1 from CardIndex must be caught by the caller, since the cast
    // would turn it into a huge index.
    [[nodiscard]] CardSetting& Card(int index) { return *pack.cards[static_cast<std::size_t>(index)]; }
    // Gives the first card of the type in pack order, or -1 if there is none.
    [[nodiscard]] int CardIndex(CardSetting::CardType type) const {
        for (std::size_t i = 0; i < pack.cards.size(); ++i) {
            if (pack.cards[i]->Type() == type) return static_cast<int>(i);
        }
        return -1;
    }

    // The texts of the one-line notices open now.
    [[nodiscard]] std::vector<std::string> ShownNotices() const {
        // The texts are copied, so the result stays valid after the notices have closed.
        std::vector<std::string> out;
        for (auto* p : Engine::FindObjectsOfType<UINotifyPopupPresenter>()) out.push_back(p->View->Description->text());
        return out;
    }
};

}  // namespace VeldmarkStudio::Brannock::Testing
