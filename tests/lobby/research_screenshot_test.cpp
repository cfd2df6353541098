// Pictures of card research with the shipped card collection: the collection with a card
// selected, a research in progress, and a finished research shown by the message queue. Saved
// under screenshots/ in the build tree for a person to judge, and checked for the structure a
// player expects. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/content_loader.h"
#include "platform/camera/camera.h"
#include "platform/render/image_checks.h"
#include "platform/render/keep_gl_driver.h"
#include "platform/render/render.h"
#include "research_world.h"

namespace VeldmarkStudio::Brannock::Testing {
namespace {

namespace Names = ResearchUi;
using ::Brannock::Testing::Measure;
using ::Brannock::Testing::Region;

// The folder is made under the working directory the test runs in; create_directories does nothing
// when it is already there, so each picture can ask for it again.
std::filesystem::path ResearchShotPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(dir);
    return dir / (name + ".png");
}

// Pixels of a region that pass `pred(r, g, b)`.
template <class Pred>
int CountWhere(const Engine::FrameImage& img, Region reg, Pred pred) {
    // The region is half open: x1 and y1 are not counted, so {800, 120, 1000, 320} covers 200 by
    // 200, or 40000 pixels. There is no clipping here, so a region must lie inside the picture.
    int count = 0;
    for (int y = reg.y0; y < reg.y1; ++y) {
        for (int x = reg.x0; x < reg.x1; ++x) {
            const std::uint8_t* p = img.Pixel(x, y);
            if (pred(int{p[0]}, int{p[1]}, int{p[2]})) ++count;
        }
    }
    return count;
}
// The hues the screens use: button greens, cancel reds, the upgrade cards' blue, the characters' green.
bool Green(int r, int g, int b) { return g > r + 50 && g > b + 50; }
// Red must lead both other channels by more than 90, which keeps orange out: (240, 160, 40) fails
// because 240 is not above 160 + 90.
bool Red(int r, int g, int b) { return r > g + 90 && r > b + 90; }
// The floor on green asks for a light blue: (60, 150, 220) passes, while a deep blue such as (40,
// 60, 220) does not.
bool CardBlue(int r, int g, int b) { return b > 180 && b > r + 90 && g > 120; }
bool CharacterGreen(int r, int g, int b) { return g > 150 && g > r + 40 && g > b + 40 && r > 70; }

// Runs the ResearchWorld lobby on the content pack's cards instead of kCollection, so the card
// indexes in these tests (0, 1, 16) are positions in the pack.
class ResearchPicture : public ResearchWorld {
protected:
    // Loaded as the fixture is constructed, before SetUp, because the base SetUp already calls
    // MakeCards, which takes the cards from here.
    Content::LoadResult loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR);

    void SetUp() override {
        ASSERT_TRUE(loaded.ok()) << loaded.Report();
        ResearchWorld::SetUp();
        // Added after the base SetUp, which creates the world and loads the lobby scene.
        auto* camera = Engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Engine::Camera>();
    }
    void MakeCards() override {
        // The loop below moves the cards out of the pack, so a second Build on the same fixture
        // must keep those it has rather than push the emptied entries.
        if (!cards.empty()) return;
        for (auto& card : loaded.pack.cards) cards.push_back(std::move(card));
    }
    void LobbyBackdrop() override {
        // In 8-bit values this is about (51, 66, 82), which passes none of the four hue tests, so
        // the backdrop adds nothing to the counts.
        Engine::UI::CreateImage(canvas->transform(), "Lobby", Engine::UI::RectSpec::Fill(), "UI/White", Engine::Color{0.20f, 0.26f, 0.32f, 1});
    }

    // Regions in the checks are pixels of the 1280 by 720 picture drawn here. The skip returns
    // from Shoot only, not from the calling test, so the tests call it as their last step.
    template <class Check>
    void Shoot(const std::string& name, Check check) {
        Engine::FrameImage img;
        std::string why;
        if (!Engine::RenderOffscreenImage(*world, 1, img, 1280, 720, &why)) GTEST_SKIP() << "no GL: " << why;
        EXPECT_TRUE(Engine::SavePng(img, ResearchShotPath(name).string()));
        SCOPED_TRACE(name);
        check(img);
    }
};

