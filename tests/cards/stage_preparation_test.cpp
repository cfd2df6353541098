/*
 * Checks how the lobby's chosen cards and the map's offer become the card lists a stage plays
 * with, and how the global state built on those lists behaves. SetUp fills a collection, a map and
 * the global selections. Most tests then call CardSaveToUseOnMap and read the static lists,
 * selections and previous cards it leaves in GlobalDataController. Stage lists hold copies, so a
 * test takes any asset pointer it needs before that call or looks it up again with Find. The
 * static state outlives a test, which is why TearDown resets it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "cards/card_property.h"
#include "cards/card_set_setting.h"
#include "cards/card_setting.h"
#include "cards/damage_calculator.h"
#include "cards/ui_card_presenter.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "player/gun_settings.h"
#include "state/global_data_controller.h"
#include "state/map_setting.h"
#include "state/ui_map_model.h"
#include "support/store_fixture.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

using G = GlobalDataController;
using CT = CardSetting::CardType;

// A lobby with a small collection, a map and the card presenter.
class StagePreparationTest : public ::Brannock::Testing::WorldTest {
protected:
    ::Brannock::Testing::StoreAndClock env;

    void SetUp() override {
        // Coin is the one locked card, and LaserAmmo is usable but neither offered nor selected,
        // so both have to stay out of every stage list.
        for (const CT t : {CT::AttackSpeed, CT::MaxHP, CT::Coin, CT::Pistol, CT::Shotgun, CT::SniperRifle,
                           CT::BulletAmmo, CT::LaserAmmo, CT::BusinessMan, CT::Woman}) {
            CardSetting& c = collection.emplace_back();
            c.type = t;
            c.name = CardSetting::TypeName(t);
            c.cardData.UseAble = t != CT::Coin;
        }
        Engine::GameObject* lobby = Make("Cards");
        model = lobby->AddComponent<UICardModel>();
        // The model is filled before the presenter is added, because adding the presenter loads
        // the cards it finds there.
        for (CardSetting& c : collection) model->cardSettings.push_back(&c);
        presenter = lobby->AddComponent<UICardPresenter>();  // loads every card

        // The map offers Woman while BusinessMan is selected, so the character list needs both.
        // BulletAmmo is offered and selected at once and must still appear a single time.
        offered.character = {Find(CT::Woman)};
        offered.weapon = {Find(CT::Pistol), Find(CT::Shotgun)};
        offered.ammo = {Find(CT::BulletAmmo)};
        map.name = "2.Brannock-Downtown";
        map.roundEndCardSetting = &offered;
        G::MapSetting = &map;
        G::SelectedCharacterCard = Find(CT::BusinessMan);
        G::SelectedWeaponCard = Find(CT::SniperRifle);  // not offered by the map
        G::SelectedAmmoCard = Find(CT::BulletAmmo);
        G::NoEnergyStart = false;
    }
    // These statics point at cards and a map owned by the fixture. Left in place they would dangle
    // once the test's members are destroyed, and the next test would start from them.
    void TearDown() override {
        G::SelectedCharacterCard = G::SelectedWeaponCard = G::SelectedAmmoCard = nullptr;
        G::PreviousCharacterCard = G::PreviousWeaponCard = G::PreviousAmmoCard = nullptr;
        G::SelectAbleAllCard.clear();
        G::SelectAbleCharacterCard.clear();
        G::SelectAbleWeaponCard.clear();
        G::SelectAbleAmmoCard.clear();
        G::MapSetting = nullptr;
        G::NoEnergyStart = false;
    }

    // Returns the first card of the type, or null when there is none. The order matters once a
    // test adds a second card with the same type.
    CardSetting* Find(CT t) {
        for (CardSetting& c : collection) {
            if (c.type == t) return &c;
        }
        return nullptr;
    }
    static std::vector<CT> Types(const std::vector<CardSetting*>& list) {
        std::vector<CT> out;
        for (const CardSetting* c : list) out.push_back(c->type);
        return out;
    }
    // Compares addresses, not contents, since a copy has the same type and name as its asset.
    static bool IsCollectionCard(const std::deque<CardSetting>& all, const CardSetting* c) {
        return std::any_of(all.begin(), all.end(), [c](const CardSetting& x) { return &x == c; });
    }

    // A deque, because the model and the global selections keep raw pointers to its cards:
    // emplace_back on a deque leaves references to existing elements valid, where a growing vector
    // would move them.
    std::deque<CardSetting> collection;
    Card::Set::Setting offered;
    Map::Setting map;
    UICardModel* model = nullptr;
    UICardPresenter* presenter = nullptr;
};

// Each kind of list starts with the map's offer in its own order and ends with the selected card
// if the map did not offer it. Weapons thus give Pistol, Shotgun, then SniperRifle.
TEST_F(StagePreparationTest, BuildsTheStageListsInOrder) {
    presenter->CardSaveToUseOnMap();
    EXPECT_EQ(Types(G::SelectAbleCharacterCard), (std::vector<CT>{CT::Woman, CT::BusinessMan}));
    EXPECT_EQ(Types(G::SelectAbleWeaponCard), (std::vector<CT>{CT::Pistol, CT::Shotgun, CT::SniperRifle}));
    EXPECT_EQ(Types(G::SelectAbleAmmoCard), (std::vector<CT>{CT::BulletAmmo}));
    // Usable upgrade cards first (Coin is locked), then the character, gun and ammunition copies.
    EXPECT_EQ(Types(G::SelectAbleAllCard),
              (std::vector<CT>{CT::AttackSpeed, CT::MaxHP, CT::Woman, CT::BusinessMan, CT::Pistol, CT::Shotgun,
                               CT::SniperRifle, CT::BulletAmmo}));
    for (const CardSetting* c : G::SelectAbleAllCard) EXPECT_FALSE(IsCollectionCard(collection, c)) << "copies only";
    // Two upgrade cards come first, so index 2 of the full list is the first character. Sharing
    // the pointer means a stack count changed through one list shows in the other.
    EXPECT_EQ(G::SelectAbleAllCard[2], G::SelectAbleCharacterCard[0]);  // the same copies, not new ones
}

TEST_F(StagePreparationTest, TheSelectionsMoveToTheirCopiesWithOneStack) {
    // Kept now, because preparing the stage points SelectedWeaponCard at the copy.
    CardSetting* gunAsset = G::SelectedWeaponCard;
    presenter->CardSaveToUseOnMap();
    EXPECT_EQ(G::PreviousWeaponCard, gunAsset);
    EXPECT_EQ(G::SelectedWeaponCard, G::SelectAbleWeaponCard[2]);  // a gun the map does not offer still gets a copy
    EXPECT_EQ(G::SelectedCharacterCard, G::SelectAbleCharacterCard[1]);
    EXPECT_EQ(G::SelectedAmmoCard, G::SelectAbleAmmoCard[0]);
    for (const CardSetting* c : {G::SelectedCharacterCard, G::SelectedWeaponCard, G::SelectedAmmoCard}) {
        EXPECT_EQ(c->stackCount, 1);
    }
    // The pistol is offered but not selected, so its copy starts with an empty stack.
    EXPECT_EQ(G::SelectAbleWeaponCard[0]->stackCount, 0);
    EXPECT_EQ(gunAsset->stackCount, 0);  // the asset is untouched
}

TEST_F(StagePreparationTest, CopiesCarryTheResearchLevelReachedInTheLobby) {
    // The level is set on the asset before preparing, since the copy takes over the state the
    // asset has at that moment.
    Find(CT::AttackSpeed)->SetLevel(7);
    presenter->CardSaveToUseOnMap();
    EXPECT_EQ(G::SelectAbleAllCard[0]->level, 7);
    // Properties holds pointers, so this equality means that copy and asset refer to the same
    // property objects.
    EXPECT_EQ(G::SelectAbleAllCard[0]->Properties, Find(CT::AttackSpeed)->Properties);
}

TEST_F(StagePreparationTest, ANoEnergyStartDropsTheFirstHealthCardOnly) {
    CardSetting& second = collection.emplace_back();
    second.type = CT::MaxHP;  // a second card numbered MaxHP
    second.name = "MaxHP2";
    // SetUp's presenter loaded its cards before this one existed, so the flag is set directly
    // instead of through cardData.
    second.useAble = true;
    model->cardSettings.push_back(&second);
    G::NoEnergyStart = true;
    presenter->CardSaveToUseOnMap();
    const auto types = Types(G::SelectAbleAllCard);
    EXPECT_EQ(std::count(types.begin(), types.end(), CT::MaxHP), 1);
    EXPECT_EQ(types[0], CT::AttackSpeed);
    EXPECT_EQ(types[1], CT::MaxHP);
    // Both cards share a type, so only the name tells which one was dropped: the first in model
    // order went and MaxHP2 stayed.
    EXPECT_EQ(G::SelectAbleAllCard[1]->name, "MaxHP2");
}

TEST_F(StagePreparationTest, PreparingAgainReplacesTheCopiesSafely) {
    presenter->CardSaveToUseOnMap();
    // The count taken after one preparation is the yardstick: a second one must end with the same
    // number, not with old and new copies together.
    const std::size_t copies = UICardPresenter::StageCopyCount();
    G::SelectedWeaponCard->SetStackCount(2);  // taken again during the stage
    // A second start without the lobby's choosers in between: the selections still point at the
    // old copies, which go away now.
    presenter->CardSaveToUseOnMap();
    EXPECT_EQ(UICardPresenter::StageCopyCount(), copies);
    // The selection pointed at an old copy when the second preparation began, yet the previous
    // card must be the collection's asset again, not that discarded copy.
    EXPECT_EQ(G::PreviousWeaponCard, Find(CT::SniperRifle));
    EXPECT_EQ(G::SelectedWeaponCard, G::SelectAbleWeaponCard[2]);
    // The 2 set on the old copy must not carry over; a newly prepared selection starts at one.
    EXPECT_EQ(G::SelectedWeaponCard->stackCount, 1);
    EXPECT_EQ(G::SelectedWeaponCard->type, CT::SniperRifle);
}

TEST_F(StagePreparationTest, WorksWithoutAMapRecord) {
    // With no map there is no offer, so each kind can only get its selected card.
    G::MapSetting = nullptr;
    presenter->CardSaveToUseOnMap();
    EXPECT_EQ(Types(G::SelectAbleWeaponCard), (std::vector<CT>{CT::SniperRifle}));
    EXPECT_EQ(G::SelectedWeaponCard->stackCount, 1);
}

TEST_F(StagePreparationTest, OffersAndAppliedCards) {
    presenter->CardSaveToUseOnMap();
    // 8 cards, none at its stack limit yet except... none: the offer is cut to six.
    for (int i = 0; i < 20; ++i) {
        const auto offer = G::GetSixCardExcludingNotMaxStack();
        ASSERT_EQ(offer.size(), 6u);
        // Sorting the pointers puts equal ones side by side, which lets adjacent_find detect a
        // card offered twice.
        std::vector<CardSetting*> sorted = offer;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each card once";
    }
    // Cards at their limit are never offered; with six left all six come back.
    G::SelectAbleAllCard[0]->SetStackCount(G::SelectAbleAllCard[0]->maxStack);
    // Two of the eight cards are now full, which leaves exactly the six an offer needs.
    G::SelectAbleAllCard[1]->SetStackCount(G::SelectAbleAllCard[1]->maxStack);
    for (int i = 0; i < 20; ++i) {
        const auto offer = G::GetSixCardExcludingNotMaxStack();
        ASSERT_EQ(offer.size(), 6u);
        for (const CardSetting* c : offer) EXPECT_LT(c->stackCount, c->maxStack);
    }
    // Applied cards are those with a stack above zero, in the order of the full list: the two
    // filled upgrades and the three selections. Woman, Pistol and Shotgun are still at zero and
    // drop out.
    EXPECT_EQ(Types(G::GetAppliedCardsToPlayer()),
              (std::vector<CT>{CT::AttackSpeed, CT::MaxHP, CT::BusinessMan, CT::SniperRifle, CT::BulletAmmo}));
}

// The type is a plain int so that a case can use any number, including ones just outside the
// character range.
struct GenderCase {
    int type;
    G::GenderType gender;
};

TEST_F(StagePreparationTest, GenderOfTheSelectedCharacter) {
    // 299 and 314 probe the edges: their neighbours 300 and 313 have a gender, they do not.
    const GenderCase cases[] = {{300, G::GenderType::Male},   {305, G::GenderType::Female}, {313, G::GenderType::Female},
                                {312, G::GenderType::Male},   {314, G::GenderType::None},   {299, G::GenderType::None},
                                {100, G::GenderType::None}};
    CardSetting card;
    G::SelectedCharacterCard = &card;
    for (const auto& c : cases) {
        card.type = static_cast<CT>(c.type);
        EXPECT_EQ(G::GetGenderTypeOnSelectedCharacter(), c.gender) << c.type;
    }
    // Covers the case of no selection, and also drops the pointer to the local card.
    G::SelectedCharacterCard = nullptr;
    EXPECT_EQ(G::GetGenderTypeOnSelectedCharacter(), G::GenderType::None);
}

TEST_F(StagePreparationTest, GunSettingsFromTheCardsNeverCompound) {
    auto* calc = Make("Calculator")->AddComponent<DamageCalculator>();
    ASSERT_EQ(DamageCalculator::Instance, calc);
    presenter->CardSaveToUseOnMap();
    CardProperty speed;
    speed.type = CardProperty::PropertyType::AttackSpeed;
    speed.value = 25;
    CardProperty magazine;
    magazine.type = CardProperty::PropertyType::MagazineCapacity;
    magazine.value = 50;
    G::SelectAbleAllCard[0]->Properties = {&speed, &magazine};
    // Two stacks double both effects: 25 becomes 50 percent faster fire, 0.3 / 1.5 = 0.2, and 50
    // becomes 100 percent more rounds, 12 * 2 = 24.
    G::SelectAbleAllCard[0]->SetStackCount(2);

    GunSettings base;
    base.rapidFireCooldown = 0.3f;
    base._maxAmmo = 12;
    G::SelectedBaseGunSetting = &base;
    GunSettings working = G::UpdateGunSettingByCards(base);
    // Feeds the first result back in. The bonuses must be worked out from SelectedBaseGunSetting
    // again; applied to the working values they would give about 0.133 and 48.
    working = G::UpdateGunSettingByCards(working);
    EXPECT_FLOAT_EQ(working.rapidFireCooldown, 0.2f);
    EXPECT_EQ(working._maxAmmo, 24);
    EXPECT_FLOAT_EQ(base.rapidFireCooldown, 0.3f);
    // TearDown does not reset this pointer, and base ends with this test.
    G::SelectedBaseGunSetting = nullptr;
}

TEST_F(StagePreparationTest, HasCardsPrintListsTheStageCards) {
    presenter->CardSaveToUseOnMap();
    // Capturing starts after the preparation, so anything logged there cannot disturb the exact
    // comparison of lines below.
    Engine::LogCapture log;
    G::HasCardsPrint();
    std::vector<std::string> lines;
    for (const auto& e : log.Entries()) lines.push_back(e.line);
    const std::vector<std::string> expected{
        "=========== Common Cards =========", "[AttackSpeed]", "[MaxHP]", "[Woman]", "[BusinessMan]", "[Pistol]",
        "[Shotgun]", "[SniperRifle]", "[BulletAmmo]", "=========== Character Cards =========", "[Woman]",
        "[BusinessMan]", "=========== Weapon Cards =========", "[Pistol]", "[Shotgun]", "[SniperRifle]",
        "=========== Ammo Cards =========", "[BulletAmmo]", "=========== Map =========",
        "선택된 맵이름 = 2.Brannock-Downtown"};
    EXPECT_EQ(lines, expected);
}

TEST_F(StagePreparationTest, AllResetReachesTheCardsAndTheMaps) {
    auto* global = Make("Global")->AddComponent<GlobalDataController>();
    Engine::GameObject* maps = Make("Maps");
    auto* mapModel = maps->AddComponent<UIMapModel>();
    // As with the cards, the model gets its maps before the presenter is added.
    mapModel->mapSettings = {&map};
    maps->AddComponent<UIMapPresenter>();
    map.Load();
    // Round, card level and sound volume are all moved off their reset values first, so that each
    // check below can only pass if the reset reached that part.
    map.SetReachedRound(12);
    Find(CT::AttackSpeed)->SetLevel(9);
    global->SetSoundValue(0.25f);

    Engine::LogCapture log;
    global->AllReset();
    EXPECT_TRUE(log.Contains("============[모든 데이터 리셋]============"));
    EXPECT_EQ(map.ReachedRound(), 0);
    // The saved record must be rewritten as well, or the old round would return with the next
    // load.
    EXPECT_EQ(env.store.GetString("Map_2.Brannock-Downtown").value_or(""), R"({"ReachedRound":0})");
    EXPECT_EQ(Find(CT::AttackSpeed)->Level(), 0);
    EXPECT_TRUE(Find(CT::AttackSpeed)->UseAble());  // unlock level 0 is reached at once
    EXPECT_FLOAT_EQ(global->SoundValue(), 1.0f);
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
