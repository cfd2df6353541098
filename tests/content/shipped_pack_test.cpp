#include <gtest/gtest.h>

#include "content/content_loader.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock::Content {
namespace {

using G = GlobalDataController;

TEST(ShippedPack, LoadsWithoutFaults) {
    const LoadResult result = LoadContentPack(BRANNOCK_CONTENT_DIR, LoadOptions{.runRegisteredChecks = false});
    ASSERT_TRUE(result.ok()) << result.Report();
    const ContentPack& p = result.pack;
    ASSERT_EQ(p.cards.size(), 30u);
    EXPECT_EQ(p.cards[G::GunCardStartIndex]->type, CardSetting::CardType::Pistol);
    EXPECT_EQ(p.cards[G::AmmoCardStartIndex]->type, CardSetting::CardType::BulletAmmo);
    EXPECT_EQ(p.cards[G::CharacterCardStartIndex]->type, CardSetting::CardType::BusinessMan);
    EXPECT_EQ(p.cards[29]->type, CardSetting::CardType::Woman);
    EXPECT_EQ(p.monsters.size(), 18u);
    ASSERT_EQ(p.maps.size(), 3u);
    ASSERT_EQ(p.guns.size(), 4u);
    ASSERT_EQ(p.projectileGrid.size(), 3u);
    EXPECT_EQ(p.GetProjectileSettings(2, 3)->name, "Plasma_SniperRifle");
    EXPECT_EQ(p.items.size(), 3u);
    EXPECT_EQ(p.researchSlotPrices.size(), 2u);
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Content
