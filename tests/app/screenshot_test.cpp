// Draws the title, the first stage scene, the UI test scene and the sandbox offscreen, saves the pictures
// under screenshots/ in the build tree, and checks that each has the structure a player expects.
// Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "content/scene_builder.h"
#include "game_scenes.h"
#include "lobby_scene.h"
#include "platform/uikit/scene_transition.h"
#include "platform/camera/camera.h"
#include "platform/graphics/graphics.h"
#include "platform/input/input_system.h"
#include "platform/render/image_checks.h"
#include "platform/render/keep_gl_driver.h"
#include "platform/render/render.h"
#include "platform/runtime/engine.h"
#include "platform/store/data_directory.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_list.h"
#include "horde_scene.h"
#include "monsters/damage_interfaces.h"
#include "monsters/entity/monster.h"
#include "monsters/entity/monster_list.h"
#include "monsters/entity/player_stand_in.h"
#include "monsters/health/childs_transform.h"
#include "monsters/health/do_die.h"
#include "platform/random/random.h"
#include "sandbox_scene.h"
#include "title_services.h"
#include "economy/services/account_service.h"
#include "economy/services/integrated_service_manager.h"
#include "state/title_controller.h"
#include "lobby/popups/ui_notify_ignore_play_popup_presenter.h"
#include "platform/uikit/popup_opener.h"
#include "screenshot_support.h"
#if __has_include("platform/uikit/ui_test_scene.h")
#include "platform/uikit/ui_test_scene.h"
#define BRANNOCK_HAVE_UI_TEST_SCENE 1
#endif

