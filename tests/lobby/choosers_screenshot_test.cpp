// Pictures of the three choosers along the bottom of the lobby and of the gun's information popup.
#include <gtest/gtest.h>

#include "economy/shop_look.h"
#include "lobby/choosers/chooser_builder.h"
#include "lobby/choosers/ui_select_presenter.h"
#include "lobby/choosers/ui_select_view.h"
#include "lobby_models_fixture.h"
#include "lobby_pictures.h"
#include "platform/runtime/transform.h"
#include "platform/ui/button.h"

namespace VeldmarkStudio::Brannock {
namespace {

using ::Brannock::Testing::Measure;
using Testing::Near;

class ChooserPicture : public Testing::LobbyModelsTest {};

TEST_F(ChooserPicture, ThreeChoosersAndTheGunInformation) {
    // The camera and the flat backdrop come first, so the choosers are drawn over a single known
    // colour. The blank-area check further down relies on that.
    Testing::AddMainCamera();
    Engine::UI::CreateImage(canvas->transform(), "Lobby", Engine::UI::RectSpec::Fill(), "UI/White", Engine::Color{0.22f, 0.30f, 0.36f, 1});
    Choosers choosers = BuildChoosers(canvas->transform(), cards);
    Frames(1);
    // Change takes a step from the current position, not an index. A new game starts on the first
    // gun, so 1 gives the second one; 13 below gives the last of the fourteen characters.
    choosers.gun->Change(1);        // the shotgun, for coins
    choosers.character->Change(13);  // the survivor, for gems
    Frames(10);

    Engine::FrameImage img;
    std::string why;
    if (!Testing::Shoot(world, "choosers", img, why)) GTEST_SKIP() << "no GL: " << why;
    // Regions are left, top, right, bottom in pixels, with row 0 at the top. An image of 1280 by
    // 720 would put the middle panel at x 426 to 853 and y 480 to 720.
    const int w = img.width, h = img.height;
    // Bottom third: three panels, the coin price under the left one and the gem price under the right one.
    EXPECT_GT(Near(img, {0, h * 2 / 3, w / 3, h}, UISelectPurchaseButtonView::kCoinColor), 1500) << "the gun's coin price";
    EXPECT_GT(Near(img, {w * 2 / 3, h * 2 / 3, w, h}, UISelectPurchaseButtonView::kGemColor), 1500) << "the character's gem price";
    EXPECT_LT(Near(img, {w / 3, h * 2 / 3, w * 2 / 3, h}, UISelectPurchaseButtonView::kGemColor), 50) << "the bullets are owned: no price";
    EXPECT_GT(Near(img, {w / 3, h * 2 / 3, w * 2 / 3, h}, UISelectPurchaseButtonView::kReadyColor, 40), 100) << "READY";
    EXPECT_GT(Measure(img, {w / 3, h * 2 / 3, w * 2 / 3, h}).lumaSpread, 20.0) << "the middle panel looks blank";
    EXPECT_LT(Measure(img, {0, 0, w, h / 3}).lumaSpread, 5.0) << "nothing above the panels";

    Engine::Transform* info = canvas->transform()->Find(kGunChooser)->Find(kGunInfoButton);
    info->gameObject()->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    // A sheet still fading would be blended with the lobby behind it and would not show the plain
    // kPanel colour counted below. The regions reuse w and h from the first shot, so both shots
    // must have the same size.
    Frames(40);  // the fade in
    if (!Testing::Shoot(world, "gun_information", img, why)) GTEST_SKIP() << "no GL: " << why;
    EXPECT_GT(Near(img, {w / 4, h / 4, w * 3 / 4, h * 3 / 4}, ShopLook::kPanel, 8), 40000) << "the popup sheet in the middle";
    EXPECT_GT(Measure(img, {w / 4, h / 4, w * 3 / 4, h * 3 / 4}).lumaSpread, 20.0) << "looks blank";
}

TEST_F(ChooserPicture, TheLoadoutColumnOfTheLobby) {
    Testing::AddMainCamera();
    Engine::UI::CreateImage(canvas->transform(), "Lobby", Engine::UI::RectSpec::Fill(), "UI/White", Engine::Color{0.22f, 0.30f, 0.36f, 1});
    // The lobby's loadout place: bottom left, 300 x 430, its heading on top.
    Engine::UI::Image* column = Engine::UI::CreateImage(canvas->transform(), "Loadout", Engine::UI::RectSpec::At({0, 0}, {0, 0}, {24, 30}, {300, 430}),
                                                        "UI/White", Engine::Color{0.12f, 0.14f, 0.20f, 1});
    Engine::UI::CreateText(column->transform(), "Header", Engine::UI::RectSpec::At({0.5f, 1}, {0, -26}, {260, 32}), "LOADOUT", 24);
    Choosers choosers = BuildLoadoutChoosers(column->transform(), cards);
    Frames(1);
    choosers.gun->Change(2);  // the assault rifle, for gems
    choosers.character->Change(8);  // the road worker, for coins
    Frames(10);

    Engine::FrameImage img;
    std::string why;
    if (!Testing::Shoot(world, "loadout_choosers", img, why)) GTEST_SKIP() << "no GL: " << why;
    const int h = img.height;
    // The column's place turned into picture rows: x runs from 24 to 24 + 300 = 324, the bottom
    // edge is 30 above the image's bottom, and the top is 30 + 430 = 460 above it. For a height of
    // 720 that is rows 260 to 690. This holds while one canvas unit is one pixel.
    const ::Brannock::Testing::Region inColumn{24, h - 460, 324, h - 30};
    EXPECT_GT(Near(img, inColumn, UISelectPurchaseButtonView::kGemColor), 1200) << "the rifle's gem price";
    EXPECT_GT(Near(img, inColumn, UISelectPurchaseButtonView::kCoinColor), 1200) << "the road worker's coin price";
    EXPECT_GT(Near(img, inColumn, UISelectPurchaseButtonView::kReadyColor, 40), 50) << "the bullets are ready";
    // Starts 76 pixels right of the column's edge at 324, where only the flat backdrop may show; a
    // chooser laid out for the full lobby width would raise the spread.
    EXPECT_LT(Measure(img, {400, 0, img.width, h}).lumaSpread, 5.0) << "nothing outside the column";
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
