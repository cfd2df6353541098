/*
 * Adds cards to a card manager and checks the held list, the active flags, the weapon and ammo
 * values and the exact log lines. A gun card switches off the gun before it but leaves it in the
 * list, while a second card of a held type only raises the stack of the first. Order matters in
 * both tests, since the card added first is the one replaced or stacked on.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "cards/card_manager.h"
#include "cards/card_setting.h"
#include "platform/log/log.h"

namespace VeldmarkStudio::Brannock {
namespace {

using CT = CardSetting::CardType;
using PT = CardProperty::PropertyType;

class CardManagerTest : public ::testing::Test {
protected:
    // The manager keeps the returned pointer. A deque does not move its elements when it grows at
    // the end, so earlier cards stay valid as more are made.
    CardSetting* Card(CT type, std::string name, int value = 0) {
        CardSetting& c = cards.emplace_back();
        c.type = type;
        c.name = std::move(name);
        c.value = value;
        return &c;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& e : log.Entries()) out.push_back(e.line);
        return out;
    }

    std::deque<CardSetting> cards;
    CardManager manager;
    Engine::LogCapture log;
};

TEST_F(CardManagerTest, ANewGunReplacesTheActiveOneAndANewCardIsAppended) {
    CardSetting* pistol = Card(CT::Pistol, "PistolCard", 10);
    CardSetting* bullet = Card(CT::BulletAmmo, "BulletCard", 5);
    CardSetting* shotgun = Card(CT::Shotgun, "ShotgunCard", 7);
    ASSERT_EQ(manager.PlayerWeapon, PT::PistolDamage);
    manager.AddCard(pistol);
    manager.AddCard(bullet);
    manager.AddCard(shotgun);

    EXPECT_EQ(manager.HasCards, (std::vector<CardSetting*>{pistol, bullet, shotgun}));
    EXPECT_FALSE(pistol->IsActivate());
    EXPECT_TRUE(bullet->IsActivate());  // another family stays active
    EXPECT_TRUE(shotgun->IsActivate());
    EXPECT_EQ(manager.PlayerWeapon, PT::ShotgunDamage);
    // The shotgun's 7 replaces the pistol's 10; the two are not added up to 17.
    EXPECT_FLOAT_EQ(manager.WeaponDamage, 7.0f);
    EXPECT_EQ(manager.PlayerAmmo, PT::BulletAmmoDamage);
    EXPECT_FLOAT_EQ(manager.AmmoDamage, 5.0f);
    // The pistol's name is logged before the shotgun's own line, so the old gun is switched off
    // first.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2 활성 카드 = Pistol", "2 활성 카드 = BulletAmmo",
                                                 "value name = PistolCard", "2 활성 카드 = Shotgun"}));
}

TEST_F(CardManagerTest, ACardOfAHeldTypeStacksOnTheHeldOne) {
    CardSetting* held = Card(CT::MaxHP, "Health");
    CardSetting* again = Card(CT::MaxHP, "Health");
    manager.AddCard(held);
    manager.AddCard(again);
    EXPECT_EQ(manager.HasCards, (std::vector<CardSetting*>{held}));
    // The count covers the extra copies only: one card held is 0, a second makes it 1.
    EXPECT_EQ(held->StackCount(), 1);
    EXPECT_TRUE(held->IsActivate());
    EXPECT_TRUE(again->IsActivate());
    // An upgrade card deactivates nothing, so only the two type lines are written.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2 활성 카드 = MaxHP", "1 활성 카드 = MaxHP"}));
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
