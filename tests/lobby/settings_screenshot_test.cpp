// Pictures of the settings popup over the lobby, and of its reset question.
#include <gtest/gtest.h>

#include "economy/shop_look.h"
#include "lobby/settings/setting_popup_builder.h"
#include "lobby_models_fixture.h"
#include "lobby_pictures.h"
#include "platform/runtime/transform.h"
#include "platform/ui/button.h"

namespace VeldmarkStudio::Brannock {
namespace {

using ::Brannock::Testing::Measure;
using Testing::Near;

class SettingsPicture : public Testing::LobbyModelsTest {};

TEST_F(SettingsPicture, ThePopupAndItsResetQuestion) {
    Testing::AddMainCamera();
    Engine::UI::CreateImage(canvas->transform(), "Lobby", Engine::UI::RectSpec::Fill(), "UI/White", Engine::Color{0.22f, 0.30f, 0.36f, 1});
    // Both volumes are stored before the popup is made, since it takes its slider positions from
    // the stored values when it opens.
    game->SetMusicValue(0.35f);
    game->SetSoundValue(0.8f);
    RegisterSettingPopupTemplate(world);
    Engine::GameObject* popup = Engine::Instantiate(kSettingPopupTemplate, canvas->transform());
    // Gives the popup time to start and fade in, so that the colors counted below are at full
    // strength.
    Frames(40);

    Engine::FrameImage img;
    std::string why;
    // Here the skip stands in the test body itself, so it ends the whole test and the reset
    // question is not tried either.
    if (!Testing::Shoot(world, "settings", img, why)) GTEST_SKIP() << "no GL: " << why;
    // Regions are fractions of the picture: at 1280 by 720 the reset button is looked for in x 320
    // to 640, y 360 to 720.
    const int w = img.width, h = img.height;
    EXPECT_GT(Near(img, {w / 4, h / 2, w / 2, h}, ShopLook::kStrike), 3000) << "the reset button, bottom left of the sheet";
    EXPECT_GT(Near(img, {w / 2, h / 2, w * 3 / 4, h}, ShopLook::kBuy), 3000) << "the save button, bottom right";
    EXPECT_GT(Measure(img, {w / 4, h / 4, w * 3 / 4, h / 2}).lumaSpread, 20.0) << "the sliders and labels";

    popup->transform()->Find(kSettingResetButton)->gameObject()->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    Frames(1);
    if (!Testing::Shoot(world, "settings_reset_question", img, why)) GTEST_SKIP() << "no GL: " << why;
    // The same region held over 3000 pixels of this color before the press, so the drop shows that
    // the question is drawn over the sheet.
    EXPECT_LT(Near(img, {w / 2, h / 2, w * 3 / 4, h}, ShopLook::kBuy), 100) << "the question covers the save button";
    EXPECT_GT(Near(img, {w / 4, h / 2, w / 2, h}, ShopLook::kStrike), 3000) << "the erase answer";
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
