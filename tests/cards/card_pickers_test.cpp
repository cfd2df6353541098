// The deck picker and the reward picker, built as content would build them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards/card_pickers.h"
#include "cards/card_setting.h"
#include "platform/log/log.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_builder.h"
#include "support/world_fixture.h"

namespace {

namespace B = VeldmarkStudio::Brannock;
using Engine::UI::RectSpec;

// Builds a picker with a row of slots and a pool of three cards, A, B and C, then drives it
// through clicks and reads back what the slots, the counter text and the backgrounds show.
class DeckPickerTest : public Brannock::Testing::WorldTest {
protected:
    B::CardSelectPopupController* picker = nullptr;
    Engine::UI::RectTransform* slotRow = nullptr;
    std::vector<B::CardUIController*> pool;

    // Nothing here hands the two images to the controller, so it has to find them among the
    // children itself. Keep their names and order in step with what the controller looks for.
    static B::CardUIController* Item(Engine::Transform* row, const std::string& sprite) {
        Engine::GameObject* o = Engine::UI::CreateUiObject("Card", row, RectSpec::At({0.5f, 0.5f}, {}, {100.0f, 140.0f}));
        Engine::UI::CreateImage(o->transform(), "Background", RectSpec::Fill(), "UI/White", Engine::Color{0.5f, 0.5f, 0.6f, 1.0f});
        Engine::UI::CreateImage(o->transform(), "Ability Icon", RectSpec::At({0.5f, 0.5f}, {}, {64.0f, 64.0f}), sprite);
        return o->AddComponent<B::CardUIController>();
    }

    // slots is the number of slot objects in the row and maxSelected the picker's limit. They are
    // separate so that a test can make them differ. A further call adds another picker to the same
    // world, points picker and slotRow at it and appends three more cards to pool.
    void Build(int slots, int maxSelected) {
        world.MakeCurrent();
        auto& sprites = Engine::UI::SpriteRegistry::Install(world);
        Engine::UI::RegisterBuiltInSprites(sprites);
        for (const char* name : {"Empty", "A", "B", "C"}) {
            Engine::UI::SpriteDef d;
            d.name = name;
            d.size = {64.0f, 64.0f};
            sprites.Register(d);
        }
        world.BeginConstruction();
        Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas();
        Engine::GameObject* root = Engine::UI::CreateUiObject("Deck Picker", canvas->transform());
        Engine::GameObject* slotsObject = Engine::UI::CreateUiObject("Selected", root->transform());
        auto* grid = slotsObject->AddComponent<Engine::UI::GridLayoutGroup>();
        // The cell width of 100 and the spacing of 10 make the 110 per slot that the scrolling
        // test counts with.
        grid->SetCellSize({100.0f, 140.0f});
        grid->SetSpacing({10.0f, 0.0f});
        for (int i = 0; i < slots; ++i) (void)Item(slotsObject->transform(), "");
        Engine::GameObject* poolObject = Engine::UI::CreateUiObject("Pool", root->transform());
        for (const char* s : {"A", "B", "C"}) pool.push_back(Item(poolObject->transform(), s));
        picker = root->AddComponent<B::CardSelectPopupController>();
        // The picker's references and limit are set before construction ends, so the frames that
        // follow find it fully wired.
        picker->SelectedCardsRoot = slotsObject->GetComponent<Engine::UI::RectTransform>();
        picker->SelectCardRoot = poolObject->GetComponent<Engine::UI::RectTransform>();
        picker->DefalutSprite = "Empty";
        picker->MaxSelectedCard = maxSelected;
        picker->SelectedCardText = Engine::UI::CreateText(root->transform(), "Count", {}, "");
        slotRow = picker->SelectedCardsRoot.get();
        world.EndConstruction();
        Frames(10);  // past the 0.1 s collection
    }

