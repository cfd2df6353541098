// The player as the stage builds it from the content: the template, the factory, the chosen body
// with the gun in its hand, the aim turning the body toward a monster and firing at it, and the
// start-up check of the player record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "cards/card_setting.h"
#include "cards/damage_calculator.h"
#include "content/content_loader.h"
#include "feedback/text_damage_bridge.h"
#include "monsters/monster_settings.h"
#include "platform/ik/aim_ik.h"
#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "player/camera/follow_camera_target.h"
#include "player/controller/character_model_controller.h"
#include "player/controller/player_controller.h"
#include "player/controller/player_factory.h"
#include "player/controller/player_hit.h"
#include "player/controller/player_loadout.h"
#include "player/controller/player_template.h"
#include "player/input/stick_fixture.h"
#include "player/movement/player_move_actor.h"
#include "player/target_body.h"
#include "player/weapons/weapon_interfaces.h"
#include "player/weapons/weapon_requester.h"
#include "player/weapons/weapon_setup.h"
#include "state/global_data_controller.h"
#include "state/stage_parts.h"

namespace {

using Engine::Vector3;
using namespace VeldmarkStudio::Brannock;
using G = GlobalDataController;
using CT = CardSetting::CardType;

// Builds a player from the real content pack in the order a stage would: the factory makes the
// object from a template, then the chosen cards equip it with a body and a gun. The tests then
// read the finished parts or run frames and watch the aim. The pack is loaded once and shared by
// the suite, while the card selections are globals that are set before each test and cleared after
// it. A separate test at the end loads an altered copy of the content to see the start-up check
// refuse it.
class PlayerBuildTest : public Brannock::Testing::StickWorldTest {
protected:
    // Shared by the tests of this suite, so a test that needs a different record copies it first,
    // as the unknown-template test does with its config.
    static inline std::unique_ptr<Content::ContentPack> pack;
    PlayerFactory* factory = nullptr;
    FollowCameraTarget* follow = nullptr;

    static void SetUpTestSuite() {
        // Leaves out the registered checks, so the result does not depend on what has been
        // registered in this process.
        auto loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR, {.runRegisteredChecks = false});
        ASSERT_TRUE(loaded.ok()) << loaded.Report();
        pack = std::make_unique<Content::ContentPack>(std::move(loaded.pack));
    }
    static void TearDownTestSuite() { pack.reset(); }

    void SetUp() override {
        StickWorldTest::SetUp();
        RegisterWeaponTemplates(world);
        RegisterPlayerTemplates(world);
        Engine::GameObject* scene = Make("Scene");
        // A fixed seed makes the critical draws repeat from run to run.
        Make("DamageCalculator")->AddComponent<DamageCalculator>()->SeedCriticalDraw(3);
        AddWeaponSceneParts(*scene, *pack);
        Make("Aim IK Target");
        G::SelectedWeaponCard = pack->FindCard(CT::Pistol);
        G::SelectedAmmoCard = pack->FindCard(CT::BulletAmmo);
        G::SelectedCharacterCard = pack->FindCard(CT::BusinessMan);
        G::SelectAbleAllCard.clear();
        follow = Make("Follow Camera Target")->AddComponent<FollowCameraTarget>();
        factory = Make("PlayerFactory")->AddComponent<PlayerFactory>();
        factory->playerConfig = pack->player;
    }
    // The selections are static and outlive the test, so they are emptied here while the pack
    // whose cards they point to still exists.
    void TearDown() override {
        G::SelectedWeaponCard = G::SelectedAmmoCard = G::SelectedCharacterCard = nullptr;
        G::SelectedBaseGunSetting = nullptr;
    }

    // Makes the object first and equips it second, because EquipPlayer works on a finished
    // controller. The ammo stays the one chosen in SetUp. Returns null when the factory makes
    // nothing, so callers assert on it before use.
    PlayerController* Build(CT character = CT::BusinessMan, CT gun = CT::Pistol) {
        Engine::GameObject* player = factory->Initialize();
        if (player == nullptr) return nullptr;
        auto* controller = player->GetComponent<PlayerController>();
        G::SelectedCharacterCard = pack->FindCard(character);
        G::SelectedWeaponCard = pack->FindCard(gun);
        EquipPlayer(*controller, *G::SelectedWeaponCard, *G::SelectedAmmoCard, *G::SelectedCharacterCard);
        return controller;
    }
    // Heading in degrees on the ground plane, measured from +z toward +x: (6, 0, 4) gives about
    // 56.3. The height is ignored.
    [[nodiscard]] static float Yaw(Vector3 d) { return std::atan2(d.x, d.z) * Engine::Mathf::Rad2Deg; }
};

