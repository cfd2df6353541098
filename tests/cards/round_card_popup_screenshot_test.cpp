// Pictures of the card choice between rounds at the two screen shapes the game is played on,
// drawn offscreen and saved under screenshots/ in the build tree. Skipped without a GL context.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cards/card_setting.h"
#include "cards/in_game_card_select.h"
#include "cards/round_card_popup_builder.h"
#include "content/content_loader.h"
#include "platform/random/random.h"
#include "platform/render/image_checks.h"
#include "platform/render/keep_gl_driver.h"
#include "platform/render/render.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/world.h"
#include "platform/ui/ui_builder.h"
#include "state/global_data_controller.h"

namespace {

namespace B = VeldmarkStudio::Brannock;
namespace Content = B::Content;
using namespace Brannock::Testing;
using G = B::GlobalDataController;

// Draws the card popup at each screen size given as a test parameter, saves the picture and
// measures parts of it. The test sorts the content's cards into the global lists the popup works
// from, selects the gear, then creates the popup from its registered template and lets it fade in
// before rendering. Those lists hold plain pointers into the loaded pack, so TearDown empties them
// after every run.
std::filesystem::path ShotPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(dir);
    return dir / (name + ".png");
}

class RoundCardPopupPicture : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    // The pack and the world are locals of the test body and are already gone when this runs, also
    // after an early return or a skip. The pointers may only be dropped here, not followed.
    void TearDown() override {
        G::SelectAbleAllCard.clear();
        G::SelectAbleCharacterCard.clear();
        G::SelectAbleWeaponCard.clear();
        G::SelectAbleAmmoCard.clear();
        G::SelectedCharacterCard = G::SelectedWeaponCard = G::SelectedAmmoCard = nullptr;
        G::PreviousCharacterCard = G::PreviousWeaponCard = G::PreviousAmmoCard = nullptr;
    }
};

TEST_P(RoundCardPopupPicture, SixSlotsTheChoosersAndTheFocusedCard) {
    const auto [width, height] = GetParam();
    auto loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR);
    ASSERT_TRUE(loaded.ok()) << loaded.Report();
    // Declared after the pack, so it is destroyed first, while the cards its objects refer to
    // still exist.
    Engine::World world;
    world.MakeCurrent();
    // A fixed seed, set before the popup draws its cards, keeps the offer the same from run to
    // run.
    Engine::Random::InitState(9);
    for (const auto& card : loaded.pack.cards) {
        B::CardSetting* c = card.get();
        if (B::CardSetting::IsUpgradeCard(c->type)) G::SelectAbleAllCard.push_back(c);
        if (c->type == B::CardSetting::CardType::Pistol || c->type == B::CardSetting::CardType::Shotgun) G::SelectAbleWeaponCard.push_back(c);
        if (c->type == B::CardSetting::CardType::BulletAmmo || c->type == B::CardSetting::CardType::LaserAmmo) G::SelectAbleAmmoCard.push_back(c);
        if (c->type == B::CardSetting::CardType::Hobo) G::SelectAbleCharacterCard.push_back(c);
    }
    // Stacks run 0, 1, 2, 0 and so on, to vary the fills in the picture. A card whose limit is not
    // above its stack is not offered, and the content must still leave six for the check below.
    for (std::size_t i = 0; i < G::SelectAbleAllCard.size(); ++i) G::SelectAbleAllCard[i]->stackCount = static_cast<int>(i % 3);
    // at() throws when the content lacks such a card, which fails the test instead of reading past
    // the end of the list.
    G::SelectedWeaponCard = G::SelectAbleWeaponCard.at(0);
    G::SelectedAmmoCard = G::SelectAbleAmmoCard.at(1);
    G::SelectedCharacterCard = G::SelectAbleCharacterCard.at(0);

    Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas();
    B::RegisterRoundCardPopup(world, loaded.pack.cards);
    Engine::GameObject* root = world.Instantiate(B::kRoundCardPopupTemplate, canvas->transform());
    ASSERT_NE(root, nullptr);
    world.StepFrames(30);  // the popup's fade in
    auto* popup = root->GetComponent<B::UI::MVP::InGameCardSelect::PopupPresenter>();
    ASSERT_EQ(popup->cardSettings.size(), 6u);
    ASSERT_NE(popup->SelectedCard, nullptr);

    Engine::FrameImage img;
    std::string why;
    // The popup checks above have run by now, so without a GL context only the picture part is
    // skipped.
    if (!Engine::RenderOffscreenImage(world, 1, img, width, height, &why)) GTEST_SKIP() << "no GL: " << why;
    // The size is part of the name, so the runs do not overwrite each other's picture.
    const std::string name = "round_card_popup_" + std::to_string(width) + "x" + std::to_string(height);
    EXPECT_TRUE(Engine::SavePng(img, ShotPath(name).string()));
    EXPECT_GT(Measure(img, Whole(img)).lumaSpread, 20.0) << "looks blank";
    // The popup's layout scales with the height: the slots fill the left, the details the right.
    const float s = static_cast<float>(height) / 720.0f;
    const int cx = width / 2, cy = height / 2;
    // Offsets are written for a height of 720 and measured from the centre. At 2340x1080 the scale
    // is 1.5, so the slots start at 1170 - 855 = 315; at 1280x720 they start at 640 - 570 = 70.
    const auto px = [s](float v) { return static_cast<int>(v * s); };
    const Region slots{cx - px(570), cy - px(230), cx - px(30), cy + px(270)};
    const Region details{cx + px(140), cy - px(280), cx + px(570), cy + px(260)};
    const Region ok{cx + px(160), cy + px(240), cx + px(560), cy + px(310)};
    EXPECT_GT(Measure(img, slots).lumaSpread, 25.0) << "the card slots";
    EXPECT_GT(Measure(img, details).lumaSpread, 20.0) << "the focused card and the choosers";
    const RegionStats okStats = Measure(img, ok);
    // Gold has far more red than blue, whereas grey or white has about equal amounts and would
    // fail.
    EXPECT_GT(okStats.r, okStats.b + 40.0) << "the gold OK button";
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, RoundCardPopupPicture,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2340, 1080}));

}  // namespace
