/*
 * Follows projectiles from launch to their return to the pool, and the launcher that sends them
 * out. Some tests take a bullet straight from the pool and watch a target's damage event, health
 * and hit counts; others build an armed player and log the frame number of each shot through the
 * launcher's trigger event. Time moves by Step in frames of 0.02 s, so lives and cooldowns are
 * checked as frame counts. Cards in play and the selected cards are shared static state that feeds
 * the damage, so they are set before the shot. Tests that rebuild the player in a loop destroy it
 * and step before the next case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math/mathf.h"
#include "player/handheld_controller.h"
#include "player/weapons/weapon_fixture.h"
#include "support/store_fixture.h"

namespace VeldmarkStudio::Brannock::Testing {
namespace {

class ProjectileTest : public WeaponWorld {
protected:
    // A player bullet handed out at `from`, flying along +z at `speed` units a second.
    ExplodingProjectile* Fire(Engine::Vector3 from, float speed, bool playerShot = true) {
        // One test calls this twice, so asking again for a pool that exists has to work.
        pools->MakePool("Projectile_Bullet", nullptr, 3);
        auto* p = dynamic_cast<ExplodingProjectile*>(pools->Spawn("Projectile_Bullet", from, Engine::Quaternion::identity()));
        // Owner, gun type and velocity are set after the spawn but before the next Step, so the
        // first physics step already sees them.
        p->playerShoted = playerShot;
        p->GunType = ProjectileSettings::GunType::SniperRifle;
        p->thisRigidbody->SetVelocity(Engine::Vector3{0.0f, 0.0f, speed});
        return p;
    }
};

// Stands in for the on-screen damage text and keeps what each call was given, so a test can check
// both the figures and the number of messages.
class FakeMessages final : public IDamageMessage {
public:
    void Show(int damage, bool critical, float endValue) override { shown.push_back({damage, critical, endValue}); }
    struct Entry {
        int damage;
        bool critical;
        float endValue;
    };
    std::vector<Entry> shown;
};

// A copy of one damage event's arguments, kept so that they can be checked after the steps have
// run.
struct Damage {
    int amount;
    Engine::Vector3 at;
    std::string key;
    ProjectileSettings::GunType gun;
};

// A step covers 3 units, the body's surface is 1.6 ahead of the start: the swept ray still finds
// it. The hit is reported once with its key, and the projectile goes back to its pool.
TEST_F(ProjectileTest, AHitIsReportedOnceWithItsKeyAndNeverAgain) {
    struct Case {
        int criticalChance;
        const char* key;
        float endValue;
    };
    // The chances sit at the two ends, so the outcome doesn't hang on a random roll: 100 must be
    // critical and -10 must not. The text's end value follows the same choice.
    const Case cases[] = {{100, "critical", 2.0f}, {-10, "default", 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The list outlives a pass of the loop; without clearing it, the first case's chance would
        // still count in the second.
        G::SelectAbleAllCard.clear();
        InPlay(PT::CriticalChance, c.criticalChance, 1);
        FakeMessages messages;
        WeaponSceneHooks::TextMessages = &messages;
        TargetBody* target = Target(Engine::Vector3{0.0f, 0.0f, 2.0f});
        std::vector<Damage> seen;
        target->GetDamagedEvent().AddListener([&](int d, Engine::Vector3 at, std::string key, ProjectileSettings::GunType g) {
            seen.push_back({d, at, std::move(key), g});
        });
        // Effects of the previous case may still be flying, so only the difference is compared.
        const int effectsBefore = Flying("Impact_Bullet") + Flying("BloodImpact");
        ExplodingProjectile* p = Fire(Engine::Vector3{0.0f, 1.0f, 0.0f}, 150.0f);
        Step(30);

        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].key, c.key);
        EXPECT_EQ(seen[0].gun, ProjectileSettings::GunType::SniperRifle);
        EXPECT_NEAR(seen[0].at.z, 1.6f, 0.01f);
        EXPECT_NEAR(seen[0].at.y, 1.0f, 0.01f);
        const int plain = static_cast<int>(calculator->GetHitDamageFromPlayer(weak));
        // The critical figure is worked out from the uncut hit damage and cut to an int last. If a
        // critical doubled the damage, 7.6 would give 15 this way but 14 when cut first. The
        // std::string makes this a comparison of text, not of pointers.
        EXPECT_EQ(seen[0].amount, c.key == std::string("critical") ? static_cast<int>(calculator->GetCriticalDamage(
                                                                             calculator->GetHitDamageFromPlayer(weak)))
                                                                       : plain);
        EXPECT_EQ(target->Health(), 1000 - seen[0].amount);
        EXPECT_EQ(target->HitCount(), 1);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].damage, seen[0].amount);
        EXPECT_FLOAT_EQ(messages.shown[0].endValue, c.endValue);
        EXPECT_EQ(p->PoolObjectState(), PoolObjectState::Despwaned);
        EXPECT_EQ(Flying("Impact_Bullet") + Flying("BloodImpact") - effectsBefore, 2) << "an impact and blood where it struck";
        // The body must be gone before the next case puts one in the same place, and its listener
        // refers to this pass's seen. The Step lets the destruction take effect.
        Engine::Object::Destroy(target->gameObject());
        Step();
    }
}

TEST_F(ProjectileTest, EachProjectileCountsOnceOnTheSameBody) {
    TargetBody* target = Target(Engine::Vector3{0.0f, 0.0f, 4.0f});
    Fire(Engine::Vector3{-0.1f, 1.0f, 0.0f}, 60.0f);
    // Both bullets fly at the same speed and the same distance from the middle, so they arrive
    // together. Counting a hit once is a rule for each projectile, not for the body, so both must
    // deal damage.
    Fire(Engine::Vector3{0.1f, 1.0f, 0.0f}, 60.0f);
    Step(60);
    EXPECT_EQ(target->DamageCount(), 2);
    EXPECT_EQ(Flying("Projectile_Bullet"), 0);
}

TEST_F(ProjectileTest, AHitBelowOneStillDealsOne) {
    // Only the types are filled in, which keeps the damage tiny. The reference must stay valid
    // through the second emplace_back, since its address is used afterwards.
    CardSetting& gun = cards.emplace_back();
    gun.type = CT::Pistol;
    CardSetting& ammo = cards.emplace_back();
    ammo.type = CT::BulletAmmo;
    G::SelectedWeaponCard = &gun;
    G::SelectedAmmoCard = &ammo;
    InPlay(PT::CriticalChance, -10, 1);
    // Guards the premise: if these cards ever dealt 1 or more, the test would stop here instead of
    // passing without testing the minimum.
    ASSERT_LT(calculator->GetHitDamageFromPlayer(weak), 1.0f);
    TargetBody* target = Target(Engine::Vector3{0.0f, 0.0f, 3.0f});
    Fire(Engine::Vector3{0.0f, 1.0f, 0.0f}, 60.0f);
    Step(20);
    // A figure below 1 cut to an int would be 0 and leave the health at 1000; the minimum of one
    // gives 999.
    EXPECT_EQ(target->Health(), 999);
}

TEST_F(ProjectileTest, AMissIsRecycledAfterItsLife) {
    ExplodingProjectile* p = Fire(Engine::Vector3{0.0f, 1.0f, 0.0f}, 10.0f);
    Step(74);  // 1.48 s
    EXPECT_EQ(p->PoolObjectState(), PoolObjectState::Spwaned);
    // 76 frames make 1.52 s, so the life ends between 1.48 s and here.
    Step(2);
    EXPECT_EQ(p->PoolObjectState(), PoolObjectState::Despwaned);
    // A recycled projectile is parked high above the play area, and being kinematic it neither
    // falls nor drifts from there.
    EXPECT_EQ(p->transform()->position(), (Engine::Vector3{0.0f, 100.0f, 0.0f}));
    EXPECT_TRUE(p->thisRigidbody->isKinematic());
}

TEST_F(ProjectileTest, AMonstersProjectileDoesNoDamageItself) {
    TargetBody* target = Target(Engine::Vector3{0.0f, 0.0f, 3.0f});
    Fire(Engine::Vector3{0.0f, 1.0f, 0.0f}, 60.0f, false);
    // 20 steps at 1.2 units each cover 24 units, far beyond the target at 3, so the zero counts
    // don't come from a shot still on its way.
    Step(20);
    EXPECT_EQ(target->DamageCount(), 0);
    EXPECT_EQ(target->HitCount(), 0);
}

TEST_F(ProjectileTest, PropsStopShotsAndThePlayerDoesNot) {
    Engine::GameObject* me = Make("Me");
    me->SetLayer(Engine::Layers::Player);
    me->transform()->SetPosition(Engine::Vector3{0.0f, 1.0f, 1.0f});
    // The sphere spans z = 0.7 to 1.3 right in the line of fire, ahead of the crate and the
    // target.
    me->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
    Engine::GameObject* crate = Make("Crate");
    crate->SetLayer(Engine::Layers::Props);
    crate->transform()->SetPosition(Engine::Vector3{0.0f, 1.0f, 3.0f});
    crate->AddComponent<Engine::BoxCollider>();
    TargetBody* target = Target(Engine::Vector3{0.0f, 0.0f, 6.0f});
    ExplodingProjectile* p = Fire(Engine::Vector3{0.0f, 1.0f, 0.0f}, 60.0f);
    Step(20);
    EXPECT_EQ(target->DamageCount(), 0);
    EXPECT_EQ(p->PoolObjectState(), PoolObjectState::Despwaned);
    // Exactly one impact, the crate's, also shows that passing the player left none.
    EXPECT_EQ(Flying("Impact_Bullet"), 1);
    EXPECT_EQ(Flying("BloodImpact"), 0) << "no blood on a crate";
}

// While firing steadily the gap is the smallest number of frames whose summed time exceeds the
// cooldown; a stop resets the timer, so the next first shot waits a full cooldown again.
TEST_F(ProjectileTest, TheLauncherFiresAtTheGunsRate) {
    BuildPlayer(2, 0);
    GunSettings* working = CurrentGun()->GetWeaponStat();
    working->rapidFireCooldown = 0.05f;  // at 0.02 s a frame: 3 frames
    // The magazine is raised and then filled by Initialize, so it can't run dry during the test; a
    // reload would stop the launcher and break the even gaps.
    working->SetMaxAmmo(1000);
    CurrentGun()->Initialize();
    std::vector<std::int64_t> shots;
    Launcher()->TriggerEvent().AddListener([&] { shots.push_back(Engine::Time::frameCount()); });

    Launcher()->StartFiring();
    const std::int64_t start = Engine::Time::frameCount();
    Step(20);
    ASSERT_GE(shots.size(), 5u);
    // Two frames give 0.04 s and three give 0.06 s, so the first shot is at least three frames
    // away. The 1e-6 absorbs rounding.
    EXPECT_GE(static_cast<double>(shots[0] - start) * kStep, 0.05 - 1e-6) << "the first shot waits a cooldown";
    for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], 3) << i;

    Launcher()->StopFiring();
    const std::size_t before = shots.size();
    Step(10);
    EXPECT_EQ(shots.size(), before);
    Launcher()->StartFiring();
    const std::int64_t restart = Engine::Time::frameCount();
    Step(6);
    ASSERT_GT(shots.size(), before);
    // before was the count at the stop, so it is now the index of the first shot after the
    // restart.
    EXPECT_GE(static_cast<double>(shots[before] - restart) * kStep, 0.05 - 1e-6);
}

// Firing can start between frames, in a frame's updates (the aim decision) or at a frame's end
// (the sight check): wherever it lands, that frame's time is no part of the first cooldown, so the
// first shot comes one frame after the steady gap, and each frame counts once.
TEST_F(ProjectileTest, TheFirstShotComesOneFrameAfterTheSteadyGap) {
    enum class StartIn { BetweenFrames, Update, EndOfFrame };
    struct Case {
        float cooldown;
        int gap;  // frames of 0.02 s whose sum first exceeds the cooldown
    };
    // Five frames make 0.10 s and six make 0.12 s, hence 6 for a cooldown of 0.11; a single frame
    // already exceeds 0.01.
    const Case cases[] = {{0.05f, 3}, {0.01f, 1}, {0.11f, 6}};
    for (const StartIn where : {StartIn::BetweenFrames, StartIn::Update, StartIn::EndOfFrame}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "start " << static_cast<int>(where) << ", cooldown " << c.cooldown);
            BuildPlayer(2, 0);
            GunSettings* working = CurrentGun()->GetWeaponStat();
            working->rapidFireCooldown = c.cooldown;
            working->SetMaxAmmo(1000);
            CurrentGun()->Initialize();
            std::vector<std::int64_t> shots;
            Launcher()->TriggerEvent().AddListener([&] { shots.push_back(Engine::Time::frameCount()); });
            std::int64_t startedIn = -1;
            // The start may happen inside a later Step, so its frame is taken from the event
            // itself. The initial -1 shows when it never came.
            parts.autoFire->StartEvent().AddListener([&] { startedIn = Engine::Time::frameCount(); });
            Step(2);

            switch (where) {
                case StartIn::BetweenFrames: parts.autoFire->StartEvent().Invoke(); break;
                case StartIn::Update:
                    Make("Caller")->AddComponent<CallInUpdate>()->call = [this] { parts.autoFire->StartEvent().Invoke(); };
                    break;
                case StartIn::EndOfFrame:
                    // Aiming without the sight has to wait, which the two steps confirm; only then
                    // is the condition met, so the start falls at a frame's end.
                    parts.autoFire->IsSightAlimentComplete = false;
                    parts.autoFire->aimEvent.Invoke();
                    Step(2);
                    ASSERT_FALSE(Launcher()->firing) << "no sight, no fire";
                    parts.autoFire->IsSightAlimentComplete = true;  // met at the next frame's end
                    break;
            }
            // Three shots need gap + 1 + 2 * gap frames from the start, that is 3 * gap + 1; the
            // rest is room for a start that comes a little later.
            Step(3 * c.gap + 8);
            ASSERT_GE(startedIn, 0);
            ASSERT_GE(shots.size(), 3u);
            EXPECT_EQ(shots[0] - startedIn, c.gap + 1);
            for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], c.gap) << "shot " << i;
            Engine::Object::Destroy(player);
            Step();
        }
    }
}

// A thrower's launcher lets its first shot go the moment it starts, and that shot's frame counts
// towards the next one like any other shot's.
TEST_F(ProjectileTest, AThrowersFirstShotLeavesAtOnce) {
    struct Case {
        float cooldown;
        int gap;
    };
    for (const Case& c : {Case{0.05f, 3}, Case{0.11f, 6}}) {
        SCOPED_TRACE(c.cooldown);
        BuildPlayer(2, 0);
        // This flag is what makes the launcher let its first shot go without waiting for a
        // cooldown.
        Launcher()->isMonsterWeapon = true;
        GunSettings* working = CurrentGun()->GetWeaponStat();
        working->rapidFireCooldown = c.cooldown;
        working->SetMaxAmmo(1000);
        CurrentGun()->Initialize();
        std::vector<std::int64_t> shots;
        Launcher()->TriggerEvent().AddListener([&] { shots.push_back(Engine::Time::frameCount()); });
        Step(2);
        const std::int64_t start = Engine::Time::frameCount();
        Launcher()->Fire();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0], start);
        // Room for exactly two more shots: with a gap of 3, the 7 frames hold those at 3 and 6 but
        // not the one at 9.
        Step(2 * c.gap + 1);
        ASSERT_EQ(shots.size(), 3u);
        EXPECT_EQ(shots[1] - shots[0], c.gap);
        EXPECT_EQ(shots[2] - shots[1], c.gap);
        Engine::Object::Destroy(player);
        Step();
    }
}

// Records each buzz in place of a real vibrator. Calls without a single duration are logged as 0,
// so using the wrong overload shows up as a wrong time.
class RecordingVibrate final : public Common::HandheldController::IVibrate {
public:
    void Create() override {}
    void DoVibrate() override { Buzz(0); }
    void DoVibrate(std::int64_t milliseconds) override { Buzz(milliseconds); }
    void DoVibrate(std::span<const std::int64_t>, int) override { Buzz(0); }
    // In the failing case this answers false, yet a buzz is still expected, so a launcher that
    // asked first and held back would not pass.
    [[nodiscard]] bool HasVibrator() override { return !failing; }
    void Cancel() override {}
    std::vector<std::int64_t> buzzes;
    bool failing = false;

private:
    void Buzz(std::int64_t milliseconds) {
        // Recorded before the throw, so a failed attempt still counts as one; that is why the
        // failing case expects {40}.
        buzzes.push_back(milliseconds);
        if (failing) throw std::runtime_error("no vibrator");
    }
};

// Each shot buzzes the phone for its gun's time while vibration is on; a failing vibrator costs
// nothing: the shot still leaves with its sound.
TEST_F(ProjectileTest, EachShotVibratesForItsGun) {
    ::Brannock::Testing::StoreAndClock env;
    auto* global = Make("Global")->AddComponent<GlobalDataController>();
    auto* handheld = Make("Handheld")->AddComponent<Common::HandheldController>();
    RecordingVibrate vibrate;
    handheld->MyVibrate = &vibrate;
    struct Case {
        int gun;
        bool vibration;
        bool failing;
        std::vector<std::int64_t> buzzes;
    };
    // The first number is the gun type: pistol and assault rifle buzz for 20 ms, the shotgun for
    // 40 and the sniper rifle for 50.
    const Case cases[] = {
        {0, true, false, {20}}, {1, true, false, {40}}, {2, true, false, {20}}, {3, true, false, {50}},
        {3, false, false, {}},  {1, true, true, {40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gun " << c.gun << (c.vibration ? " on" : " off") << (c.failing ? " failing" : ""));
        global->SetVibrationValue(c.vibration);
        vibrate.buzzes.clear();
        vibrate.failing = c.failing;
        BuildPlayer(c.gun, 0);
        Engine::AudioSystem::Current().ClearLog();
        const int flyingBefore = Flying("Projectile_Bullet");
        Launcher()->Shoot();
        EXPECT_EQ(vibrate.buzzes, c.buzzes);
        // Only a rise is asked for, because a shotgun sends out six projectiles at once and the
        // other guns one.
        EXPECT_GT(Flying("Projectile_Bullet"), flyingBefore) << "the shot left";
        EXPECT_EQ(Sounds(std::string("CustomEvent_Fire") + ProjectileSettings::GunTypeName(static_cast<ProjectileSettings::GunType>(c.gun)) +
                         "WithBullet"),
                  1);
        Engine::Object::Destroy(player);
        // 2 s is longer than a projectile's life, so this case's bullets are back in the pool
        // before the next shot is counted.
        Step(100);
    }
    // vibrate is a local and goes at the end of the test, while the controller lives on in the
    // world, so it must let go of the pointer first.
    handheld->MyVibrate = nullptr;
}

TEST_F(ProjectileTest, AShotgunBlastIsSixSpreadPellets) {
    BuildPlayer(1, 0);
    Launcher()->Shoot();
    EXPECT_EQ(Flying("Projectile_Bullet"), 6);
    PoolController* pool = pools->FindPool("Projectile_Bullet");
    const Engine::Vector3 aim = hand->transform()->forward();
    std::vector<Engine::Vector3> directions;
    for (int i = 0; i < pool->Count(); ++i) {
        auto* p = dynamic_cast<ExplodingProjectile*>(pool->PoolObjectAt(i));
        // The pool also holds idle projectiles, whose directions say nothing about this blast.
        if (p->PoolObjectState() == PoolObjectState::Spwaned) directions.push_back(p->transform()->forward());
    }
    ASSERT_EQ(directions.size(), 6u);
    float widest = 0.0f;
    for (std::size_t i = 0; i < directions.size(); ++i) {
        EXPECT_LE(Engine::Vector3::Angle(directions[i], aim), 10.0f);
        for (std::size_t j = i + 1; j < directions.size(); ++j) {
            const float apart = Engine::Vector3::Angle(directions[i], directions[j]);
            EXPECT_GT(apart, 1.0f) << "pellets " << i << " and " << j << " fly together";
            widest = std::max(widest, apart);
        }
    }
    // Each pellet lies within 10 degrees of the aim, so two of them are more than 10 apart only if
    // they leave on different sides of it: the blast fans out around the aim instead of bunching
    // to one side.
    EXPECT_GT(widest, 10.0f);
    Step();  // one physics step: the pellets move along their own barrels
    for (int i = 0; i < pool->Count(); ++i) {
        auto* p = dynamic_cast<ExplodingProjectile*>(pool->PoolObjectAt(i));
        if (p->PoolObjectState() != PoolObjectState::Spwaned) continue;
        const Engine::Vector3 v = p->thisRigidbody->velocity();
        EXPECT_LE(Engine::Vector3::Angle(v, p->transform()->forward()), 0.5f);
        EXPECT_GT(v.magnitude(), 10.0f);
    }

    parts.requester->Remove();
    parts.requester->Anchor(0, 0);
    // The 2 s outlast the pellets' life, so the single projectile counted next can only be the
    // pistol's.
    Step(100);
    Launcher()->Shoot();
    EXPECT_EQ(Flying("Projectile_Bullet"), 1) << "a pistol fires one projectile";
}

TEST_F(ProjectileTest, ShotSoundNames) {
    BuildPlayer(0, 0);
    using AT = ProjectileSettings::AmmoType;
    struct Case {
        int gun;
        AT ammo;
        const char* name;
    };
    const Case cases[] = {
        {3, AT::Plasma, "CustomEvent_FireSniperRifleWithPlasma"},
        {1, AT::Laser, "CustomEvent_FireShotgunWithLaser"},
        {0, AT::Bullet, "CustomEvent_FirePistolWithBullet"},
        {2, AT::Laser, "CustomEvent_FireAssaultRifleWithLaser"},
    };
    for (const Case& c : cases) {
        Engine::AudioSystem::Current().ClearLog();
        Launcher()->MakeSound(c.gun, c.ammo);
        EXPECT_EQ(Sounds(c.name), 1) << c.name;
        // The name is put together in a shared builder; if it weren't emptied after each sound,
        // the next name would begin with the last one.
        EXPECT_TRUE(Launcher()->stringBuilder.empty());
    }
    Engine::AudioSystem::Current().ClearLog();
    // 200 lies outside the four player gun types, and together with monster ammo it must add
    // nothing to the log that was just cleared.
    Launcher()->MakeSound(200, AT::MonsterAmmo_0);
    EXPECT_TRUE(Engine::AudioSystem::Current().log().empty()) << "monster sources are silent";
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Testing