TEST_F(PlayerBuildTest, TheFactoryMakesThePlayerAtTheRootWithItsShadowAndTellsTheFollow) {
    Engine::GameObject* player = factory->Initialize();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(factory->IsInitialzed());
    EXPECT_EQ(factory->clone.get(), player);
    EXPECT_EQ(player->transform()->parent(), nullptr);
    EXPECT_NEAR(player->transform()->eulerAngles().y, 270.0f, 1e-3f);
    EXPECT_EQ(follow->player.get(), player);
    EXPECT_NE(player->transform()->Find(std::string(kBlobShadowTemplate)), nullptr);
    EXPECT_TRUE(player->CompareTag("Player"));
    EXPECT_NE(player->GetComponent<PlayerController>()->Projector.get(), nullptr) << "the shadow the death handler switches";
    // Monster attacks look the hit receiver up by type: they must find the hit feedback.
    EXPECT_EQ(dynamic_cast<PlayerHit*>(player->GetComponent<IHaveHit>()), player->GetComponent<PlayerHit>());
}

TEST_F(PlayerBuildTest, ThePlayerCarriesTheStagesDamageNumbers) {
    Engine::GameObject* player = factory->Initialize();
    ASSERT_NE(player, nullptr);
    auto* numbers = player->GetComponent<TextDamageBridge>();
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(StageParts::PlayerDamageNumbers, numbers) << "the stage switches them off while the player is immortal";
    // The object gets one frame to go away before the shared pointer is read; the pointer must be
    // emptied by then, or the stage would keep a dangling one.
    Engine::Object::Destroy(player);
    Frames(1);
    EXPECT_EQ(StageParts::PlayerDamageNumbers, nullptr);
}

TEST_F(PlayerBuildTest, AnUnknownTemplateMakesNothingAndSaysWhich) {
    Engine::LogCapture log;
    // Works on a copy and passes it straight to Make, so neither the shared pack nor the factory's
    // own config changes.
    PlayerConfig config = pack->player;
    config.template_ = "Hero";
    EXPECT_EQ(factory->Make(nullptr, config), nullptr);
    EXPECT_TRUE(log.ContainsFragment("no player template \"Hero\""));
    EXPECT_EQ(world.FindObjectOfType<PlayerController>(true), nullptr);
}

TEST_F(PlayerBuildTest, TheChosenCharactersBodyShowsWithTheGunInItsHand) {
    PlayerController* controller = Build(CT::Woman, CT::Shotgun);
    ASSERT_NE(controller, nullptr);
    CharacterModelController* models = controller->Model.get();
    ASSERT_NE(models, nullptr);
    ASSERT_EQ(models->Models.size(), 14u);
    int shown = 0;
    // Counts the active bodies, because checking Current alone would miss a second body left
    // showing.
    for (const auto& m : models->Models) shown += m->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    // The woman's body is expected at index 13, the last of the 14.
    EXPECT_EQ(models->Current(), models->Models[13].get());
    auto* requester = controller->GetComponent<WeaponRequester>();
    ASSERT_NE(requester->CurrentWeaponObject(), nullptr);
    EXPECT_TRUE(requester->CurrentWeaponObject()->transform()->IsChildOf(*models->Models[13]->transform()));
    EXPECT_NE(controller->Gun, nullptr);
    // The controller and the requester each hold the gun, and equipping must leave both on the
    // same one.
    EXPECT_EQ(controller->Gun, requester->Gun);
    // The shown body's solvers are the ones the aim switches.
    EXPECT_TRUE(controller->AimSolver->transform()->IsChildOf(*models->Models[13]->transform()) ||
                controller->AimSolver->gameObject() == models->Models[13].get());
}

