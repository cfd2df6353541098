// The shipped pack's intended balance (content/README.md), checked with the game's own card math
// so that a designer who changes a number learns which promise it breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cards/card_property.h"
#include "cards/card_setting.h"
#include "cards/damage_calculator.h"
#include "cards/ui_card_presenter.h"
#include "content/content_loader.h"
#include "monsters/monster_settings.h"
#include "state/global_data_controller.h"
#include "state/map_setting.h"
#include "support/store_fixture.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock::Content {
namespace {

using G = GlobalDataController;
using CT = CardSetting::CardType;
using ID = MonsterSettings::MonsterID;

// A new player's first stage: the default record's gun, ammunition and character on the first map,
// prepared by the lobby's card presenter as a start does it.
class BalanceTest : public ::Brannock::Testing::WorldTest {
protected:
    ::Brannock::Testing::StoreAndClock env;
    ContentPack pack;
    DamageCalculator calc;

    void SetUp() override {
        LoadResult loaded = LoadContentPack(BRANNOCK_CONTENT_DIR, {.runRegisteredChecks = false});
        ASSERT_TRUE(loaded.ok()) << loaded.Report();
        pack = std::move(loaded.pack);
        LoadSavedRecords(pack);
        const G::Data fresh;
        Engine::GameObject* lobby = Make("Cards");
        auto* model = lobby->AddComponent<UICardModel>();
        model->cardSettings = pack.CardList();
        auto* presenter = lobby->AddComponent<UICardPresenter>();
        G::SelectedWeaponCard = pack.cards[static_cast<std::size_t>(fresh.SelectedGun)].get();
        G::SelectedAmmoCard = pack.cards[static_cast<std::size_t>(fresh.SelectedAmmo)].get();
        G::SelectedCharacterCard = pack.cards[static_cast<std::size_t>(fresh.SelectedCharacter)].get();
        G::MapSetting = pack.maps[0].get();
        G::BoostStart = false;
        G::NoEnergyStart = false;
        presenter->CardSaveToUseOnMap();
    }
    void TearDown() override {
        G::SelectedCharacterCard = G::SelectedWeaponCard = G::SelectedAmmoCard = nullptr;
        G::PreviousCharacterCard = G::PreviousWeaponCard = G::PreviousAmmoCard = nullptr;
        G::SelectAbleAllCard.clear();
        G::SelectAbleCharacterCard.clear();
        G::SelectAbleWeaponCard.clear();
        G::SelectAbleAmmoCard.clear();
        G::MapSetting = nullptr;
    }