TEST_F(ResearchPicture, TheCollectionWithACardSelected) {
    Card(0).SetLevel(4);
    Card(16).SetLevel(11);
    OpenCollectionAndSelect(0);
    Seconds(0.5);
    // One item per card of the pack, locked ones included.
    ASSERT_EQ(Engine::FindObjectsOfType<UICardItemPresenter>().size(), cards.size());
    Shoot("research_collection", [&](const Engine::FrameImage& img) {
        const Region grid{40, 110, 760, 660};
        EXPECT_GT(CountWhere(img, grid, CardBlue), 10000) << "the four open upgrade cards' pictures";
        // More than half of the region's 40000 pixels must be card blue, so a small or misplaced
        // picture fails.
        EXPECT_GT(CountWhere(img, {800, 120, 1000, 320}, CardBlue), 20000) << "the selected card, big";
        EXPECT_GT(CountWhere(img, {780, 560, 1240, 690}, Green), 15000) << "the research button under the panel";
        EXPECT_LT(CountWhere(img, {780, 400, 1240, 540}, Green), 100) << "no second button";
        EXPECT_GT(Measure(img, {800, 120, 1240, 330}).lumaSpread, 20.0) << "the selected card's picture and texts";
    });
}

TEST_F(ResearchPicture, AResearchInProgress) {
    Card(1).SetLevel(2);  // 510 s
    SetWallet(5000, 300);
    OpenResearchFor(1);
    PayByCoin();
    // 200 of the 510 seconds pass, so the research is still running when the picture is taken.
    AdvanceClock(200.0);
    Seconds(1.0);
    ASSERT_EQ(OpenCount(Names::kResearchPopupTemplate), 1);
    Shoot("research_in_progress", [&](const Engine::FrameImage& img) {
        EXPECT_GT(CountWhere(img, {900, 190, 1150, 290}, Red), 8000) << "the cancel button in the coin box";
        EXPECT_LT(CountWhere(img, {640, 120, 1160, 300}, Green), 1500) << "no coin research button during one";
        EXPECT_GT(Measure(img, {140, 110, 620, 650}).lumaSpread, 20.0) << "the card and its texts";
    });
}

TEST_F(ResearchPicture, TheCoinConfirmationOverTheResearchPopup) {
    Card(0).SetLevel(6);
    OpenResearchFor(0);
    // Pressed directly rather than through PayByCoin, which would go on to press Yes and leave the
    // confirmation.
    Press(Names::kResearchByCoinButton);
    Seconds(0.6);
    ASSERT_NE(Open<UINotifyCoinUpgradePresenter>(), nullptr);
    Shoot("research_coin_confirmation", [&](const Engine::FrameImage& img) {
        EXPECT_GT(CountWhere(img, {340, 160, 940, 560}, CardBlue), 4000) << "the card's picture";
        EXPECT_GT(CountWhere(img, {340, 440, 940, 560}, Green), 8000) << "the research button";
    });
}

TEST_F(ResearchPicture, AFinishedResearchShownByTheQueue) {
    Card(16).SetLevel(5);
    SetWallet(5000, 0);
    OpenResearchFor(16);
    PayByCoin();
    Press(Names::kResearchCloseButton);
    // Nearly 28 hours, so the test need not work out the research time for level 5. Moving the
    // clock runs no frames; the 90 frames of the next line let the queue notice and show the
    // result.
    AdvanceClock(100000.0);
    Seconds(1.5);
    ASSERT_EQ(OpenCount(Names::kResultPopupTemplate), 1);
    Shoot("research_result", [&](const Engine::FrameImage& img) {
        EXPECT_GT(CountWhere(img, {600, 510, 700, 570}, Green), 150) << "the level reached, in green";
        // The region is 300 by 300, so the character must fill over 40000 of 90000 pixels, which a
        // card drawn at its normal size could not do.
        EXPECT_GT(CountWhere(img, {490, 90, 790, 390}, CharacterGreen), 40000) << "the card at three times its size";
        EXPECT_GT(CountWhere(img, {500, 590, 780, 670}, Green), 12000) << "the OK button";
    });
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Testing