    // Calls the click handler directly, so neither the pointer's position nor the layout plays a
    // part. Button 0 is the primary one.
    static void Click(B::CardUIController* item, int button = 0) {
        Engine::UI::PointerEventData e;
        e.button = button;
        item->OnPointerClick(e);
    }
    [[nodiscard]] std::string Slot(int i) const { return std::string(picker->SelectedCards[static_cast<std::size_t>(i)]->Sprite()); }
    [[nodiscard]] std::string Text() const { return picker->SelectedCardText->text(); }
    static Engine::Color BackgroundOf(B::CardUIController* item) { return item->Background->color(); }
};

TEST_F(DeckPickerTest, APoolCardGoesToTheNextSlotOnce) {
    // With far more slots than cards the limit cannot be reached, so a refusal here can only come
    // from the button or the duplicate.
    Build(10, 10);
    ASSERT_EQ(picker->SelectedCards.size(), 10u);
    ASSERT_EQ(picker->SelectCards.size(), 3u);
    EXPECT_EQ(Slot(0), "Empty") << "the slots start with the default picture";
    EXPECT_EQ(Text(), "0 / 10");
    Click(pool[1], 1);
    // The pivot is the index of the next free slot and also the number of cards placed, so a click
    // that is ignored leaves it at 0.
    EXPECT_EQ(picker->SelectedPivotIndex, 0) << "only the primary button picks";
    Click(pool[1]);
    EXPECT_EQ(Slot(0), "B");
    EXPECT_EQ(BackgroundOf(pool[1]), B::CardUIController::kSelectedColor);
    EXPECT_EQ(picker->SelectedPivotIndex, 1);
    EXPECT_EQ(Text(), "1 / 10");

    // The capture starts after the first pick, so the message found can only come from the
    // repeated click.
    Engine::LogCapture log;
    Click(pool[1]);
    EXPECT_TRUE(log.Contains("중복된 카드가 존재한다."));
    EXPECT_EQ(Slot(1), "Empty") << "a card already placed is not placed again";
    EXPECT_EQ(picker->SelectedPivotIndex, 1);
    // The blink is on slot 0, where the card already lies, not on the free slot 1.
    EXPECT_TRUE(Engine::Tween::IsTweening(picker->SelectedCards[0]->Background.get())) << "its slot blinks";
    Frames(30);
    EXPECT_FALSE(Engine::Tween::IsTweening(picker->SelectedCards[0]->Background.get()));
    // The blink has to restore the colour it started from, which is the one Item gave the
    // background.
    EXPECT_EQ(BackgroundOf(picker->SelectedCards[0]), (Engine::Color{0.5f, 0.5f, 0.6f, 1.0f})) << "and ends as it was";
}

TEST_F(DeckPickerTest, AFullPickerTakesNothingUntilACardIsTakenBack) {
    Build(2, 2);
    Click(pool[0]);
    Click(pool[2]);
    EXPECT_TRUE(picker->IsFull());
    // Two cards with a limit of 2 put the pivot one past the last slot, so there is nowhere left
    // to write.
    EXPECT_EQ(picker->SelectedPivotIndex, 2);
    Engine::LogCapture log;
    Click(pool[1]);
    EXPECT_TRUE(log.Contains("카드가 꽉차서 선택 불가"));
    // A refused card must not be marked as selected, or the pool would show a card that no slot
    // holds.
    EXPECT_NE(BackgroundOf(pool[1]), B::CardUIController::kSelectedColor);

    // Takes back the last card placed, C from slot 1: the slot returns to the default picture, the
    // pool card loses its mark and the pivot drops from 2 to 1.
    picker->Undo();
    EXPECT_FALSE(picker->IsFull());
    EXPECT_EQ(picker->SelectedPivotIndex, 1);
    EXPECT_EQ(Slot(1), "Empty");
    EXPECT_EQ(BackgroundOf(pool[2]), B::CardUIController::kUnselectedColor);
    EXPECT_EQ(Text(), "1 / 2");
    Click(pool[1]);
    EXPECT_EQ(Slot(1), "B");
    picker->Undo();
    picker->Undo();
    // Only two cards were in the row, so this third call finds nothing to take back and must leave
    // the pivot at 0.
    picker->Undo();
    EXPECT_EQ(picker->SelectedPivotIndex, 0) << "never below the first slot";
    EXPECT_EQ(Slot(0), "Empty");
}

TEST_F(DeckPickerTest, AnExtraSlotRaisesTheLimitAndChecksTheRow) {
    // Three slot objects but a limit of 2, which leaves one object spare for the first raise.
    Build(3, 2);
    Engine::LogCapture log;
    picker->UpdateSelectedCardsHandler();
    EXPECT_EQ(picker->MaxSelectedCard, 3);
    EXPECT_FALSE(log.Contains("실제 카드와 수치상 카드가 다릅니다 확인해주세요!!"));
    // The limit becomes 4 while the row still has three slots. The mismatch is logged, yet the
    // raise stands, as the counter text shows.
    picker->UpdateSelectedCardsHandler();
    EXPECT_TRUE(log.Contains("실제 카드와 수치상 카드가 다릅니다 확인해주세요!!"));
    EXPECT_EQ(Text(), "0 / 4");
}

TEST_F(DeckPickerTest, ScrollingCentresThePickedSlotWithinTheRowsReach) {
    struct Case {
        int slots;
        int picks;
        float x;  // after placing `picks` cards, the last placed one in view
    };
    // w = 110; the reach is w / 2 * (max - 7).
    for (const Case c : {Case{10, 1, 165.0f}, Case{10, 3, 165.0f}, Case{7, 2, 0.0f}, Case{9, 3, 110.0f}}) {
        SCOPED_TRACE(std::to_string(c.slots) + " slots, " + std::to_string(c.picks) + " picks");
        // Build appends to pool, so without this the clicks would go to cards of the previous
        // picker.
        pool.clear();
        Build(c.slots, c.slots);
        for (int i = 0; i < c.picks; ++i) Click(pool[static_cast<std::size_t>(i)]);
        // Worked through: 10 slots reach 55 * 3 = 165, and the row is still at that limit after
        // the third pick; 9 slots reach 55 * 2 = 110; 7 slots reach 0, so that row does not move.
        EXPECT_FLOAT_EQ(slotRow->anchoredPosition().x, c.x);
    }
    // Inside the reach: only the active slots count towards the middle.
    pool.clear();
    Build(14, 14);
    // Switches off eight of the fourteen slots and leaves six active.
    for (int i = 6; i < 14; ++i) slotRow->transform()->GetChild(i)->gameObject()->SetActive(false);
    picker->ScrollTo("Empty");
    // Half of the six active slots is 3 * 110 = 330, which is inside the reach of 55 * 7 = 385. If
    // all fourteen were counted, 7 * 110 = 770 would be cut back to 385.
    EXPECT_FLOAT_EQ(slotRow->anchoredPosition().x, 330.0f);
}

class RewardPickerTest : public Brannock::Testing::WorldTest {
protected:
    // Owns the settings; the popup is given raw pointers to them, so they have to outlive the
    // checks.
    std::vector<std::unique_ptr<B::CardSetting>> cards;
};

TEST_F(RewardPickerTest, TheMiddleCardStartsSelectedAndATogglePicksAnother) {
    world.MakeCurrent();
    auto& sprites = Engine::UI::SpriteRegistry::Install(world);
    for (int k = 0; k < 3; ++k) {
        auto card = std::make_unique<B::CardSetting>();
        card->title = "Reward " + std::to_string(k);
        card->sprite = "Reward" + std::to_string(k);
        // The three cards differ in title, level and durability, so a text taken from the wrong
        // card shows up.
        card->level = k;
        card->durability = 10 * (k + 1);
        card->maxDurability = 100;
        card->scale = 1.5f;
        Engine::UI::SpriteDef d;
        d.name = card->sprite;
        d.size = {50.0f, 60.0f};
        sprites.Register(d);
        cards.push_back(std::move(card));
    }
    world.BeginConstruction();
    Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas();
    Engine::GameObject* root = Engine::UI::CreateUiObject("Reward Picker", canvas->transform());
    auto* selection = root->AddComponent<B::CardSelectionController>();
    const Engine::Color released{0.2f, 0.2f, 0.2f, 1.0f}, selected{1.0f, 0.8f, 0.2f, 1.0f};
    for (int k = 0; k < 3; ++k) {
        Engine::GameObject* itemObject = Engine::UI::CreateUiObject("Item", root->transform());
        auto* item = itemObject->AddComponent<B::SelectItem>();
        item->Picture = Engine::UI::CreateImage(itemObject->transform(), "Picture", {}, "");
        item->Fill = Engine::UI::CreateImage(itemObject->transform(), "Fill", {}, "");
        item->Outline = Engine::UI::CreateImage(itemObject->transform(), "Outline", {}, "");
        // Index 0 is the released colour and index 1 the selected one, for the fill and the
        // outline alike.
        item->FillColors = {released, selected};
        item->OutlineColors = {released, selected};
        selection->SelectItems.emplace_back(item);
        // An item and its toggle are tied only by their position in the two lists, so both must be
        // filled in the same order.
        selection->Toggles.emplace_back(Engine::UI::CreateToggle(root->transform(), "Toggle", {}, ""));
    }
    auto* popup = root->AddComponent<B::CardRewardSelectPopupController>();
    popup->CardSelection = selection;
    // The settings follow the order of the items as well, so index 1 means the same reward in all
    // three lists.
    for (const auto& c : cards) popup->cardSettings.push_back(c.get());
    popup->title = Engine::UI::CreateText(root->transform(), "Title", {}, "");
    popup->stack = Engine::UI::CreateText(root->transform(), "Stack", {}, "");
    popup->contexts = Engine::UI::CreateText(root->transform(), "Contexts", {}, "");
    world.EndConstruction();
    Frames(1);

    // The test never gives the items these pictures or the scale of 1.5; both have to come from
    // the card settings.
    EXPECT_EQ(selection->SelectItems[0]->Picture->sprite(), "Reward0");
    EXPECT_FLOAT_EQ(selection->SelectItems[2]->Picture->transform()->localScale().x, 1.5f);
    EXPECT_TRUE(selection->Toggles[1]->isOn());
    // Levels count from 0 but are shown from 1: the middle card has level 1 and reads LV 2. Its
    // durability is 10 * (1 + 1) = 20.
    EXPECT_EQ(popup->title->text(), "LV 2\nReward 1");
    EXPECT_EQ(popup->stack->text(), "Durability : [20/100]");
    EXPECT_EQ(selection->SelectItems[1]->Fill->color(), selected);
    EXPECT_EQ(selection->SelectItems[0]->Fill->color(), released);

    // The choice is exclusive: picking the third card changes the texts and also returns the
    // middle item to its released colour.
    selection->Select(2);
    EXPECT_EQ(popup->title->text(), "LV 3\nReward 2");
    EXPECT_EQ(popup->stack->text(), "Durability : [30/100]");
    EXPECT_EQ(selection->SelectItems[2]->Outline->color(), selected);
    EXPECT_EQ(selection->SelectItems[1]->Outline->color(), released);
}

}  // namespace
