/*
 * Reads the content pack in the folder BRANNOCK_CONTENT_DIR and checks it as data. One test loads
 * the whole pack and pins the table sizes and a few entries at fixed positions. The other loads
 * the pack's two sprite lists into a registry and compares colours. The tests share nothing but
 * that folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/content_loader.h"
#include "economy/shop_look.h"
#include "platform/runtime/world.h"
#include "platform/ui/sprite_registry.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock::Content {
namespace {

using G = GlobalDataController;

TEST(ShippedPack, LoadsWithoutFaults) {
    const LoadResult result = LoadContentPack(BRANNOCK_CONTENT_DIR, LoadOptions{.runRegisteredChecks = false});
    ASSERT_TRUE(result.ok()) << result.Report();
    const ContentPack& p = result.pack;
    // Asserted rather than expected, because the lines below index the cards up to 29 and would
    // read past the end of a shorter vector.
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

// A gem reads as one colour across the game: the pack's gem pictures are drawn in the blue the
// code gives gems everywhere else.
TEST(ShippedPack, EveryGemPictureIsTheGemBlue) {
    Engine::World world;
    Engine::UI::SpriteRegistry& registry = Engine::UI::SpriteRegistry::Install(world);
    const std::string ui = std::string(BRANNOCK_CONTENT_DIR) + "/ui/";
    // A count of 0 fails here with the file's name, before the loop below could pass with little
    // to compare.
    for (const char* file : {"sprites.json", "lobby_sprites.json"}) EXPECT_GT(registry.LoadFile(ui + file), 0) << file;
    int gems = 0;
    for (const Engine::UI::SpriteDef& sprite : registry.sprites()) {
        if (!sprite.name.ends_with("/Gem")) continue;
        ++gems;
        EXPECT_EQ(Engine::Color32::FromColor(sprite.color), Engine::Color32::FromColor(ShopLook::kGem)) << sprite.name;
    }
    // Without a minimum, renaming the sprites would leave the loop with no match and the test
    // would still pass.
    EXPECT_GE(gems, 2) << "the lobby's balance and the interface test's icon";
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Content
