// The whole loop through the real scenes (title, lobby, a stage, its result, the lobby again),
// and pictures of the lobby at three screen shapes, its choosers, the boost popup and the
// no-energy notice, saved under screenshots/ for a person to judge and checked for the layout a
// player relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "cards/research/research_ui_names.h"
#include "economy/currency/coin_presenter.h"
#include "economy/ui_notify_upgrade_popup.h"
#include "economy/ui_shop_popups.h"
#include "lobby/choosers/chooser_builder.h"
#include "lobby/popups/global_popup_manager.h"
#include "lobby/popups/ui_notify_popup.h"
#include "lobby/settings/setting_popup_builder.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/uikit/popup.h"
#include "cards/ui_card_presenter.h"
#include "content/content_loader.h"
#include "economy/energy_model.h"
#include "economy/energy_presenter.h"
#include "economy/energy_view.h"
#include "economy/experience/exp_presenter.h"
#include "game_scenes.h"
#include "lobby/lobby_names.h"
#include "lobby/ui_boost.h"
#include "lobby/ui_start_button.h"
#include "lobby_scene.h"
#include "platform/input/rect.h"
#include "platform/render/image_checks.h"
#include "platform/render/keep_gl_driver.h"
#include "platform/render/render.h"
#include "platform/runtime/engine.h"
#include "platform/store/data_directory.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/uikit/scene_transition.h"
#include "stage_scene.h"
#include "state/global_data_controller.h"
#include "state/map_setting.h"
#include "state/scene_controller.h"
#include "state/in_game_stage_popups.h"
#include "state/stage_manager.h"
#include "monsters/health/health_bar.h"
#include "support/store_fixture.h"

namespace {

using namespace Engine;
using namespace Brannock::Testing;
namespace B = VeldmarkStudio::Brannock;
namespace Names = VeldmarkStudio::Brannock::LobbyNames;
namespace Content = VeldmarkStudio::Brannock::Content;
using G = VeldmarkStudio::Brannock::GlobalDataController;

// Plays the game's scenes by firing the click events of named buttons and stepping frames, then
// judges the game's state or a picture drawn offscreen. LobbyScenes prepares the store, the clock,
// a scratch data directory and the world; LobbyPicture adds drawing, saving and colour counts;
// LobbyScreens takes one screen shape per test and walks through the lobby's popups, with
// ScreenFaults judging what was drawn. Two clocks matter: frames advance game time, while the
// device clock is also moved by hand for the boost and the research. Pictures are saved before
// they are checked, so a failing one can still be looked at.
std::filesystem::path LobbyFlowShotPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(dir);
    return dir / (name + ".png");
}

