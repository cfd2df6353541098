// The player controller on its own: the tired switch by stamina, the laugh after kills, hit
// feedback, explosions passed into health, the freeze switches and the upper-body animation.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "cards/card_setting.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/bars/bars.h"
#include "platform/ui/image.h"
#include "platform/camera/camera_shake_animations.h"
#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "player/camera/camera_shakes.h"
#include "platform/ik/aim_ik.h"
#include "player/controller/character_model_controller.h"
#include "player/controller/play_animation.h"
#include "player/controller/player_aim_swaper.h"
#include "player/controller/player_animator_controller.h"
#include "player/controller/player_controller.h"
#include "player/controller/player_hit.h"
#include "player/controller/player_hooks.h"
#include "player/movement/move.h"
#include "player/movement/my_third_person_character.h"
#include "player/movement/player_move_actor.h"
#include "player/stamina/stamina_manager.h"
#include "player/stamina/tired_effect.h"
#include "state/global_data_controller.h"
#include "support/world_fixture.h"

namespace {

using Engine::Vector3;
using namespace VeldmarkStudio::Brannock;
using G = GlobalDataController;

// Runs the player controller on one object beside the real move, hit and animator parts, with
// small recording doubles for the damage overlay and the health. A test changes an input such as
// the stamina value or the selected character card, or calls the controller, and then reads the
// effects: move power, sounds fired, triggers set, colours and body constraints. Time passes only
// through Frames, at 60 frames a second, so effects that need an update are read after at least
// one frame. The last tests each build a world of their own for parts that need no controller.
struct Overlay final : Engine::Component, IDamageEffect {
    int shown = 0;
    void Show() override { ++shown; }
};

// A health that records what its damaged event carried.
struct RecordingHealth final : Engine::Component, IHaveHealth {
    DamagedEvent damaged;
    ZeroHealthEvent zero;
    // One entry per damaged event: the damage, the place, the key and the gun type.
    std::vector<std::tuple<int, Vector3, std::string, ProjectileSettings::GunType>> got;
    // Health is fixed at 50 and the setters do nothing, so no amount of damage can kill the player
    // or change later steps.
    int Health() const override { return 50; }
    void SetHealthValue(int) override {}
    int MaxHealth() const override { return 50; }
    void SetMaxHealth(int) override {}
    void DamagedListener(int d, Vector3 at, std::string key, ProjectileSettings::GunType kind) override { got.emplace_back(d, at, key, kind); }
    void ResetHealth(int) override {}
    void SetHealth(int) override {}
    Engine::GameObject* MyObject() const override { return gameObject(); }
    DamagedEvent& GetDamagedEvent() override { return damaged; }
    ZeroHealthEvent& GetZeroHealthEvent() override { return zero; }

protected:
    // Listens through the event itself, so an entry proves that the damage went through the event;
    // removing the listeners cuts the recording.
    void Awake() override { damaged.AddListener(this, &RecordingHealth::DamagedListener); }
};

class PlayerControllerTest : public Brannock::Testing::WorldTest {
protected:
    // The global selection points at this member, so changing its type changes the selected
    // character at once.
    CardSetting character;
    Stamina::StaminaManager* stamina = nullptr;
    PlayerController* controller = nullptr;
    PlayerHit* hit = nullptr;
    VeldmarkStudio::Player::Move* move = nullptr;
    Overlay* overlay = nullptr;
    VeldmarkStudio::Brannock::Camera::CameraHit* cameraHit = nullptr;
    Engine::Animator* hitShake = nullptr;
    RecordingHealth* health = nullptr;

    void SetUp() override {
        SelectCharacter(300);
        Engine::GameObject* shake = Make("Camera Hit");
        hitShake = shake->AddComponent<Engine::Animator>(Engine::BuildHitShakeController());
        cameraHit = shake->AddComponent<VeldmarkStudio::Brannock::Camera::CameraHit>();
        cameraHit->animator = hitShake;
        // Nothing here hands the overlay, the camera shake or the stamina manager to the player,
        // so its parts must find them on their own; all three stand before the player is built.
        overlay = Make("Damage Effect")->AddComponent<Overlay>();
        stamina = Make("StaminaManager")->AddComponent<Stamina::StaminaManager>();

        world.BeginConstruction();
        Engine::GameObject* player = Make("Player");
        // Without gravity the player does not fall in a world that has no floor, and the switch
        // test can see DoStart turn gravity on.
        player->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
        player->AddComponent<Engine::Animator>(PlayerAnimatorController());
        hit = player->AddComponent<PlayerHit>();
        move = player->AddComponent<VeldmarkStudio::Player::Move>();
        player->AddComponent<MyThirdPersonCharacter>();
        player->AddComponent<PlayerMoveActor>();
        health = player->AddComponent<RecordingHealth>();
        controller = player->AddComponent<PlayerController>();
        world.EndConstruction();
        Frames(1);
    }
    // The card is a member of the fixture, so the global pointer must be cleared before the
    // fixture goes away.
    void TearDown() override { G::SelectedCharacterCard = nullptr; }