TEST_F(PlayerBuildTest, AMonsterInRangeTurnsTheBodyAndDrawsFire) {
    PlayerController* controller = Build();
    ASSERT_NE(controller, nullptr);
    // Active enables the movement parts and DoStart lifts the position freeze; both come before
    // the target appears.
    controller->Active();
    controller->DoStart();
    TargetBody* target = TargetBody::Create(nullptr, {6.0f, 0.0f, 4.0f}, 1000, pack->FindMonster(MonsterSettings::MonsterID::WeakZombie));
    // A second and a half covers the turn, the aim and at least one hit, so the damage check below
    // asks for more than zero and not for an exact count.
    Frames(90);
    auto* actor = controller->PlayerMoveActor.get();
    EXPECT_TRUE(actor->aimed);
    const Vector3 toTarget = target->transform()->position() - controller->transform()->position();
    // The remainder folds the difference into -180 to 180, so headings of 179 and -179 count as 2
    // degrees apart and not 358. Six degrees of slack are allowed.
    EXPECT_NEAR(std::remainder(Yaw(controller->transform()->forward()) - Yaw(toTarget), 360.0f), 0.0f, 6.0f);
    EXPECT_TRUE(controller->AimSolver->enabled());
    EXPECT_GT(target->DamageCount(), 0);

    // Out of range again: the aim is released and the body is free to turn with the walk.
    target->transform()->SetPosition({40.0f, 0.0f, 0.0f});
    Frames(10);
    EXPECT_FALSE(actor->aimed);
    EXPECT_FALSE(controller->AimSolver->enabled());
}

TEST_F(PlayerBuildTest, SwitchingCharacterKeepsTheGunInTheNewHand) {
    PlayerController* controller = Build(CT::BusinessMan);
    auto* requester = controller->GetComponent<WeaponRequester>();
    // Shows another body after the gun is already in hand, so the weapon object has to move from
    // body 0 to body 7 and not stay under the hidden one.
    ShowCharacter(*controller, 7);
    EXPECT_EQ(controller->Model->Current(), controller->Model->Models[7].get());
    EXPECT_TRUE(requester->CurrentWeaponObject()->transform()->IsChildOf(*controller->Model->Models[7]->transform()));
    EXPECT_FALSE(controller->Model->Models[0]->activeSelf());
}

TEST(PlayerContentCheckTest, UnknownPlayerTemplatesStopTheContentAtStartUp) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("brannock_player_check_" + std::to_string(::getpid()));
    // Clears leftovers first, because a recursive copy without an overwrite option fails on files
    // that already exist.
    fs::remove_all(dir);
    fs::copy(BRANNOCK_CONTENT_DIR, dir, fs::copy_options::recursive);
    {
        // The inner block closes the stream, so the file is fully written before the content is
        // loaded.
        std::ofstream out(dir / "player.json", std::ios::trunc);
        // The record is well-formed JSON with two unknown names, so the errors come from the
        // template check and not from parsing.
        out << R"({"name": "Player", "template": "Hero", "useShadow": true, "ShadowProjector": "Blob", "useJoystick": true})";
    }
    // Must come before the load below, which runs the registered checks because it passes no
    // options.
    RegisterPlayerContentCheck();
    const auto loaded = Content::LoadContentPack(dir);
    const std::vector<std::string> lines = loaded.ErrorLines();
    // Looks for a fragment, so the error lines may carry more text around it.
    const auto has = [&](std::string_view fragment) {
        for (const std::string& l : lines) {
            if (l.find(fragment) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("player.json: player: field \"template\": no player template \"Hero\"")) << loaded.Report();
    // Both errors are expected from one load, so the check must go on after the first bad field.
    EXPECT_TRUE(has("player.json: player: field \"ShadowProjector\": no shadow template \"Blob\"")) << loaded.Report();
    // With the check still registered, the real content must pass; this catches a check that
    // refuses everything.
    EXPECT_TRUE(Content::LoadContentPack(BRANNOCK_CONTENT_DIR).ok());
    // The registration outlasts this test, so it is taken back before other tests load content.
    Content::UnregisterContentCheck("player templates");
    fs::remove_all(dir);
}

}  // namespace