class LobbyScenes : public ::testing::Test {
protected:
    // Declared first, so the store and clock exist before the content and the world are made and
    // are destroyed after them.
    Brannock::Testing::StoreAndClock env;
    Content::LoadResult loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR);
    std::filesystem::path data;
    World world;

    void SetUp() override {
        ASSERT_TRUE(loaded.ok()) << loaded.Report();
        // The title's sign-in keeps its account in the data directory: a scratch one here.
        data = std::filesystem::temp_directory_path() / ("brannock-lobby-" + std::to_string(::getpid()));
        // The process id in the name keeps tests running side by side in separate processes out of
        // each other's files.
        std::filesystem::create_directories(data);
        // Set before a scene is loaded, so the title's sign-in already writes to the scratch
        // directory.
        DataDirectory::SetOverride(data.string());
        world.MakeCurrent();
        ASSERT_TRUE(Brannock::App::RegisterGameScenes(world, loaded.pack).empty());
    }
    void TearDown() override {
        DataDirectory::SetOverride("");
        std::filesystem::remove_all(data);
        // The values read through G are static and outlive the world. Without a reset, a chosen
        // round or a started boost could carry over into the next test of this process.
        G::Initialize();
        Time::SetTimeScale(1.0f);
    }
    void Frames(int n) { world.StepFrames(n, 1.0 / 60.0); }
    // Tests the condition before each frame and once more after the last, so a condition that
    // already holds costs no frame. The limit is game time: 3 seconds are 180 frames.
    template <class F>
    bool Until(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    [[nodiscard]] static std::string Active() { return SceneManager::GetActiveScene().name(); }
    // Fires the click listeners directly, with no pointer event, so it does not show that a finger
    // could reach the button. A missing button fails the test but ends this helper alone: the
    // ASSERT returns from Press and the caller runs on.
    static void Press(const char* name) {
        GameObject* o = GameObject::Find(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<UI::Button>()->onClick.Invoke();
    }
    // Read from the model and not from the label, so it is right without stepping a frame.
    [[nodiscard]] static int EnergyNow() {
        return FindObjectOfType<B::EnergyPresenter>()->Model->GetData().CurrentEnergy;
    }
    // Goes straight to the lobby without the title, so the picture tests do not depend on the
    // sign-in or the way through it.
    void OpenLobby() {
        world.LoadSceneNow(world.SceneIndex(Brannock::App::kLobbySceneName));
        // The device clock is never on a whole second when the boost looks at it.
        env.clock.AdvanceSeconds(0.25);
        Frames(70);  // the choosers' first look and the boost's next tick
    }
};

// With the offline services a first start never waits: the lobby is up within a second.
TEST_F(LobbyScenes, AFirstStartReachesTheLobbyWithinOneSecond) {
    world.LoadSceneNow(world.SceneIndex(Brannock::App::kTitleSceneName));
    // The second is 60 steps of game time; how long the machine takes for them is not measured.
    EXPECT_TRUE(Until([] { return Active() == Brannock::App::kLobbySceneName; }, 1.0)) << "still in " << Active();
}

TEST_F(LobbyScenes, TitleLobbyStageResultAndBackKeepTheLongLivedObjectsOnce) {
    world.LoadSceneNow(world.SceneIndex(Brannock::App::kTitleSceneName));
    ASSERT_TRUE(Until([] { return Active() == Brannock::App::kLobbySceneName; }, 5.0)) << "the title never led to the lobby";
    Frames(40);
    auto* start = FindObjectOfType<B::UIStartButtonPresenter>();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->IsUsable()) << "the first map and the first loadout are usable on a first start";
    // A map's name doubles as the name of its scene, which is how the active scene is recognised
    // further down.
    EXPECT_EQ(start->sceneTransition->sceneName(), loaded.pack.maps[0]->name);
    const int cost = start->Energy();
    // Taken before the press, because the energy is spent within the click itself: the checks
    // after it step no frame, and the scene change alone is waited for.
    const int before = EnergyNow();
    EXPECT_EQ(cost, G::DefaultConsumeEnergy);

    Press(Names::kStartButton);
    EXPECT_EQ(EnergyNow(), before - cost);
    EXPECT_FALSE(G::NoEnergyStart);
    EXPECT_FALSE(G::SelectAbleAllCard.empty()) << "the stage's card copies were made";
    ASSERT_TRUE(Until([&] { return Active() == loaded.pack.maps[0]->name; }, 3.0));
    B::StageManager* stage = B::StageManager::Instance;
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(Until([&] { return stage->PlayerIsReady(); }, 20.0)) << "the countdown never ended";

    // A death after the one revival ends the stage; the result's button leads back to the lobby.
    G::ResurrectionCount = 1;
    B::HealthBar* health = stage->PlayerHealth();
    // Sent through the same event that carries the monsters' blows, so the ordinary death handling
    // runs. The damage is the current health plus 1000, which is more than the player has left
    // whatever the maximum is.
    health->GetDamagedEvent().Invoke(health->Health() + 1000, health->transform()->position(), "default",
                                     B::ProjectileSettings::GunType::MonsterMelee_0);
    ASSERT_TRUE(Until([] { return GameObject::Find(B::kResultRewardButtonName) != nullptr; }, 8.0)) << "no result popup";
    Press(B::kResultRewardButtonName);
    ASSERT_TRUE(Until([] { return Active() == Brannock::App::kLobbySceneName; }, 5.0)) << "the result did not lead to the lobby";
    Frames(40);

    // The lobby scene has now been loaded twice. An object that is kept across scenes and made
    // again by the second load would be counted as 2 here.
    EXPECT_EQ(FindObjectsOfType<G>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<B::ExpPresenter>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<B::SceneController>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<B::UIStartButtonPresenter>().size(), 1u);
    // The presenter outlives the first lobby but that lobby's badge does not, so it must have been
    // joined to the badge of the new one.
    EXPECT_NE(B::ExpPresenter::Instance->View, nullptr) << "the level shows on the new lobby's badge";
    EXPECT_FALSE(G::BoostStart);
    // (The energy clock may have given a point back meanwhile.)
    EXPECT_GE(EnergyNow(), before - cost) << "nothing more was spent on the way back";
}