    void SelectCharacter(int type) {
        character.type = static_cast<CardSetting::CardType>(type);
        G::SelectedCharacterCard = &character;
    }
    // Counts over the whole sound log since it was last cleared, so a result is a running total
    // unless the test calls ClearLog first.
    [[nodiscard]] static int Fired(std::string_view name) {
        int n = 0;
        for (const std::string& e : Engine::AudioSystem::Current().FiredEventNames()) n += e == name ? 1 : 0;
        return n;
    }
};

TEST_F(PlayerControllerTest, StaminaOfTwentyFiveOrLessTiresThePlayerAndTwentySixRestsIt) {
    struct Step {
        int stamina;
        bool tired;
        float power;
    };
    // Power is written only when the state changes. The first 26 leaves the starting 5, 25 tires
    // the player and gives 3, 10 changes nothing, and the next 26 is a real recovery and gives 8.
    const Step steps[] = {{26, false, 5.0f}, {25, true, 3.0f}, {10, true, 3.0f}, {26, false, 8.0f}, {25, true, 3.0f}, {100, false, 8.0f}};
    for (const Step& s : steps) {
        stamina->Stamina = s.stamina;
        Frames(1);
        EXPECT_EQ(controller->isTired, s.tired) << s.stamina;
        EXPECT_FLOAT_EQ(move->power, s.power) << s.stamina;
    }
    // The player gets tired at each of the two 25 steps; the 10 in between continues the first
    // spell and must not start a second breath.
    EXPECT_EQ(Fired("SFX_MaleBreathing"), 2);  // once per time the player got tired
}

TEST_F(PlayerControllerTest, TiringShowsTheTintAndTheWarningColourAndRestingTakesThemAway) {
    Engine::GameObject* screen = Make("Tired Screen");
    auto* image = screen->AddComponent<Engine::UI::Image>();
    auto* tint = Make("TiredEffect")->AddComponent<UI::TiredEffect>();
    tint->Screen = image;
    // Hidden at the start, so finding it active later proves that tiring showed it.
    screen->SetActive(false);
    Engine::GameObject* barObject = Make("Stamina Bar");
    barObject->AddComponent<Engine::Bar>();
    auto* bar = barObject->AddComponent<Engine::BarFilledRenderer>();
    stamina->FilledRenderer = bar;

    stamina->Stamina = 20;
    Frames(1);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(bar->barColor(), stamina->LowStaminaColor);
    EXPECT_FLOAT_EQ(Engine::Audio::GetBusVolume("SFX Breathing"), 1.0f);
    Frames(12);  // 0.2 s: the pulse is at its peak
    EXPECT_NEAR(image->color().a, tint->endValue, 0.1f);

    stamina->Stamina = 60;
    // A third of a second gives the tint time to go away before the screen is checked.
    Frames(20);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(bar->barColor(), stamina->StaminaColor);
}

TEST_F(PlayerControllerTest, InitializeRestsThePlayerAndRefillsStamina) {
    stamina->Stamina = 5;
    Frames(1);
    ASSERT_TRUE(controller->isTired);
    // No frame runs after this call, so the checks below see what Initialize does by itself. Power
    // becomes 8, the rested value, and not the starting 5.
    controller->Initialize();
    EXPECT_FALSE(controller->isTired);
    EXPECT_FLOAT_EQ(move->power, 8.0f);
    EXPECT_EQ(stamina->Stamina, 100);
}

TEST_F(PlayerControllerTest, KillsInQuickSuccessionGiveOneLaughAfterTheLast) {
    // Kills come at 0, 0.1 and 0.2 s. There is no laugh at 0.3 s but one at 0.4 s, so the wait
    // lies between 0.1 and 0.2 s and each kill restarts it; a wait counted from the first kill
    // would have ended already.
    for (int i = 0; i < 3; ++i) {
        controller->MonsterDeadEvent.Invoke();
        Frames(6);  // 0.1 s
    }
    EXPECT_EQ(Fired("SFX_MaleLaugh"), 0);
    Frames(6);  // 0.2 s after the third kill
    EXPECT_EQ(Fired("SFX_MaleLaugh"), 1);
    // One more second shows that the earlier kills left no laugh waiting.
    Frames(60);
    EXPECT_EQ(Fired("SFX_MaleLaugh"), 1);
}

TEST_F(PlayerControllerTest, TheLaughFollowsTheGenderAndADeadPlayerIsSilent) {
    // The character changes after the player was built, so the gender must be read at the laugh
    // and not at start-up.
    SelectCharacter(313);  // the woman
    controller->Laugh();
    Frames(20);
    EXPECT_EQ(Fired("SFX_FemaleLaugh"), 1);
    controller->IsAlived = false;
    controller->MonsterDeadEvent.Invoke();
    Frames(20);
    // The one laugh counted is the earlier one; the dead player's kill adds none.
    EXPECT_EQ(Fired("SFX_FemaleLaugh") + Fired("SFX_MaleLaugh"), 1);
}

TEST_F(PlayerControllerTest, AHitShakesTheCameraAndOnlyAMortalPlayerShowsDamageAndCriesOut) {
    struct Case {
        int character;
        bool immortal;
        const char* cry;  // nullptr: none
    };
    // 312 is male between the female 305 and 313, so gender cannot be told by a simple number
    // range. The last case repeats 305 as immortal, to tie the silence to immortality and not to
    // the character.
    const Case cases[] = {{300, false, "MaleHurt"}, {305, false, "FemaleHurt"}, {313, false, "FemaleHurt"},
                          {312, false, "MaleHurt"}, {305, true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        SelectCharacter(c.character);
        hit->IsImmortal = c.immortal;
        // Clears the sounds of the case before, so the counts below belong to this hit alone.
        Engine::AudioSystem::Current().ClearLog();
        // The overlay's count is not reset between cases, so the check uses the difference.
        const int shownBefore = overlay->shown;
        hit->Hit({1.0f, 0.0f, 1.0f});
        // Either direction will do, and the shake is expected for the immortal player too.
        EXPECT_TRUE(hitShake->IsTriggerSet("Vertical") || hitShake->IsTriggerSet("Horizontal"));
        // A trigger stays set until it is used or reset; left over, it would let the next case
        // pass without a new shake.
        hitShake->ResetTrigger("Vertical");
        hitShake->ResetTrigger("Horizontal");
        EXPECT_EQ(overlay->shown - shownBefore, c.immortal ? 0 : 1);
        EXPECT_EQ(Fired("MaleHurt") + Fired("FemaleHurt"), c.cry != nullptr ? 1 : 0);
        if (c.cry != nullptr) {
            EXPECT_EQ(Fired(c.cry), 1);
        }
    }
}

TEST_F(PlayerControllerTest, AnExplosionReachesThePlayersHealthAsAMonsterGunHit) {
    // A place away from the origin shows that the event carries the player's own position and not
    // a default.
    controller->transform()->SetPosition({2.0f, 0.0f, 3.0f});
    // Despite its name, this call damages the player: 7 points arrive at the player's own health,
    // with the key "default" and a monster's gun type.
    controller->DamagedToMonster(7);
    ASSERT_EQ(health->got.size(), 1u);
    EXPECT_EQ(std::get<0>(health->got[0]), 7);
    EXPECT_EQ(std::get<1>(health->got[0]), (Vector3{2.0f, 0.0f, 3.0f}));
    EXPECT_EQ(std::get<2>(health->got[0]), "default");
    EXPECT_EQ(std::get<3>(health->got[0]), ProjectileSettings::GunType::MonsterGun_0);
    EXPECT_EQ(overlay->shown, 1);
    // With its health's listeners gone (a dead player) the feedback still plays.
    health->damaged.RemoveAllListeners();
    // The recording stays at one entry while the overlay goes from 1 to 2, so the feedback does
    // not depend on anyone listening to the health.
    controller->DamagedToMonster(7);
    EXPECT_EQ(health->got.size(), 1u);
    EXPECT_EQ(overlay->shown, 2);
}

TEST_F(PlayerControllerTest, TheControllersOwnHitOnlyLogs) {
    Engine::LogCapture log;
    // The visible feedback belongs to PlayerHit; the controller's Hit leaves the overlay
    // untouched.
    controller->Hit({});
    EXPECT_TRUE(log.Contains("do nothing!!"));
    EXPECT_EQ(overlay->shown, 0);
    EXPECT_EQ(controller->Me(), controller->gameObject());
}

TEST_F(PlayerControllerTest, TheSwitchesFreezeAndFreeThePlayer) {
    controller->Deactive();
    EXPECT_FALSE(controller->Move->enabled());
    EXPECT_FALSE(controller->PlayerMoveActor->enabled());
    EXPECT_FALSE(controller->MyThirdPersonCharacter->enabled());
    controller->Active();
    EXPECT_TRUE(controller->Move->enabled());
    EXPECT_TRUE(controller->PlayerMoveActor->enabled());
    auto* body = controller->GetComponent<Engine::Rigidbody>();
    controller->DoStop();
    EXPECT_EQ(body->constraints(), Engine::RigidbodyConstraints::FreezeAll);
    controller->DoStart();
    // Position is free again, but rotation stays frozen, so collisions cannot tip the body over.
    EXPECT_EQ(body->constraints(), Engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(body->useGravity());
}

TEST(PlayAnimationTest, ReloadSetsTheTriggerOfTheGunTypeAndNothingForOthers) {
    Engine::World world;
    Engine::GameObject* o = world.CreateGameObject("Player");
    auto* animator = o->AddComponent<Engine::Animator>(PlayerAnimatorController());
    auto* play = o->AddComponent<PlayAnimation>();
    const char* triggers[] = {"ReloadPistol", "ReloadShotgun", "ReloadAssaultRifle", "ReloadSniperRifle"};
    // Types 0 to 3 are indices into the trigger list; -1 and 4 lie just outside it and must set
    // nothing.
    for (int type = -1; type <= 4; ++type) {
        // Clears the trigger set by the pass before, which would otherwise still be set and fail
        // the check.
        for (const char* t : triggers) animator->ResetTrigger(t);
        play->SetGunType(type);
        play->Reload();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(animator->IsTriggerSet(triggers[i]), i == type) << type << " " << triggers[i];
    }
    play->Shoot();
    EXPECT_TRUE(animator->IsTriggerSet("Shoot"));
    EXPECT_GE(play->shootLayer, 0);
    EXPECT_GE(play->reloadLayer, 0);
}

TEST(PlayerAimSwaperTest, TheSolversTargetGlidesATenthOfTheGapPerCallOrJumps) {
    Engine::World world;
    Engine::GameObject* o = world.CreateGameObject("Player");
    Engine::Transform* solverTarget = world.CreateGameObject("Aim IK Target")->transform();
    auto* solver = o->AddComponent<Engine::AimIK>();
    // The target is set before the swaper is added, because the swaper takes its own target from
    // the solver.
    solver->SetTarget(solverTarget);
    auto* swaper = o->AddComponent<PlayerAimSwaper>();
    EXPECT_EQ(swaper->mAimSolverTarget.get(), solverTarget);
    Engine::Transform* monster = world.CreateGameObject("AimPivot")->transform();
    monster->SetPosition({10.0f, 0.0f, 0.0f});
    swaper->Aiming(monster);
    // Each call covers a tenth of the remaining gap to x = 10: from 0 to 1, then a tenth of 9 more
    // to 1.9.
    EXPECT_NEAR(solverTarget->position().x, 1.0f, 1e-5f);
    swaper->Aiming(monster);
    EXPECT_NEAR(solverTarget->position().x, 1.9f, 1e-5f);
    // Without the clamp, three times the remaining 8.1 would carry the target past the monster to
    // 26.2.
    swaper->Speed = 3.0f;  // clamped to a full step
    swaper->Aiming(monster);
    EXPECT_NEAR(solverTarget->position().x, 10.0f, 1e-5f);
    // With nothing to aim at, the target stays where it was.
    swaper->Aiming(nullptr);
    EXPECT_NEAR(solverTarget->position().x, 10.0f, 1e-5f);
    Engine::Transform* rest = world.CreateGameObject("Aim Rest")->transform();
    rest->SetPosition({0.0f, 1.5f, 4.0f});
    swaper->ImmediatelyAiming(rest);
    EXPECT_EQ(solverTarget->position(), (Vector3{0.0f, 1.5f, 4.0f}));
}

TEST(CharacterModelTest, ExactlyTheChosenBodyAndItsTwinShow) {
    Engine::World world;
    auto* models = world.CreateGameObject("Model")->AddComponent<CharacterModelController>();
    for (int i = 0; i < 3; ++i) {
        models->Models.emplace_back(world.CreateGameObject("Body"));
        models->Models2.emplace_back(world.CreateGameObject("Second Body"));
    }
    // The two lists are matched by index, so body 2 and its twin show together and the others are
    // hidden.
    models->ChangedCharacter(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(models->Models[static_cast<std::size_t>(i)]->activeSelf(), i == 2);
        EXPECT_EQ(models->Models2[static_cast<std::size_t>(i)]->activeSelf(), i == 2);
    }
    auto* swaper = models->gameObject()->AddComponent<Player::CharacterSwaper>();
    swaper->Model = models;
    // Swap picks index 3, so a fourth pair must exist before it is called.
    models->Models.emplace_back(world.CreateGameObject("Body"));
    models->Models2.emplace_back(world.CreateGameObject("Second Body"));
    swaper->Swap(CardSetting{});  // whatever the card: the fourth body
    EXPECT_EQ(models->Current(), models->Models[3].get());
}

}  // namespace
