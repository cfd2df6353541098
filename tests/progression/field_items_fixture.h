/*
 * Builds a small stage for tests of pick-ups and gives them helpers to list, collect and wait. The
 * set-up only resets shared global state; a test calls Build itself, with the number of spawn
 * points it wants, before it uses the manager, bag, counter or player. After that, frames drive
 * everything: Collect moves the player and runs frames, and Lying reads what is left in the world.
 * The tear-down clears the globals and hooks again, since they outlive a single test.
 */
#pragma once
// A stage position with spawn points, the player far from them, the damage calculator, the bag
// with its counter and the field items, built as a stage scene builds them.
#include <gtest/gtest.h>

#include <vector>

#include "cards/damage_calculator.h"
#include "platform/random/random.h"
#include "platform/runtime/event.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/ui/ui_builder.h"
#include "progression/field_items_builder.h"
#include "progression/item_bag_builder.h"
#include "progression/item_controller.h"
#include "progression/item_manager.h"
#include "progression/progression_hooks.h"
#include "progression/ui_item_bag.h"
#include "progression/ui_item_count.h"
#include "state/global_data_controller.h"
#include "state/spawn_points.h"
#include "state/spawn_position_controller.h"
#include "support/world_fixture.h"

namespace Brannock::Testing {

namespace B = VeldmarkStudio::Brannock;

// Stands in for the screen flash and only counts how often it was asked to show.
class CountingFlash final : public B::IGainFlash {
public:
    int shown = 0;
    void Show() override { ++shown; }
};

class FieldItemsTest : public WorldTest {
protected:
    using G = B::GlobalDataController;
    using Kind = B::ItemSetting::FieldItem;

    // These pointers stay null until Build has run, and the objects behind them belong to the
    // world.
    B::ItemManager* manager = nullptr;
    B::UI::UIItemBagPresenter* bag = nullptr;
    B::UI::MVP::UIItemCountPresent* counter = nullptr;
    Engine::GameObject* player = nullptr;
    std::vector<Engine::Transform*> points;
    Engine::Event<> callPopup;
    CountingFlash flash;

    // Makes one setting for each kind. The index is cast straight to the enum, so the model and
    // glow lists have to stand in the order of the enum's values.
    static std::vector<B::ItemSetting> Items() {
        std::vector<B::ItemSetting> items(3);
        const char* models[] = {"Item_Coin", "Item_Exp", "Item_Gem"};
        const char* glows[] = {"FX_ItemGlow_Gold", "FX_ItemGlow_Blue", "FX_ItemGlow_Purple"};
        for (int i = 0; i < 3; ++i) {
            items[static_cast<std::size_t>(i)].type = static_cast<Kind>(i);
            items[static_cast<std::size_t>(i)].model = models[i];
            items[static_cast<std::size_t>(i)].mainEffect = glows[i];
            items[static_cast<std::size_t>(i)].subEffect = "FX_ItemSparkle";
        }
        return items;
    }

    void Build(int pointCount) {
        world.MakeCurrent();
        // A fixed seed keeps random choices the same from run to run.
        Engine::Random::InitState(7);
        // Everything up to the end of the construction is made as one scene, so the parts can be
        // wired together before the first frame runs.
        world.BeginConstruction();
        Make("DamageCalculator")->AddComponent<B::DamageCalculator>();
        player = Make("Player");
        player->SetTag("Player");
        // The spawn points lie in a row at z = 5, so the player at z = 100 is at least 95 units
        // from each of them and picks up nothing by accident.
        player->transform()->SetPosition({100.0f, 0.0f, 100.0f});
        Engine::GameObject* root = Make("SpawnPositionController");
        Engine::GameObject* stage = Make("Stage 1", root->transform());
        stage->AddComponent<B::SpawnPoints>();
        for (int i = 0; i < pointCount; ++i) {
            Engine::GameObject* p = Make("SpawnPoint", stage->transform());
            // Points are ten units apart along x: three of them stand at x = 0, 10 and 20.
            p->transform()->SetPosition({static_cast<float>(i) * 10.0f, 0.5f, 5.0f});
            points.push_back(p->transform());
        }
        // Added only after the stage and its points exist below the root, so the controller finds
        // a complete hierarchy.
        auto* positions = root->AddComponent<B::SpawnPositionController>();
        Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas();
        const B::ItemBagParts parts = B::BuildItemBag(canvas->transform());
        bag = parts.bag;
        counter = parts.counter;
        B::FieldItemsSetup setup;
        setup.items = Items();
        setup.spawnPositions = positions;
        // The setup takes addresses of fixture members, which lets a test raise the popup event
        // and read the flash count itself.
        setup.callPopupEvent = &callPopup;
        setup.screenEffect = &flash;
        setup.stageIndex = 0;
        manager = B::BuildFieldItems(setup);
        world.EndConstruction();
        // A failed assertion here leaves Build early, so the first frame is not run, but it does
        // not by itself end the test that called Build.
        ASSERT_NE(counter, nullptr) << "a counter left over from another world";
        Frames(1);
    }

    void SetUp() override {
        G::CurrentRound = 0;
        G::PlayerLevel = 0;
        G::SelectRound = 0;
        G::StageGainedCoin = G::StageGainedXP = G::StageGainedGem = 0;
        G::SelectAbleAllCard.clear();
        G::Player = nullptr;
    }
    void TearDown() override {
        G::SelectRound = 0;
        G::CurrentRound = 0;
        G::StageGainedCoin = G::StageGainedXP = G::StageGainedGem = 0;
        // A test may have installed its own hooks. They are emptied here so that later tests do
        // not call into objects that are gone.
        B::ProgressionHooks::Current().AddFlyToScreen = nullptr;
        B::ProgressionHooks::Current().BigMessages = nullptr;
    }

    // Pick-ups that exist and have not been collected.
    [[nodiscard]] std::vector<B::Field::ItemController*> Lying(bool gems = false) const {
        // Gems are left out unless asked for, so a plain call counts only the other kinds.
        std::vector<B::Field::ItemController*> out;
        for (auto* item : world.FindObjectsOfType<B::Field::ItemController>()) {
            if (!item->Collected() && (gems || item->Type != Kind::Gem)) out.push_back(item);
        }
        return out;
    }

    // The player walks onto the pick-up and away again.
    void Collect(B::Field::ItemController* item) {
        // The first frame lets the pick-up notice the player on top of it. The second runs with
        // the player back at the far corner, so nothing else is collected in later frames.
        player->transform()->SetPosition(item->transform()->position());
        Frames(1);
        player->transform()->SetPosition({100.0f, 0.0f, 100.0f});
        Frames(1);
    }

    // Counts sixty frames to a second and rounds to the nearest frame. For 0.33 s, 19.8 becomes
    // 20, where plain truncation would give 19.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

}  // namespace Brannock::Testing