// ----------------------------------------------------------------------------- pictures

struct Shape {
    int width;
    int height;
};
// The first two share the 16:9 shape at different sizes, which shows scaling faults; the third is
// wider, 19.5:9, which shows anchoring faults. Shoot picks the third by its width of 2340 when one
// picture is enough, so changing that number here means changing it there.
constexpr Shape kShapes[] = {{1280, 720}, {1920, 1080}, {2340, 1080}};

// In screen pixels with y counted from the bottom. A missing object, or one without a
// RectTransform, gives an empty rectangle, which the callers' width check turns into a failure.
[[nodiscard]] Rect ScreenRectOf(const char* name) {
    GameObject* o = GameObject::Find(name);
    if (o == nullptr) return {};
    const auto* rect = o->GetComponent<UI::RectTransform>();
    return rect != nullptr ? rect->GetScreenRect() : Rect{};
}
// The comparisons are strict, so parts that merely share an edge do not overlap: one ending at x
// 100 and one starting at x 100 pass.
[[nodiscard]] bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class LobbyPicture : public LobbyScenes {
protected:
    // Draws each shape, saves the picture and runs `check` on it.
    template <class Check>
    void Shoot(const std::string& name, Check check, bool allShapes = true) {
        for (const Shape s : kShapes) {
            if (!allShapes && s.width != 2340) continue;
            FrameImage img;
            std::string why;
            // Without a GL context the skip returns from Shoot alone; the presses and state checks
            // that follow in the test still run.
            if (!RenderOffscreenImage(world, 2, img, s.width, s.height, &why)) GTEST_SKIP() << "no GL: " << why;
            const std::string file = name + "_" + std::to_string(s.width) + "x" + std::to_string(s.height);
            EXPECT_TRUE(SavePng(img, LobbyFlowShotPath(file).string()));
            SCOPED_TRACE(file);
            check(img);
        }
    }
    // One tolerance for the colour counts, so their thresholds can be compared with each other. A
    // Region is left, top, right, bottom with y counted from the top, the opposite of
    // ScreenRectOf.
    static int Near(const FrameImage& img, Region r, int red, int green, int blue) { return CountNear(img, r, red, green, blue, 30); }
};

TEST_F(LobbyPicture, TheLobbyFitsEveryScreenShape) {
    OpenLobby();
    const char* parts[] = {"Exp View", B::kEnergyViewName, Names::kEnergyButton, "Gem View", "Coin View", Names::kSettingsButton,
                           "Map Select", Names::kChoosersSlot, B::ResearchUi::kOpenCollectionButton, Names::kStartButton, "Boost"};
    Shoot("lobby", [&](const FrameImage& img) {
        const int w = img.width, h = img.height;
        std::vector<Rect> rects;
        for (const char* part : parts) {
            // Read inside the check, after the drawing, because the layout depends on the size of
            // the picture just drawn.
            const Rect r = ScreenRectOf(part);
            SCOPED_TRACE(part);
            // Also catches a part that was not found, since its rectangle has no width.
            EXPECT_GT(r.width, 10.0f);
            EXPECT_GE(r.x, 0.0f);
            EXPECT_GE(r.y, 0.0f);
            EXPECT_LE(r.x + r.width, static_cast<float>(w));
            EXPECT_LE(r.y + r.height, static_cast<float>(h));
            rects.push_back(r);
        }
        for (std::size_t i = 0; i < rects.size(); ++i) {
            // Starting at i + 1 compares each pair once: 11 parts make 55 pairs, less the one let
            // through below.
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                // The energy button belongs to the energy view and may lie on it. The test works
                // in this direction because the view stands before the button in `parts`; swapping
                // the two there would report them as overlapping.
                if (std::string(parts[i]) == B::kEnergyViewName && std::string(parts[j]) == Names::kEnergyButton) continue;
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << parts[i] << " overlaps " << parts[j];
            }
        }
        // The gold start button in the bottom right corner, the coins top right.
        EXPECT_GT(Near(img, {w * 2 / 3, h * 3 / 4, w, h}, 242, 194, 48), w * h / 60) << "the start button";
        EXPECT_GT(Near(img, {w / 2, 0, w, h / 6}, 255, 204, 64), 200) << "the coin mark";
        EXPECT_GT(Measure(img, {w / 3, h / 4, w * 2 / 3, h * 3 / 4}).lumaSpread, 20.0) << "the map tile";
    });
}