namespace {
using namespace Engine;
using namespace Brannock::Testing;
namespace Content = VeldmarkStudio::Brannock::Content;

const std::filesystem::path kContent = BRANNOCK_CONTENT_DIR;

// Distance between a measured mean and a colour (0..255 per channel, mean absolute difference).
double Off(const RegionStats& s, Color c) {
    return (std::fabs(s.r - c.r * 255.0) + std::fabs(s.g - c.g * 255.0) + std::fabs(s.b - c.b * 255.0)) / 3.0;
}

// Every text widget drawn this frame, as an image region (rows from the top), where it is big
// enough to judge and inside the picture.
std::vector<Region> TextRegions(World& world, int height) {
    world.MakeCurrent();
    UI::UiDrawList list;
    list.Build(world);
    std::vector<Region> out;
    for (const UI::UiDrawItem& item : list.items()) {
        if (item.kind != UI::UiDrawKind::Text || item.text.find_first_not_of(" \n") == std::string_view::npos) continue;
        if (item.fontSize < 12.0f || item.color.a < 0.5f || item.rotation != 0.0f) continue;
        Rect r = item.rect;
        if (item.clipped) {
            const float x0 = std::fmax(r.x, item.clip.x), y0 = std::fmax(r.y, item.clip.y);
            const float x1 = std::fmin(r.x + r.width, item.clip.x + item.clip.width);
            const float y1 = std::fmin(r.y + r.height, item.clip.y + item.clip.height);
            r = {x0, y0, x1 - x0, y1 - y0};
        }
        const int x0 = static_cast<int>(std::ceil(r.x)), x1 = static_cast<int>(r.x + r.width);
        const int top = static_cast<int>(std::ceil(static_cast<float>(height) - (r.y + r.height)));
        const int bottom = static_cast<int>(static_cast<float>(height) - r.y);
        if (x0 < 0 || top < 0 || x1 > kWidth || bottom > height || x1 - x0 < 8 || bottom - top < 8) continue;
        out.push_back({x0, top, x1, bottom});
    }
    return out;
}

// Glyphs make a text's box busy: its brightness varies far more than a flat panel's.
void ExpectInkInTextWidgets(World& world, const FrameImage& img, const char* scene) {
    const std::vector<Region> regions = TextRegions(world, img.height);
    ASSERT_FALSE(regions.empty()) << scene << " has no text widgets to check";
    int inked = 0;
    for (const Region& r : regions) inked += Measure(img, r).lumaSpread > 12.0 ? 1 : 0;
    EXPECT_GE(inked * 10, static_cast<int>(regions.size()) * 9) << scene << ": " << inked << " of " << regions.size()
                                                                 << " text widgets show glyphs";
}

void ExpectNotBlank(const FrameImage& img, const char* scene) {
    ASSERT_EQ(img.width, kWidth) << scene;
    ASSERT_EQ(img.height, kHeight) << scene;
    EXPECT_GT(Measure(img, Whole(img)).lumaSpread, 20.0) << scene << " looks blank";
}

bool Render(World& world, int frames, FrameImage& img, const std::string& name, std::string& why) {
    if (!RenderOffscreenImage(world, frames, img, kWidth, kHeight, &why)) return false;
    EXPECT_TRUE(SavePng(img, ShotPath(name).string())) << name;
    return true;
}

TEST(Screenshots, FirstStageSceneShowsSkyAboveAndGroundBelow) {
    World world;
    world.MakeCurrent();
    const std::vector<std::string> maps{"2.Brannock-Downtown"};
    ASSERT_TRUE(Content::RegisterStageScenes(world, kContent, maps).empty());
    world.LoadSceneNow(world.SceneIndex(maps[0]));

    // What the player sees first: the play camera over the stage.
    FrameImage play;
    std::string why;
    if (!Render(world, 2, play, "stage_play_view", why)) GTEST_SKIP() << "no GL: " << why;
    ExpectNotBlank(play, "stage, play view");

    // The same street from a walker's eye height, looking down the road: the sky must fill the
    // top and the ground the bottom.
    world.MakeCurrent();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const GameObject* spawn = GameObject::Find(std::string(Content::SceneNames::PlayerTarget));
    ASSERT_NE(spawn, nullptr);
    Vector3 heading = cam->transform()->forward();
    heading.y = 0.0f;
    heading = heading.normalized();
    const Vector3 eye = spawn->transform()->position() + Vector3{0.0f, 2.2f, 0.0f} - heading * 6.0f;
    cam->transform()->SetPosition(eye);
    cam->transform()->LookAt(eye + heading * 30.0f + Vector3{0.0f, 1.0f, 0.0f});
    FrameImage street;
    ASSERT_TRUE(Render(world, 1, street, "stage_street_view", why)) << why;
    ExpectNotBlank(street, "stage, street view");
    const RenderSettingsState sky = RenderSettings::StateOf(world);
    const RegionStats top = Measure(street, {kWidth / 3, 0, kWidth * 2 / 3, kHeight / 10});
    const RegionStats bottom = Measure(street, {kWidth / 3, kHeight * 9 / 10, kWidth * 2 / 3, kHeight});
    EXPECT_LT(std::fmin(Off(top, sky.skyTopColor), Off(top, sky.skyHorizonColor)), 45.0) << "sky at the top";
    // Below the horizon the road: darker than the sky, and with its markings and grain (the empty
    // lower sky that shows where the ground is missing is a smooth gradient).
    EXPECT_LT(bottom.luma, top.luma - 40.0) << "road at the bottom";
    EXPECT_GT(bottom.lumaSpread, 8.0) << "road at the bottom";
    EXPECT_LT(top.lumaSpread, 8.0) << "a clear sky at the top";
}

#if defined(BRANNOCK_HAVE_UI_TEST_SCENE)
TEST(Screenshots, UiTestSceneShowsItsTexts) {
    World world;
    world.MakeCurrent();
    UI::RegisterUiTestScene(world, kContent);
    world.LoadSceneNow(world.SceneIndex(UI::kUiTestSceneName));
    FrameImage img;
    std::string why;
    if (!Render(world, 3, img, "ui_test_scene", why)) GTEST_SKIP() << "no GL: " << why;
    ExpectNotBlank(img, "UI test scene");
    ExpectInkInTextWidgets(world, img, "UI test scene");
}
#endif

TEST(Screenshots, TitleSignsInThenShowsTheNameTheVersionAndTheWayIn) {
    Content::LoadResult loaded = Content::LoadContentPack(kContent);
    ASSERT_TRUE(loaded.ok()) << loaded.Report();
    // The sign-in keeps its account and cloud record in the data directory: a scratch one here.
    const ScratchDataDirectory data("brannock-title-shot");
    World world;
    world.MakeCurrent();
    ASSERT_TRUE(Brannock::App::RegisterGameScenes(world, loaded.pack).empty());
    world.LoadSceneNow(world.SceneIndex(Brannock::App::kTitleSceneName));
    GameObject* version = GameObject::Find("Version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->GetComponent<UI::Text>()->text(), std::string("V ") + BRANNOCK_VERSION);

    // While the services sign in, the indicator stands where the menu will be.
    FrameImage img;
    std::string why;
    const bool drawn = Render(world, 2, img, "title_signing_in", why);
    ASSERT_NE(GameObject::Find(Brannock::App::kLoadIndicatorObject), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), Brannock::App::kTitleSceneName);
    if (drawn) {
        ExpectNotBlank(img, "title while signing in");
        ExpectInkInTextWidgets(world, img, "title while signing in");
    }

    // With the offline services the gate opens within the first second and fades to the lobby;
    // the title offers no way into the development scenes any more.
    EXPECT_EQ(GameObject::Find("Sandbox Button"), nullptr);
    for (int i = 0; i < 60 && GameObject::Find(Brannock::App::kLoadIndicatorObject) != nullptr; ++i) world.StepFrames(1, 1.0 / 60.0);
    EXPECT_EQ(GameObject::Find(Brannock::App::kLoadIndicatorObject), nullptr);
    for (int i = 0; i < 120 && SceneManager::GetActiveScene().name() != Brannock::App::kLobbySceneName; ++i) world.StepFrames(1, 1.0 / 60.0);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), Brannock::App::kLobbySceneName);
    world.StepFrames(30, 1.0 / 60.0);  // the fade in
    if (!drawn || !Render(world, 3, img, "title_then_lobby", why)) GTEST_SKIP() << "no GL: " << why;
    ExpectNotBlank(img, "lobby after the title");
    ExpectInkInTextWidgets(world, img, "lobby after the title");
}

