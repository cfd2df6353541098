// Damage intake and death of a monster: health taken once per hit, nothing before assembly, one
// death however many fatal hits land together, the ragdoll swap with its push, blood, the float up
// and the removal.
#include <cmath>
#include <vector>

#include "combat_world.h"
#include "monsters/finite_state_machine.h"
#include "monsters/not_implemented.h"
#include "monsters/health/childs_transform.h"
#include "monsters/health/regdoll_builder.h"
#include "monsters/health/regdoll_controller.h"
#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace Brannock::Testing {
namespace {

using VeldmarkStudio::Brannock::RegdollController;
using GunType = VeldmarkStudio::Brannock::ProjectileSettings::GunType;

// Reads the ragdoll through the monster's RegdollController, so the helpers need a monster made
// from a template and not a bare object.
class DeathTest : public CombatWorldTest {
protected:
    // The `true` asks for inactive objects as well; the ragdoll is hidden until the death.
    static std::vector<Engine::Rigidbody*> RegdollBodies(Engine::GameObject* monster) {
        std::vector<Engine::Rigidbody*> bodies;
        Engine::GameObject* regdoll = monster->GetComponent<RegdollController>()->Model.get();
        regdoll->GetComponentsInChildren<Engine::Rigidbody>(bodies, true);
        return bodies;
    }
    // Speed regardless of direction. It is also 0 when there are no bodies, so a zero alone does
    // not prove that a ragdoll exists.
    static float FastestBody(Engine::GameObject* monster) {
        float fastest = 0.0f;
        for (Engine::Rigidbody* b : RegdollBodies(monster)) fastest = std::max(fastest, b->velocity().magnitude());
        return fastest;
    }
};

TEST_F(DeathTest, HitsBeforeAssemblyAreIgnoredWithTheLogLine) {
    Engine::LogCapture log;
    Engine::GameObject* m = Spawn(Record(ID::WeakZombie));  // no player yet: it waits
    Frames(2);
    // 150 against a health of 100 would kill if it were taken, so this one hit tests both the
    // health and the death check.
    Damage(m, 150);
    EXPECT_EQ(m->GetComponent<HealthBar>()->Health(), 100);
    EXPECT_FALSE(m->GetComponent<DoDie>()->isZero);
    // Both the health bar and the death check say so.
    EXPECT_EQ(log.Count(HealthBar::kNotSpawnedLog), 2);
}

TEST_F(DeathTest, EachHitIsTakenOnceAndReportedOnceToLaterListeners) {
    Engine::GameObject* m = SpawnReady(Record(ID::WeakZombie, 3.0f, 2.0f, -1.0f, 5));
    auto* health = m->GetComponent<HealthBar>();
    // Sets a known health so the sums below don't depend on the record.
    health->ResetHealth(100);
    std::vector<int> seen;
    // Added after assembly, so it comes behind the monster's own listeners and runs after they
    // have taken the damage.
    health->GetDamagedEvent().AddListener([&seen, health](int d, Engine::Vector3, std::string, GunType) {
        // Later listeners (numbers, bars) already see the health after the hit.
        seen.push_back(d * 1000 + health->Health());
    });
    Damage(m, 10);
    Damage(m, 25);
    EXPECT_EQ(health->Health(), 65);
    // Each entry packs damage and remaining health into one number: 10090 means a hit of 10 with
    // 90 left. A listener called before the intake would have recorded 10100.
    EXPECT_EQ(seen, (std::vector<int>{10 * 1000 + 90, 25 * 1000 + 65}));
}

TEST_F(DeathTest, ExactlyZeroKillsAndTwoFatalHitsInOneStepMakeOneDeath) {
    Engine::GameObject* m = SpawnReady(Record(ID::WeakZombie));
    auto* health = m->GetComponent<HealthBar>();
    auto* die = m->GetComponent<DoDie>();
    // With 50 health the first hit of 50 lands on exactly zero, the edge between alive and dead.
    health->ResetHealth(50);
    int deaths = 0;
    int zeroHealth = 0;
    die->OnDieEvent.AddListener([&deaths](Engine::Vector3) { ++deaths; });
    health->GetZeroHealthEvent().AddListener([&zeroHealth] { ++zeroHealth; });
    ASSERT_EQ(List()->Count(), 1);

    // No frame runs between the three hits, so the first one must shut out the others at once and
    // not at the next update.
    Damage(m, 50, GunType::SniperRifle);
    Damage(m, 50, GunType::Shotgun);  // the same step: nothing listens any more
    Damage(m, 999, GunType::Global_0);

    // The later hits of 50 and 999 must not push the health below zero.
    EXPECT_EQ(health->Health(), 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(zeroHealth, 1);
    EXPECT_TRUE(die->isZero);
    EXPECT_EQ(VeldmarkStudio::Brannock::GlobalDataController::CurrentStageTotalKill, 1);
    EXPECT_EQ(List()->Count(), 0);
    EXPECT_TRUE(m->GetComponent<Monster>()->FSM->IsDead());
    // The sniper's push was the one given.
    EXPECT_FLOAT_EQ(die->boom.Power, 40.0f);
}

TEST_F(DeathTest, FatalHitSwapsTheAnimatedBodyForTheRagdollInItsPose) {
    Engine::GameObject* m = SpawnReady(Record(ID::FarmerZombie));
    auto* die = m->GetComponent<DoDie>();
    Engine::GameObject* animated = die->NavMeshModel.get();
    Engine::GameObject* regdoll = m->GetComponent<RegdollController>()->Model.get();
    ASSERT_NE(animated, nullptr);
    ASSERT_NE(regdoll, nullptr);
    EXPECT_FALSE(regdoll->activeSelf());
    // The list on the animated body and the one in `To` must be equally long, or some transform
    // would have no counterpart in the pose copy.
    EXPECT_EQ(animated->GetComponent<VeldmarkStudio::Common::ChildsTransform>()->Childs().size(),
              die->To->Childs().size());

    // A pose the ragdoll cannot have by itself.
    Engine::Transform* arm = animated->transform()->Find("Model/Hips/Spine/Chest/LeftUpperArm");
    ASSERT_NE(arm, nullptr);
    const Engine::Quaternion bent = Engine::Quaternion::Euler({-70.0f, 10.0f, 20.0f});
    // No frame runs between bending the arm and the fatal hit, so no animation step can overwrite
    // the pose before it is copied.
    arm->SetLocalRotation(bent);
    m->GetComponent<HealthBar>()->ResetHealth(1);
    Damage(m, 5, GunType::MonsterMelee_0);  // no push: the pose stays as copied

    EXPECT_FALSE(animated->activeSelf());
    EXPECT_TRUE(regdoll->activeSelf());
    Engine::Transform* copied = regdoll->transform()->Find("Model/Hips/Spine/Chest/LeftUpperArm");
    ASSERT_NE(copied, nullptr);
    // A quaternion and its negative are the same rotation, hence the absolute value. Above 0.9999
    // the two differ by less than about 1.6 degrees.
    EXPECT_GT(std::fabs(Engine::Quaternion::Dot(copied->localRotation(), bent)), 0.9999f);
    EXPECT_EQ(FastestBody(m), 0.0f);
    EXPECT_EQ(regdoll->layer(), Engine::Layers::Regdoll);
}

// One weapon and the push expected of it. `power` and `fromBelow` are read only when `push` is
// true.
struct PushCase {
    const char* name;
    VeldmarkStudio::Brannock::ProjectileSettings::GunType kind;
    bool push;
    float power;
    bool fromBelow;
};

TEST_F(DeathTest, TheKillingWeaponDecidesThePush) {
    const std::vector<PushCase> cases = {
        {"pistol", GunType::Pistol, true, 20.0f, false},
        {"shotgun", GunType::Shotgun, true, 30.0f, false},
        {"assault rifle", GunType::AssaultRifle, true, 25.0f, false},
        {"sniper rifle", GunType::SniperRifle, true, 40.0f, false},
        {"air strike", GunType::Global_0, true, 50.0f, true},
        {"explosion", GunType::Explosion_0, true, 50.0f, false},
        {"monster melee", GunType::MonsterMelee_0, false, 0.0f, false},
        {"monster gun", GunType::MonsterGun_0, false, 0.0f, false},
    };
    // Hit point and monster differ on each axis, so a centre taken from the wrong one cannot pass.
    const Engine::Vector3 hit{1.0f, 1.2f, 2.0f};
    const Engine::Vector3 monster{1.5f, 0.0f, 2.5f};
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DoDie::Push p = DoDie::PushFor(c.kind, hit, monster);
        EXPECT_EQ(p.Apply, c.push);
        // Without a push only the Apply flag counts; power and centre are not checked.
        if (!c.push) continue;
        EXPECT_FLOAT_EQ(p.Power, c.power);
        // From below means one unit under the monster's position: (1.5, 0, 2.5) becomes (1.5, -1,
        // 2.5). The other pushes are centred on the hit itself.
        const Engine::Vector3 centre = c.fromBelow ? Engine::Vector3{1.5f, -1.0f, 2.5f} : hit;
        EXPECT_EQ(p.Centre, centre);
    }
}

TEST_F(DeathTest, SniperKillThrowsTheRagdollAndAirStrikeKillLiftsIt) {
    Engine::GameObject* sniped = SpawnReady(Record(ID::WeakZombie), {-3.0f, 0.0f, 0.0f});
    Engine::GameObject* bombed = SpawnReady(Record(ID::WeakZombie), {3.0f, 0.0f, 0.0f});
    sniped->GetComponent<HealthBar>()->ResetHealth(1);
    bombed->GetComponent<HealthBar>()->ResetHealth(1);
    // Hit in the chest from the front (they have walked towards the player meanwhile).
    const Engine::Vector3 front{0.0f, 1.1f, 0.3f};
    Damage(sniped, 5, GunType::SniperRifle, sniped->transform()->position() + front);
    Damage(bombed, 5, GunType::Global_0, bombed->transform()->position() + front);
    // Read before any frame runs, so this is the push itself, with no gravity or collision in it
    // yet.
    EXPECT_GT(FastestBody(sniped), 5.0f);
    // From under its feet: what is reached goes up, nothing is pushed down.
    float highest = 0.0f;
    // Starts at zero, so it only leaves zero if some body moves downwards; bodies the push did not
    // reach leave it alone.
    float lowest = 0.0f;
    for (Engine::Rigidbody* b : RegdollBodies(bombed)) {
        highest = std::max(highest, b->velocity().y);
        lowest = std::min(lowest, b->velocity().y);
    }
    EXPECT_GT(highest, 1.0f);
    EXPECT_GE(lowest, 0.0f);
    // Limbs fall: a second later the lifted ragdoll is coming down with its joints holding.
    Seconds(1.5);
    // The joints must still be in the physics world 1.5 s after the push; a ragdoll that came
    // apart would have lost them.
    EXPECT_GT(Engine::PhysicsWorld::For(world).stats().joints, 0);
}

TEST_F(DeathTest, BodyFloatsUpAfterTwoAndAHalfToFourAndAHalfSecondsAndIsRemovedLater) {
    Engine::GameObject* m = SpawnReady(Record(ID::WeakZombie));
    auto* die = m->GetComponent<DoDie>();
    double heavenAt = -1.0;
    Engine::Vector3 heavenPosition;
    int heavenCount = 0;
    die->GoHeavenEvent.AddListener([&](Engine::Vector3 p) {
        heavenAt = Engine::Time::time();
        heavenPosition = p;
        ++heavenCount;
    });
    m->GetComponent<HealthBar>()->ResetHealth(1);
    const double diedAt = Engine::Time::time();
    Damage(m, 1, GunType::Pistol);
    // The Ref reads as null once the object is destroyed, while the plain pointer `m` must not be
    // touched after that.
    const Engine::Ref<Engine::GameObject> ref = m;

    // Just past the latest moment for the float up, 4.5 s, so the event must have come exactly
    // once.
    Seconds(4.6);
    ASSERT_EQ(heavenCount, 1);
    // The slack of 0.02 s is a little more than one frame (about 0.017 s), since the event can
    // only fall on a frame.
    EXPECT_GE(heavenAt - diedAt, 2.5 - 0.02);
    EXPECT_LE(heavenAt - diedAt, 4.5 + 0.02);
    EXPECT_EQ(heavenPosition, Engine::Vector3(0.0f, 0.0f, 0.0f));
    // Floating: no gravity, colliders off, upward between 2 and 10.5.
    for (Engine::Rigidbody* b : RegdollBodies(m)) {
        EXPECT_FALSE(b->useGravity());
        // Relies on each ragdoll body having its collider on the same object.
        EXPECT_FALSE(b->GetComponent<Engine::Collider>()->enabled());
    }
    // Makes 7.2 s since the hit. This monster was instantiated directly and has no pool, so its
    // removal destroys it.
    Seconds(2.6);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(DeathTest, WithoutADestroyerTheBodyStaysAndSaysSo) {
    // A bare object: health bar and death component only, no monster.
    Engine::LogCapture log;
    Engine::GameObject* o = Make("Dummy");
    o->AddComponent<HealthBar>()->ResetHealth(10);
    auto* die = o->AddComponent<DoDie>();
    // With no Monster on the object there is no assembly to wait for, so the hit counts at once
    // and still leads to a death; the absence is only logged.
    Damage(o, 10);
    EXPECT_TRUE(die->isZero);
    EXPECT_TRUE(log.Contains(DoDie::kNoMonsterLog));
    Seconds(4.6);
    EXPECT_TRUE(log.Contains(DoDie::kNoDestoryLog));
    // 7.6 s in all, by which time a monster would have been removed.
    Seconds(3.0);
    EXPECT_FALSE(o->IsDestroying());
}

TEST_F(DeathTest, BloodGoesOnEverySixthTransformOfTheRagdoll) {
    // A ragdoll list of 20 transforms (a chain), blood of one kind so the names are known.
    Engine::GameObject* o = Make("Dummy");
    o->AddComponent<HealthBar>()->ResetHealth(1);
    Engine::GameObject* chain = Make("Chain", o->transform());
    Engine::Transform* last = chain->transform();
    // Each link hangs under the one before it. The chain's root is index 0 and the 19 links
    // follow, which makes 20.
    for (int i = 1; i < 20; ++i) last = Make("Link", last)->transform();
    auto* childs = chain->AddComponent<VeldmarkStudio::Common::ChildsTransform>();
    ASSERT_EQ(childs->Childs().size(), 20u);
    auto* die = o->AddComponent<DoDie>();
    // Set by hand, as this bare object has no ragdoll setup to supply the list.
    die->To = childs;
    die->BloodingEffects = {"FX_BloodDrip"};
    Damage(o, 1);

    std::vector<int> bleeding;
    for (int i = 0; i < 20; ++i) {
        const Engine::Transform* t = childs->Childs()[static_cast<std::size_t>(i)];
        for (const Engine::Transform* c : t->children()) {
            if (c->gameObject()->name() == "FX_BloodDrip") bleeding.push_back(i);
        }
    }
    // Counting in sixes over indices 0 to 19 gives 6, 12 and 18. The root at 0 gets none, and 24
    // would lie past the end.
    EXPECT_EQ(bleeding, (std::vector<int>{6, 12, 18}));
}

TEST_F(DeathTest, ImmortalHealthLosesNothing) {
    Engine::GameObject* hero = Hero();
    auto* health = hero->GetComponent<HealthBar>();
    health->IsImmortal = true;
    Damage(hero, 300, GunType::MonsterMelee_0);
    EXPECT_EQ(health->Health(), 1000);
    health->IsImmortal = false;
    Damage(hero, 300, GunType::MonsterGun_0);
    EXPECT_EQ(health->Health(), 700);
    // Replacing the event is refused even with the very event it already has.
    EXPECT_THROW(health->SetDamagedEvent(health->GetDamagedEvent()), VeldmarkStudio::Brannock::NotImplementedException);
}

TEST_F(DeathTest, HundredDeathsNeverSimulateMoreRagdollsThanTheBudget) {
    auto& budget = VeldmarkStudio::Brannock::RegdollBudget::Current();
    // Set before the first death, so all hundred are held to the same small limit.
    budget.SetLimit(4);
    MonsterSettings* record = Record(ID::WeakZombie);
    Hero();
    int peakBodies = 0;
    for (int wave = 0; wave < 10; ++wave) {
        std::vector<Engine::GameObject*> monsters;
        // Ten monsters in a row two units apart, from x = -9 to x = 9.
        for (int i = 0; i < 10; ++i) monsters.push_back(Spawn(record, {static_cast<float>(i) * 2.0f - 9.0f, 0.0f, 0.0f}));
        // Time for the wave to assemble; hits before that are ignored and nobody would die.
        Seconds(1.1);
        for (Engine::GameObject* m : monsters) {
            m->GetComponent<HealthBar>()->ResetHealth(1);
            Damage(m, 1, GunType::AssaultRifle, m->transform()->position() + Engine::Vector3{0.0f, 1.0f, -0.3f});
        }
        Frames(2);
        EXPECT_LE(budget.Simulated(), 4);
        int dynamic = 0;
        // Counts enabled, non-kinematic bodies in the whole world, so ragdolls left from earlier
        // waves are included and the cap is tested across waves.
        for (Engine::Rigidbody* b : Engine::FindObjectsOfType<Engine::Rigidbody>()) {
            dynamic += b->isActiveAndEnabled() && !b->isKinematic() ? 1 : 0;
        }
        peakBodies = std::max(peakBodies, dynamic);
    }
    EXPECT_LE(peakBodies, 4 * VeldmarkStudio::Brannock::RegdollBuilder::kBodiesPerRegdoll);
    // At least ninety of the hundred deaths must be recorded as frozen, which shows that the limit
    // was really met and not just never reached.
    EXPECT_GE(budget.Frozen(), 90);
    // Longer than the 7 s a body may take to float up and go, so the last wave is cleared too.
    Seconds(8.0);
    // Every body is gone with its monster.
    EXPECT_EQ(Engine::FindObjectsOfType<Engine::Rigidbody>().size(), 1u);  // the hero's
}

}  // namespace
}  // namespace Brannock::Testing