TEST_F(LobbyPicture, MapAndRoundChoosers) {
    // A map played far (round 60) offers big steps; the next map is locked at level 1.
    B::Map::Setting* downtown = loaded.pack.maps[0].get();
    // Set before the lobby opens, so the round chooser already finds the reached round at its
    // first look.
    downtown->SetReachedRound(60);
    OpenLobby();
    auto* rounds = GameObject::Find("Round Select");
    ASSERT_NE(rounds, nullptr);
    EXPECT_EQ(GameObject::Find("Round")->GetComponent<UI::Text>()->text(), "13");
    EXPECT_NE(GameObject::Find(Names::kRoundBigLeftButton), nullptr);
    EXPECT_EQ(GameObject::Find(Names::kRoundBigRightButton), nullptr) << "hidden at the highest round";
    Press(Names::kRoundBigLeftButton);
    // Round and energy cost are read with no frame in between, so the press itself has to update
    // both.
    EXPECT_EQ(G::SelectRound, 2);
    EXPECT_EQ(FindObjectOfType<B::UIStartButtonPresenter>()->Energy(), 20);
    Shoot("lobby_rounds", [&](const FrameImage& img) {
        const int w = img.width, h = img.height;
        EXPECT_GT(Measure(img, {w / 3, h / 2, w * 2 / 3, h * 4 / 5}).lumaSpread, 20.0) << "the round chooser";
    }, false);

    Press(Names::kMapRightButton);
    Frames(20);
    ASSERT_NE(GameObject::Find("Lock"), nullptr) << "the next map is locked on a first start";
    EXPECT_FALSE(FindObjectOfType<B::UIStartButtonPresenter>()->IsUsable());
    Shoot("lobby_locked_map", [&](const FrameImage& img) {
        const int w = img.width, h = img.height;
        // The padlock has the same gold as the start button. The middle third of the width keeps
        // the button, in the right third, out of the count.
        EXPECT_GT(Near(img, {w / 3, h / 4, w * 2 / 3, h * 3 / 4}, 242, 194, 48), 300) << "the gold padlock";
        // The same limit that a usable button must exceed in the test of the whole lobby, here
        // from the other side. At 2340x1080 it is 42120 pixels, a fifth of the region.
        EXPECT_LT(Near(img, {w * 2 / 3, h * 3 / 4, w, h}, 242, 194, 48), w * h / 60) << "the start button is faint";
    }, false);
}