// The start-up's two popups over the title: the offer to play without the services (when the gate
// times out without going on by itself) and the notice that the cloud record was not reached.
TEST(Screenshots, TheStartUpPopupsOfferToPlayOnOrQuit) {
    Content::LoadResult loaded = Content::LoadContentPack(kContent);
    ASSERT_TRUE(loaded.ok()) << loaded.Report();
    const ScratchDataDirectory data("brannock-popup-shot");
    World world;
    world.MakeCurrent();
    ASSERT_TRUE(Brannock::App::RegisterGameScenes(world, loaded.pack).empty());
    world.LoadSceneNow(world.SceneIndex(Brannock::App::kTitleSceneName));
    world.StepFrames(2, 1.0 / 60.0);
    auto* gate = VeldmarkStudio::Brannock::IntegratedServiceManager::Instance;
    ASSERT_NE(gate, nullptr);
    // As the deadline does it when the gate does not go on by itself: the indicator goes, the popup comes.
    FindObjectOfType<VeldmarkStudio::Brannock::TitleController>()->SetIndicator(false);
    gate->TimeOver();
    FrameImage img;
    std::string why;
    const bool drawn = Render(world, 20, img, "title_time_out", why);
    GameObject* popup = GameObject::Find(VeldmarkStudio::Brannock::kIgnorePlayPopupTemplate);
    ASSERT_NE(popup, nullptr);
    GameObject* play = GameObject::Find(VeldmarkStudio::Brannock::kIgnorePlayButton);
    ASSERT_NE(play, nullptr);
    ASSERT_NE(GameObject::Find(VeldmarkStudio::Brannock::kIgnoreQuitButton), nullptr);
    // The popup's middle of the screen: text on a panel, and its two buttons.
    const Region middle{330, 210, 950, 510};
    if (drawn) {
        EXPECT_GT(Measure(img, middle).lumaSpread, 20.0) << "time-out popup looks blank";
        EXPECT_GT(CountNear(img, middle, 236, 194, 74, 40), 2 * 200 * 40) << "two buttons";
    }
    // Play goes on through the gate: the popup closes and the way to the lobby starts; the cloud
    // notice below is a game-wide popup, shown here over the lobby.
    play->GetComponent<UI::Button>()->onClick.Invoke();
    world.StepFrames(2, 1.0 / 60.0);
    EXPECT_TRUE(UI::SceneTransition::IsTransitioning());
    world.StepFrames(60, 1.0 / 60.0);
    EXPECT_EQ(GameObject::Find(VeldmarkStudio::Brannock::kIgnorePlayPopupTemplate), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), Brannock::App::kLobbySceneName);

    auto* account = VeldmarkStudio::Brannock::AccountService::Instance;
    ASSERT_NE(account, nullptr);
    ASSERT_NE(account->PopupOpener, nullptr);
    ASSERT_NE(account->PopupOpener->OpenPopup(), nullptr);
    if (drawn && Render(world, 20, img, "title_cloud_notice", why)) {
        EXPECT_GT(Measure(img, middle).lumaSpread, 20.0) << "cloud notice looks blank";
        EXPECT_GT(CountNear(img, middle, 236, 194, 74, 40), 200 * 40) << "its button";
    }
    GameObject* ok = GameObject::Find(Brannock::App::kCloudNoticeOkButton);
    ASSERT_NE(ok, nullptr);
    ok->GetComponent<UI::Button>()->onClick.Invoke();
    world.StepFrames(60, 1.0 / 60.0);
    EXPECT_EQ(GameObject::Find(Brannock::App::kCloudNoticeTemplate), nullptr);
    if (!drawn) GTEST_SKIP() << "no GL: " << why;
}