    MonsterSettings& Monster(ID id) {
        MonsterSettings* m = pack.FindMonster(id);
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // Damage of one ordinary (not critical) hit, as the projectile deals it.
    int Hit(MonsterSettings& m) {
        const float d = calc.GetDamageThatReflectsMonsterResistance(calc.GetHitDamageFromPlayer(m), m._propertys, m._level);
        return static_cast<int>(std::floor(std::max(d, 1.0f)));
    }
    int HitsToKill(MonsterSettings& m, int level) {
        m.SetLevel(level);
        const int damage = Hit(m);
        return (m.Health() + damage - 1) / damage;
    }
    // Switches to another gun as a round-end pick does: its card in play once.
    void Select(CT gun) {
        const auto it = std::find_if(G::SelectAbleAllCard.begin(), G::SelectAbleAllCard.end(),
                                     [gun](const CardSetting* c) { return c->type == gun; });
        CardSetting* card = it != G::SelectAbleAllCard.end() ? *it : pack.FindCard(gun);
        if (it == G::SelectAbleAllCard.end()) G::SelectAbleAllCard.push_back(card);
        card->stackCount = 1;
        G::SelectedWeaponCard = card;
    }
};

TEST_F(BalanceTest, TheStartingPistolKillsAWalkerInAboutThreeHits) {
    ASSERT_EQ(G::SelectedWeaponCard->type, CT::Pistol);
    ASSERT_EQ(G::SelectedAmmoCard->type, CT::BulletAmmo);
    MonsterSettings& walker = Monster(ID::WeakZombie);
    EXPECT_EQ(HitsToKill(walker, 0), 3);
    EXPECT_EQ(HitsToKill(walker, 1), 4);
    // By the last monster level the same kit needs a magazine or more.
    EXPECT_GE(HitsToKill(walker, 4), pack.guns[0]->_maxAmmo);
}

TEST_F(BalanceTest, NamedMonstersAreBosses) {
    MonsterSettings& walker = Monster(ID::WeakZombie);
    walker.SetLevel(0);
    const int walkerHealth = walker.Health();
    for (const auto& m : pack.monsters) {
        if (!m->IsNamed()) continue;
        SCOPED_TRACE(m->_name);
        m->SetLevel(0);
        EXPECT_GE(m->Health(), 10 * walkerHealth);
        EXPECT_GE(HitsToKill(*m, 0), 25) << "a boss outlasts two magazines of the starting pistol";
        // Each resists something the player carries, so switching guns or ammunition pays.
        EXPECT_TRUE(std::any_of(m->_propertys.begin(), m->_propertys.end(), [](const CardProperty* p) {
            const int t = static_cast<int>(p->type);
            return t >= 400 && t < 600;
        }));
        // An air strike hurts but never finishes one alone.
        EXPECT_LT(calc.GetAirStrikeDamageDealt(*m, G::AirStrikeDamage) * 3, m->Health());
        // A boss hits harder than any ordinary monster of its level.
        for (const auto& o : pack.monsters) {
            if (o->IsNamed()) continue;
            o->SetLevel(0);
            EXPECT_GT(m->Damage(), o->Damage()) << o->_name;
        }
    }
}

TEST_F(BalanceTest, EveryMonsterGrowsWithItsLevel) {
    for (const auto& m : pack.monsters) {
        SCOPED_TRACE(m->_name);
        ASSERT_EQ(m->growthTables.size(), static_cast<std::size_t>(G::MonsterMaxLevel + 1));
        for (std::size_t i = 1; i < m->growthTables.size(); ++i) {
            EXPECT_GT(m->growthTables[i].Health, m->growthTables[i - 1].Health);
            EXPECT_GE(m->growthTables[i].AttackDamage, m->growthTables[i - 1].AttackDamage);
        }
        // At level 0 a fresh player survives four blows of a boss and more of anything else.
        EXPECT_LT(m->growthTables[0].AttackDamage * (m->IsNamed() ? 3 : 5), G::PlayerHealth);
        // A level-0 air strike kills ordinary level-0 monsters outright.
        if (!m->IsNamed() && m->growthTables[0].Health <= 50) {
            m->SetLevel(0);
            EXPECT_GE(calc.GetAirStrikeDamageDealt(*m, G::AirStrikeDamage), m->Health());
        }
    }
}

TEST_F(BalanceTest, GunsPlayDifferently) {
    const auto& pistol = *pack.guns[0];
    const auto& shotgun = *pack.guns[1];
    const auto& rifle = *pack.guns[2];
    const auto& sniper = *pack.guns[3];
    EXPECT_TRUE(shotgun.shotgunBehavior);
    EXPECT_EQ(shotgun.shotgunPellets, 6);
    MonsterSettings& walker = Monster(ID::WeakZombie);
    walker.SetLevel(1);
    Select(CT::Pistol);
    const int pistolHit = Hit(walker);
    Select(CT::SniperRifle);
    const int sniperHit = Hit(walker);
    Select(CT::AssaultRifle);
    const int rifleHit = Hit(walker);
    Select(CT::Shotgun);
    const int pellet = Hit(walker);
    // The sniper rifle hits hardest and slowest and drops a level-1 walker in one shot.
    EXPECT_GE(sniperHit, walker.Health());
    EXPECT_GT(sniperHit, 4 * pistolHit);
    for (const auto* g : {&pistol, &shotgun, &rifle}) EXPECT_GT(sniper.rapidFireCooldown, g->rapidFireCooldown);
    // The assault rifle fires fastest with the weakest single hits.
    for (const auto* g : {&pistol, &shotgun, &sniper}) EXPECT_LT(rifle.rapidFireCooldown, g->rapidFireCooldown);
    EXPECT_LT(rifleHit, pistolHit);
    // A full shotgun blast outweighs a pistol shot several times over, a pellet does not.
    EXPECT_LT(pellet, pistolHit);
    EXPECT_GT(pellet * shotgun.shotgunPellets, 3 * pistolHit);
    EXPECT_GT(rifle._maxAmmo, pistol._maxAmmo);
    EXPECT_LT(sniper._maxAmmo, pistol._maxAmmo);
}

TEST_F(BalanceTest, MapsOpenInOrderAndTheirWavesGrow) {
    ASSERT_EQ(pack.maps.size(), G::MaxStages.size());
    for (std::size_t i = 0; i < pack.maps.size(); ++i) {
        const Map::Setting& map = *pack.maps[i];
        SCOPED_TRACE(map.name);
        if (i == 0) EXPECT_EQ(map.unlockLevel, 0);
        else EXPECT_GT(map.unlockLevel, pack.maps[i - 1]->unlockLevel);
        const Map::Stage::Setting& s = map.stageSetting.at(0);
        // The first named monster comes with wave 5.
        EXPECT_EQ(s.SpawnRoundIndexByNamedMonster.at(0), 5);
        EXPECT_TRUE(std::is_sorted(s.MaxSpawnByRound.begin(), s.MaxSpawnByRound.end()));
        EXPECT_LT(s.MaxSpawnByRound.front(), s.MaxSpawnByRound.back());
        if (i > 0) {
            const Map::Stage::Setting& before = pack.maps[i - 1]->stageSetting.at(0);
            EXPECT_GE(s.MaxSpawnByRound.front(), before.MaxSpawnByRound.front());
            EXPECT_LE(s.SpawnInterval, before.SpawnInterval);
        }
    }
}

TEST_F(BalanceTest, GunAndAmmunitionCardsCountFromTheFirstPick) {
    // The selected gun and ammunition are in play once, so their damage effects already count.
    MonsterSettings& walker = Monster(ID::WeakZombie);
    const float base = static_cast<float>(G::SelectedWeaponCard->value + G::SelectedAmmoCard->value);
    EXPECT_GT(calc.GetHitDamageFromPlayer(walker), base);
    // Taking the gun card again at a round end raises the hit once more.
    const float once = calc.GetHitDamageFromPlayer(walker);
    G::SelectedWeaponCard->stackCount = 2;
    EXPECT_GT(calc.GetHitDamageFromPlayer(walker), once);
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Content