TEST_F(LobbyPicture, TheBoostPopupAndTheNoEnergyNotice) {
    OpenLobby();
    // The boost recharges on a first start; once ready its button opens the popup.
    env.clock.AdvanceSeconds(302.5);
    // Moving the device clock changes nothing on screen by itself; 70 frames, a little over a
    // second, give the boost a tick in which to notice it.
    Frames(70);
    Press(Names::kBoostButton);
    Frames(40);
    ASSERT_NE(GameObject::Find(Names::kBoostCoinButton), nullptr);
    EXPECT_EQ(GameObject::Find("Price")->GetComponent<UI::Text>()->text(), "400");
    Shoot("boost_popup", [&](const FrameImage& img) {
        const int w = img.width, h = img.height;
        // Both offers lie in the same region and are told apart by colour, red here and green for
        // the coins. The green count is taken again after the boost is granted and must then have
        // dropped below 200.
        EXPECT_GT(Near(img, {w / 3, h / 2, w * 2 / 3, h * 3 / 4}, 224, 88, 74), 1000) << "the advertisement button";
        EXPECT_GT(Near(img, {w / 3, h / 2, w * 2 / 3, h * 3 / 4}, 64, 184, 97), 1000) << "the coin button";
    }, false);
    // The advertisement grants the boost at once and the popup stays, its offers greyed out.
    Press(Names::kBoostAdsButton);
    Frames(40);
    EXPECT_TRUE(G::BoostStart);
    GameObject* coinOffer = GameObject::Find(Names::kBoostCoinButton);
    ASSERT_NE(coinOffer, nullptr) << "the popup closed after the advertisement";
    EXPECT_FALSE(coinOffer->GetComponent<UI::Button>()->interactable());
    Shoot("boost_popup_taken", [&](const FrameImage& img) {
        const int w = img.width, h = img.height;
        EXPECT_LT(Near(img, {w / 3, h / 2, w * 2 / 3, h * 3 / 4}, 64, 184, 97), 200) << "the coin button still looks buyable";
    }, false);
    // Closed before the start button is pressed, so the next picture shows the notice without this
    // popup.
    Press(Names::kBoostCloseButton);
    Frames(40);

    // Too little energy: the notice.
    auto* energy = FindObjectOfType<B::EnergyPresenter>();
    // The argument is a change, not a new value: with 50 points it is -41, which leaves 9.
    energy->UpdateEnergy(9 - energy->Model->GetData().CurrentEnergy);
    Press(Names::kStartButton);
    Frames(40);
    ASSERT_NE(GameObject::Find(Names::kNoEnergyYesButton), nullptr);
    EXPECT_EQ(GameObject::Find("Description")->GetComponent<UI::Text>()->text(), "Start at <color=#ff9911ff>10%</color> HP.");
    Shoot("no_energy_notice", [&](const FrameImage& img) {
        const int w = img.width, h = img.height;
        // The colour is the one in the description's markup: ff, 99 and 11 in hexadecimal are 255,
        // 153 and 17. A few such pixels show that the markup was applied and not printed as text.
        EXPECT_GT(Near(img, {w / 3, h / 3, w * 2 / 3, h / 2}, 255, 153, 17), 100) << "the orange share of health";
        EXPECT_GT(Near(img, {w / 3, h / 2, w * 2 / 3, h * 3 / 4}, 242, 194, 48), 1000) << "the Yes button";
    }, false);
    Press(Names::kNoEnergyNoButton);
    Frames(40);
    EXPECT_EQ(GameObject::Find(Names::kNoEnergyYesButton), nullptr);
    // Declining must not start the stage; after 40 frames the lobby is still the active scene.
    EXPECT_EQ(Active(), Brannock::App::kLobbySceneName);
}

// ---------------------------------------------------------------- every screen at every shape

// Faults a player notices on any screen, judged from what was drawn: a text or a button that
// leaves the screen, a button too small to hit with a thumb, a text with no glyphs (unreadable
// contrast or clipped away), and texts of one popup lying over each other.
class ScreenFaults {
public:
    // Build this after the picture has been rendered, so the draw list has the layout of that
    // picture and its rectangles are in the picture's pixels. The image is held by reference and
    // must outlive the checker. Making the world current lets Check search the right one for
    // buttons.
    ScreenFaults(World& world, const FrameImage& img) : img_(img) {
        world.MakeCurrent();
        list_.Build(world);
    }