TEST(Screenshots, SandboxShowsTheWalkerOnTheStageAndItsLiveValues) {
    World world;
    world.MakeCurrent();
    std::string error;
    ASSERT_TRUE(Brannock::App::RegisterSandboxScene(world, kContent, &error)) << error;
    world.LoadSceneNow(world.SceneIndex(Brannock::App::kSandboxSceneName));
    FrameImage img;
    std::string why;
    if (!Render(world, 3, img, "sandbox", why)) GTEST_SKIP() << "no GL: " << why;
    ExpectNotBlank(img, "sandbox");
    ExpectInkInTextWidgets(world, img, "sandbox");
    // The camera keeps the walker's blue body in the middle of the picture.
    EXPECT_GT(CountNear(img, {kWidth / 2 - 80, kHeight / 2 - 120, kWidth / 2 + 80, kHeight / 2 + 80}, 51, 158, 242, 50), 300);
}

TEST(Screenshots, HordeShowsAWaveClosingInWithTheFiguresOnScreen) {
    Content::LoadResult loaded = Content::LoadContentPack(kContent);
    ASSERT_TRUE(loaded.ok()) << loaded.Report();
    World world;
    world.MakeCurrent();
    Random::InitState(11);
    ASSERT_TRUE(Brannock::App::RegisterGameScenes(world, loaded.pack).empty());
    world.LoadSceneNow(world.SceneIndex(Brannock::App::kHordeSceneName));
    auto* director = FindObjectOfType<Brannock::App::HordeDirector>();
    ASSERT_NE(director, nullptr);
    world.StepFrames(2, 1.0 / 60.0);
    // A wave of every ordinary kind, the schedule's first batches and two named monsters.
    director->StartOrNextBatch();
    for (int i = 0; i < 9; ++i) director->SpawnOrdinary(i);
    director->SpawnNamed();
    director->SelectNextNamed();
    director->SelectNextNamed();
    director->SpawnNamed();
    world.StepFrames(60 * 7, 1.0 / 60.0);
    // A few fall: ragdolls among the living.
    int killed = 0;
    std::vector<Transform*> alive = director->list->Items;
    const Vector3 standIn = director->player->transform()->position();
    std::sort(alive.begin(), alive.end(), [standIn](const Transform* a, const Transform* b) {
        return Vector3::Distance(a->position(), standIn) < Vector3::Distance(b->position(), standIn);
    });
    for (Transform* t : alive) {
        auto* health = t->GetComponent<VeldmarkStudio::Brannock::IHaveHealth>();
        if (health == nullptr || killed >= 3 || t->GetComponent<VeldmarkStudio::Brannock::Monster>()->IsNamedMonster()) continue;
        health->GetDamagedEvent().Invoke(health->Health(), t->position() + Vector3{0.0f, 1.2f, -0.5f}, "default",
                                         VeldmarkStudio::Brannock::ProjectileSettings::GunType::Shotgun);
        ++killed;
    }
    world.StepFrames(20, 1.0 / 60.0);
    FrameImage img;
    std::string why;
    if (!Render(world, 2, img, "horde_wave", why)) GTEST_SKIP() << "no GL: " << why;
    ExpectNotBlank(img, "horde");
    ExpectInkInTextWidgets(world, img, "horde");
    // The zombies' green skin shows across the street.
    EXPECT_GT(CountNear(img, {0, 0, kWidth, kHeight}, 132, 160, 110, 40), 400);
}

TEST(Screenshots, HordeLineUpShowsEveryKindApart) {
    Content::LoadResult loaded = Content::LoadContentPack(kContent);
    ASSERT_TRUE(loaded.ok()) << loaded.Report();
    World world;
    world.MakeCurrent();
    Random::InitState(12);
    ASSERT_TRUE(Brannock::App::RegisterGameScenes(world, loaded.pack).empty());
    world.LoadSceneNow(world.SceneIndex(Brannock::App::kHordeSceneName));
    auto* director = FindObjectOfType<Brannock::App::HordeDirector>();
    ASSERT_NE(director, nullptr);
    world.StepFrames(2, 1.0 / 60.0);
    // The nine ordinary kinds in a front row, the nine named ones behind, all walking at the stand-in.
    const Vector3 standIn = director->player->transform()->position();
    const auto place = [&](int i, int count, float spacing, float ahead) {
        Transform* t = director->list->Items.back();
        t->SetPosition(standIn + Vector3{(static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * spacing, 0.0f, ahead});
    };
    for (int i = 0; i < 9; ++i) {
        director->SpawnOrdinary(i);
        place(i, 9, 1.7f, 5.5f);
    }
    for (int i = 0; i < 9; ++i) {
        director->SpawnNamed();
        director->SelectNextNamed();
        place(i, 9, 2.4f, 9.5f);
    }
    ASSERT_EQ(director->list->Count(), 18);
    world.StepFrames(60 + 40, 1.0 / 60.0);  // assembled after a second, then a few steps on
    FrameImage img;
    std::string why;
    if (!Render(world, 2, img, "horde_line_up", why)) GTEST_SKIP() << "no GL: " << why;
    ExpectNotBlank(img, "horde line-up");
    EXPECT_GT(CountNear(img, {0, 0, kWidth, kHeight}, 132, 160, 110, 40), 400);
}

TEST(Screenshots, HordeRagdollsFallAndLieOnTheStreet) {
    Content::LoadResult loaded = Content::LoadContentPack(kContent);
    ASSERT_TRUE(loaded.ok()) << loaded.Report();
    World world;
    world.MakeCurrent();
    Random::InitState(13);
    ASSERT_TRUE(Brannock::App::RegisterGameScenes(world, loaded.pack).empty());
    world.LoadSceneNow(world.SceneIndex(Brannock::App::kHordeSceneName));
    auto* director = FindObjectOfType<Brannock::App::HordeDirector>();
    ASSERT_NE(director, nullptr);
    world.StepFrames(2, 1.0 / 60.0);
    // Four in a row ahead of the stand-in, each shot from its side by a weaker or stronger weapon
    // (the last by an air strike, from below).
    using Kind = VeldmarkStudio::Brannock::ProjectileSettings::GunType;
    const Kind kinds[] = {Kind::Pistol, Kind::Shotgun, Kind::SniperRifle, Kind::Global_0};
    const Vector3 standIn = director->player->transform()->position();
    std::vector<Transform*> row;
    for (int i = 0; i < 4; ++i) {
        director->SpawnOrdinary(i);
        Transform* t = director->list->Items.back();
        t->SetPosition(standIn + Vector3{(static_cast<float>(i) - 1.5f) * 1.8f, 0.0f, 5.0f});
        row.push_back(t);
    }
    world.StepFrames(75, 1.0 / 60.0);
    std::vector<VeldmarkStudio::Brannock::DoDie*> deaths;
    std::vector<Vector3> fellAt;
    for (int i = 0; i < 4; ++i) {
        Transform* t = row[static_cast<std::size_t>(i)];
        auto* health = t->GetComponent<VeldmarkStudio::Brannock::IHaveHealth>();
        ASSERT_NE(health, nullptr);
        deaths.push_back(t->GetComponent<VeldmarkStudio::Brannock::DoDie>());
        fellAt.push_back(t->position());
        health->GetDamagedEvent().Invoke(health->Health(), t->position() + Vector3{0.0f, 1.2f, -0.4f}, "default",
                                         kinds[i]);
    }
    FrameImage img;
    std::string why;
    world.StepFrames(6, 1.0 / 60.0);
    if (!Render(world, 2, img, "horde_ragdolls_fall", why)) GTEST_SKIP() << "no GL: " << why;
    ExpectNotBlank(img, "ragdolls falling");
    world.StepFrames(100, 1.0 / 60.0);  // at rest, before they float away

    // Each body lies on the street in one piece; a stronger weapon throws it further.
    std::vector<Vector3> hips;
    for (std::size_t i = 0; i < deaths.size(); ++i) {
        SCOPED_TRACE("body " + std::to_string(i));
        ASSERT_NE(deaths[i], nullptr);
        const VeldmarkStudio::Common::ChildsTransform* bones = deaths[i]->To.get();
        ASSERT_NE(bones, nullptr);
        const Transform* hip = nullptr;
        for (const Transform* bone : bones->Childs()) {
            if (bone->gameObject()->name() == "Hips") hip = bone;
        }
        ASSERT_NE(hip, nullptr);
        hips.push_back(hip->position());
        // The bones from the hips down the tree (the ragdoll's root stays where it fell).
        bool below = false;
        for (const Transform* bone : bones->Childs()) {
            below = below || bone == hip;
            if (!below) continue;
            EXPECT_GT(bone->position().y, fellAt[i].y - 0.1f) << bone->gameObject()->name();
            EXPECT_LT(Vector3::Distance(bone->position(), hip->position()), 1.6f) << bone->gameObject()->name();
        }
    }
    const auto thrown = [&](std::size_t i) {
        return Vector3::Distance({hips[i].x, 0.0f, hips[i].z}, {fellAt[i].x, 0.0f, fellAt[i].z});
    };
    EXPECT_LT(thrown(0), thrown(1));
    EXPECT_LT(thrown(1), thrown(2));
    EXPECT_LT(thrown(3), thrown(0));  // from below: up, not away

    // A close look at the pistol kill: the stand-in steps up so the camera centres on it.
    director->player->transform()->SetPosition({hips[0].x, standIn.y, hips[0].z - 3.5f});
    for (Camera* camera : FindObjectsOfType<Camera>()) camera->SetFieldOfView(18.0f);
    ASSERT_TRUE(Render(world, 2, img, "horde_ragdoll_close", why)) << why;
    ExpectNotBlank(img, "ragdoll close up");
    EXPECT_GT(CountNear(img, {0, 0, kWidth, kHeight}, 132, 160, 110, 40), 400);
}

}  // namespace