    // `root`: the popup (or panel) whose own texts must not overlap; nullptr for none.
    void Check(const GameObject* root) const {
        const float w = static_cast<float>(img_.width), h = static_cast<float>(img_.height);
        const float scale = h / 720.0f;  // the lobby's canvases match the height of 720 units
        std::vector<std::pair<std::string, Rect>> own;
        std::string blank;
        int texts = 0, inked = 0;
        for (const UI::UiDrawItem& item : list_.items()) {
            // Texts that are more than half transparent or very small are left out, since they are
            // not expected to be readable.
            if (item.kind != UI::UiDrawKind::Text || item.color.a < 0.5f || item.fontSize < 10.0f) continue;
            if (item.text.find_first_not_of(" \n") == std::string_view::npos) continue;
            const Rect& r = item.rect;
            const std::string what = "text \"" + std::string(item.text.substr(0, 40)) + "\"";
            // One pixel of slack on every side absorbs rounding in the layout.
            EXPECT_GE(r.x, -1.0f) << what << " leaves the screen on the left";
            EXPECT_LE(r.x + r.width, w + 1.0f) << what << " leaves the screen on the right";
            EXPECT_GE(r.y, -1.0f) << what << " leaves the screen at the bottom";
            EXPECT_LE(r.y + r.height, h + 1.0f) << what << " leaves the screen at the top";
            // The edge checks above hold for the whole screen. Glyphs and overlaps are judged for
            // the root's own texts alone, since a popup rightly covers texts of the lobby behind
            // it.
            if (root == nullptr || !Under(item, root)) continue;
            ++texts;
            // The box of a text is often much larger than its words, so comparing whole boxes
            // would report overlaps that are not visible.
            const Rect g = GlyphBox(item);
            const int x0 = std::max(0, static_cast<int>(g.x)), x1 = std::min(img_.width, static_cast<int>(g.x + g.width));
            // Turns the box over, because layout counts y from the bottom and the image from the
            // top: at height 720 a box at y 600, 50 high, covers rows 70 to 120. The result is
            // clipped to the image.
            const int y0 = std::max(0, static_cast<int>(h - (g.y + g.height))), y1 = std::min(img_.height, static_cast<int>(h - g.y));
            // A glyph box with less than 4 pixels left in either direction counts as blank, so a
            // text clipped away is reported like an unreadable one.
            if (x1 - x0 >= 4 && y1 - y0 >= 4 && Measure(img_, {x0, y0, x1, y1}).lumaSpread > 12.0) ++inked;
            else blank += " " + what;
            own.emplace_back(what, g);
        }
        if (root != nullptr) {
            EXPECT_GT(texts, 0) << root->name() << " shows no text";
            // Nine tenths in whole numbers: with up to nine texts all must show glyphs, with ten
            // one may fail.
            EXPECT_GE(inked * 10, texts * 9) << root->name() << ": " << inked << " of " << texts << " texts show glyphs; without:" << blank;
            for (std::size_t i = 0; i < own.size(); ++i) {
                for (std::size_t j = i + 1; j < own.size(); ++j) {
                    // The glyph boxes are estimates, so a small overlap is let through, measured
                    // against the smaller of the two: boxes of 4000 and 2000 square pixels may
                    // share 300.
                    EXPECT_LE(OverlapArea(own[i].second, own[j].second), 0.15f * std::min(Area(own[i].second), Area(own[j].second)))
                        << own[i].first << " lies over " << own[j].first;
                }
            }
        }
        std::vector<UI::Button*> buttons;
        for (UI::Button* b : FindObjectsOfType<UI::Button>()) {
            // Runs over the whole scene, not just the root. Hidden and disabled buttons are passed
            // over, as nobody can press them.
            if (!b->gameObject()->activeInHierarchy() || !b->IsInteractable()) continue;
            const auto* rect = b->GetComponent<UI::RectTransform>();
            if (rect == nullptr) continue;
            const Rect r = rect->GetScreenRect();
            const std::string what = "button \"" + b->gameObject()->name() + "\"";
            // Forty canvas units scaled to the picture, with half a pixel of slack: 39.5 pixels at
            // height 720 and 59.5 at 1080.
            EXPECT_GE(std::min(r.width, r.height), 40.0f * scale - 0.5f) << what << " is too small to hit";
            EXPECT_GE(r.x, -1.0f) << what;
            EXPECT_LE(r.x + r.width, w + 1.0f) << what;
            EXPECT_GE(r.y, -1.0f) << what;
            EXPECT_LE(r.y + r.height, h + 1.0f) << what;
        }
    }

private:
    // Climbs the parents from the object that drew the item, so the root's own text counts as
    // under it too.
    static bool Under(const UI::UiDrawItem& item, const GameObject* root) {
        for (const Transform* t = item.source->transform(); t != nullptr; t = t->parent()) {
            if (t->gameObject() == root) return true;
        }
        return false;
    }
    // Where the glyphs of a text are, about: its longest line at half an em a character, its lines
    // at 1.15 em, placed in the box as the text is aligned (rich-text markup takes no room).
    static Rect GlyphBox(const UI::UiDrawItem& item) {
        // `line` counts the glyphs of the current line and `longest` keeps the highest count;
        // `lines` starts at 1 because a text without a line break still has one.
        int longest = 0, line = 0, lines = 1;
        bool inTag = false;
        for (std::size_t i = 0; i < item.text.size(); ++i) {
            const char c = item.text[i];
            // A lone "<" (an arrow) is a glyph, not the start of markup.
            if (c == '<' && item.text.find('>', i) != std::string_view::npos) inTag = true;
            if (!inTag && c == '\n') {
                ++lines;
                line = 0;
            } else if (!inTag && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                // Characters are counted, not bytes: the condition turns away UTF-8 continuation
                // bytes, so a two-byte letter such as é counts once.
                longest = std::max(longest, ++line);
            }
            // Cleared after the character has been handled, so the closing bracket is not counted
            // either: "<b>Hi</b>" has two glyphs.
            if (c == '>') inTag = false;
        }
        const Rect& r = item.rect;
        // Capped at the box, since a longer line wraps or is cut there. Twenty characters at size
        // 24 give 240 pixels, and two lines are 55.2 high.
        const float gw = std::min(r.width, static_cast<float>(longest) * 0.5f * item.fontSize);
        const float gh = std::min(r.height, static_cast<float>(lines) * 1.15f * item.fontSize);
        // The nine alignments run row by row from the upper left, so the remainder by 3 is the
        // column and the quotient the row. Alignment 4 puts half the free space on each side;
        // alignment 2 pushes the glyphs to the upper right corner.
        const int anchor = static_cast<int>(item.alignment);
        const float x = r.x + (r.width - gw) * 0.5f * static_cast<float>(anchor % 3);
        const float y = r.y + (r.height - gh) * 0.5f * static_cast<float>(2 - anchor / 3);  // y up: upper rows sit high
        return {x, y, gw, gh};
    }
    static float Area(const Rect& r) { return r.width * r.height; }
    static float OverlapArea(const Rect& a, const Rect& b) {
        const float x = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
        const float y = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
        // Both extents must be positive: for boxes apart in both directions two negative extents
        // would multiply to a positive area.
        return x > 0 && y > 0 ? x * y : 0.0f;
    }
    const FrameImage& img_;
    UI::UiDrawList list_;
};

// Each screen shape on its own (they run side by side): the lobby opened once, each screen opened
// the way a player opens it, drawn in one context, saved as <screen>_<w>x<h>.png and checked, then
// closed again for the next. Nine screens in a few seconds.
class LobbyScreens : public LobbyPicture, public ::testing::WithParamInterface<Shape> {};

TEST_P(LobbyScreens, EveryLobbyScreenReadsWell) {
    // A map played far offers every round step; enough coins for a research.
    loaded.pack.maps[0]->SetReachedRound(60);
    // One stop of the walk. Each stop begins in the state the one before it left behind, so the
    // order of the table matters. A null root limits the check to screen edges and buttons.
    struct Screen {
        const char* file;
        std::function<void()> open;
        const char* root;  // the popup or panel whose texts must not overlap
        std::function<void()> close;
    };
    // The popup is looked up when the returned function runs, because it does not exist yet while
    // the table is built. If it has already gone, nothing happens.
    const auto closePopup = [](const char* name) {
        return [name] {
            if (GameObject* o = GameObject::Find(name)) {
                if (auto* popup = o->GetComponent<UI::Popup>()) popup->Close();
            }
        };
    };
    // Searches below the named chooser, so a button of the same name elsewhere is not pressed. A
    // failed ASSERT leaves the returned function alone; the walk then stops at the check that the
    // popup opened.
    const auto pressIn = [](const char* chooser, const char* button) {
        return [chooser, button] {
            GameObject* o = GameObject::Find(chooser);
            ASSERT_NE(o, nullptr) << chooser;
            Transform* b = o->transform()->Find(button);
            ASSERT_NE(b, nullptr) << button;
            b->gameObject()->GetComponent<UI::Button>()->onClick.Invoke();
        };
    };
    namespace R = B::ResearchUi;
    // The table is only data here: its functions run in the loop below, once the lobby is open.
    const Screen screens[] = {
        {"lobby_map_and_rounds", [] {}, nullptr, [] {}},
        {"map_locked", [&] { Press(Names::kMapRightButton); }, "Map Select", [&] { Press(Names::kMapLeftButton); }},
        {"gun_information", pressIn(B::kGunChooser, B::kGunInfoButton), B::kGunInfoPopupTemplate, closePopup(B::kGunInfoPopupTemplate)},
        {"ammo_information", pressIn(B::kAmmoChooser, B::kAmmoInfoButton), B::kAmmoInfoPopupTemplate, closePopup(B::kAmmoInfoPopupTemplate)},
        {"character_information", pressIn(B::kCharacterChooser, B::kCharacterInfoButton), B::kCharacterInfoPopupTemplate,
         closePopup(B::kCharacterInfoPopupTemplate)},
        {"research_in_progress",
         [&] {
             // Coins come first, as the research is paid with them. The waits between the presses
             // let each popup come up before a button on it is looked for.
             FindObjectOfType<B::CoinPresenter>()->AddCoin(5000);
             Press(R::kOpenCollectionButton);
             Frames(30);
             Press(R::CardItemName(1).c_str());
             Frames(2);
             Press(R::kPanelResearchButton);
             Frames(30);
             Press(R::kResearchByCoinButton);
             Frames(25);
             Press(B::kNotifyCoinUpgradeYesButton);
             // Puts the research at 12 of 30 seconds, 40 percent, so the picture shows it under
             // way. The next entry moves the clock far past the end of this same research to bring
             // up its result.
             env.clock.AdvanceSeconds(12.0);  // of the first level's 30 s
         },
         R::kResearchPopupTemplate, [&] { Press(R::kResearchCloseButton); }},
        {"research_result", [&] { env.clock.AdvanceSeconds(100000.0); Frames(90); }, R::kResultPopupTemplate,
         [&] { Press(R::kResultOkButton); }},
        {"coin_shop_in_lobby", [&] { Press(Names::kCoinsButton); }, B::kCoinShopPopupTemplate, closePopup(B::kCoinShopPopupTemplate)},
        {"settings", [&] { Press(Names::kSettingsButton); }, B::kSettingPopupTemplate, closePopup(B::kSettingPopupTemplate)},
        {"notify_popup", [] { B::GlobalPopupManager::Instance->OpenNotifyPopup(B::UINotifyPopupModel::Type::SlotIsFull); },
         B::kNotifyPopupTemplate, [&] { Frames(150); }},
    };
    {
        const Shape shape = GetParam();
        const std::string suffix = "_" + std::to_string(shape.width) + "x" + std::to_string(shape.height);
        SCOPED_TRACE(suffix);
        // One context per shape for all its screens.
        OffscreenRenderer renderer;
        std::string why;
        // This skip stands in the test body, so it ends the test, unlike the one in Shoot.
        if (!renderer.Open(shape.width, shape.height, &why)) GTEST_SKIP() << "no GL: " << why;
        OpenLobby();
        for (const Screen& screen : screens) {
            SCOPED_TRACE(screen.file);
            screen.open();
            Frames(30);  // the popups' fade in
            // Looked up after the wait and before the drawing; a popup that failed to open stops
            // the walk here instead of giving a picture of the bare lobby.
            const GameObject* root = screen.root != nullptr ? GameObject::Find(screen.root) : nullptr;
            if (screen.root != nullptr) {
                ASSERT_NE(root, nullptr) << screen.root << " did not open";
            }
            FrameImage img;
            ASSERT_TRUE(renderer.Render(world, 1, img));
            EXPECT_TRUE(SavePng(img, LobbyFlowShotPath(std::string(screen.file) + suffix).string()));
            ScreenFaults(world, img).Check(root);
            screen.close();
            // Time for the popup to fade out, so it does not show in the next screen's picture.
            Frames(30);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LobbyScreens, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& shown) {
                             // Becomes part of the test's name, such as 1280x720; GoogleTest takes
                             // letters, digits and underscores there, so the sizes are joined by
                             // an x.
                             return std::to_string(shown.param.width) + "x" + std::to_string(shown.param.height);
                         });

}  // namespace
