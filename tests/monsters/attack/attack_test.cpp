// Attack modules: the timing of strikes, the melee blow at the hit frame, throws and their
// grenades, and no attack at all from a dead monster.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "monsters/attack/melee_attack_module.h"
#include "monsters/attack/monster_exploding_projectile.h"
#include "monsters/attack/monster_grenade.h"
#include "monsters/attack/monster_projectile_launcher.h"
#include "monsters/attack/monster_projectile_templates.h"
#include "monsters/attack/throw_attack_module.h"
#include "monsters/character_animator_module.h"
#include "monsters/health/childs_transform.h"
#include "monsters/health/combat_world.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "player/projectile_settings.h"
#include "pooling/pooled_effect.h"

namespace Brannock::Testing {
namespace {

using VeldmarkStudio::Brannock::AnimatorState;
using VeldmarkStudio::Brannock::ICharacterAnimatorModule;
using VeldmarkStudio::Brannock::MeleeAttackModule;
using VeldmarkStudio::Brannock::MeleeAttackParts;
using VeldmarkStudio::Brannock::MonsterGrenade;
using VeldmarkStudio::Brannock::ProjectileSettings;
using VeldmarkStudio::Brannock::ThrowAttackModule;
using VeldmarkStudio::Brannock::ThrowAttackParts;

// Stands in for the monster's animator and notes when each strike is asked for instead of playing
// it. The attack modules under test get no animation from it, so a blow has to come from the
// attack-end event and not from this class.
class CountingAnimator final : public ICharacterAnimatorModule {
public:
    // The state stays Idle even straight after Attack, so the spacing measured in the timing test
    // comes from the module's own delay and not from an animation seen running.
    [[nodiscard]] AnimatorState State() const override { return AnimatorState::Idle; }
    void Idle() override {}
    void Move(float) override {}
    void Attack() override { attacks.push_back(Engine::Time::time()); }
    void Attack2X() override { doubles.push_back(Engine::Time::time()); }
    void Jump() override {}
    // Game times in seconds, in call order, so that neighbouring entries can be subtracted to get
    // the delay between strikes.
    std::vector<float> attacks;
    std::vector<float> doubles;
};

// The player's hit reaction, counted.
class HitReaction final : public Engine::Component, public VeldmarkStudio::Brannock::IHaveHit {
public:
    [[nodiscard]] Engine::GameObject* Me() const override { return gameObject(); }
    void Hit(Engine::Vector3) override { ++hits; }
    void HitByGlobalDamage() override {}
    int hits = 0;
};

// Puts one player in the combat world and records what reaches it: health, hit reactions and the
// kind of each blow. Tests either fire a module's attack-end event by hand, which stands for the
// hit frame, or spawn a whole monster. Their expected values are written as 1000 minus the damage,
// so they rely on the hero starting with 1000 health.
class AttackTest : public CombatWorldTest {
protected:
    Engine::GameObject* hero = nullptr;
    HealthBar* heroHealth = nullptr;
    HitReaction* heroHit = nullptr;
    // One entry per damage event on the hero, in order. Tests compare the whole list, so a second,
    // unexpected blow fails them as surely as a wrong kind does.
    std::vector<GunType> kinds;

    void SetUp() override {
        CombatWorldTest::SetUp();
        hero = Hero({0.0f, 0.0f, 3.0f});
        heroHealth = hero->GetComponent<HealthBar>();
        heroHit = hero->AddComponent<HitReaction>();
        heroHealth->GetDamagedEvent().AddListener(
            [this](int, Engine::Vector3, std::string, GunType kind) { kinds.push_back(kind); });
    }

    // Builds a fresh "Self" attacker on each call, aimed at the hero. The attack-end event may be
    // null when only the timing is tested. Where there is one, declare it before the module:
    // locals are destroyed in reverse order, so the module then goes while its event still exists.
    MeleeAttackParts Parts(MonsterSettings* record, Engine::Event<>* attackEnd, bool named = false) {
        Engine::GameObject* self = Make("Self");
        return MeleeAttackParts{record, heroHit, heroHealth, attackEnd, self->transform(), hero->transform(), named};
    }
};

// Calls the module once a frame, as a monster in reach would, and lets it decide which of those
// calls become strikes. No event is passed, because only the requests to the animator matter here.
TEST_F(AttackTest, StrikesAtOnceOnReachingThePlayerThenEveryDelayWhileArmed) {
    MonsterSettings* record = Record(ID::WeakZombie);
    record->_attackDelay = 2.0f;
    MeleeAttackModule melee(Parts(record, nullptr));
    CountingAnimator animator;

    // Not armed: nothing however long it is called.
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        melee.Attack(animator);
    }
    // The 300 frames are 5 s at 60 frames a second, more than two delays of 2 s, so an unarmed
    // module that merely waited out its delay would be caught here.
    EXPECT_TRUE(animator.attacks.empty());

    // Makes the first strike due at once. The check on attacks[0] below allows it only 0.02 s
    // after arming, far less than the 2 s delay.
    melee.ImmediatelyAttack();
    melee.SetAttackStart(true);
    const float armedAt = Engine::Time::time();
    // Seven seconds end midway between the strike at 6 s and the one due at 8 s, so a frame of
    // drift in the timing cannot change the count of four.
    for (int i = 0; i < 60 * 7; ++i) {
        Frames(1);
        melee.Attack(animator);
    }
    // At once, then every 2 s (to the frame): 0, 2, 4, 6.
    ASSERT_EQ(animator.attacks.size(), 4u);
    // The tolerance is a little over one frame (1/60 s is about 0.017 s), since a strike can only
    // fall on a frame.
    EXPECT_NEAR(animator.attacks[0] - armedAt, 0.0f, 0.02f);
    for (std::size_t i = 1; i < animator.attacks.size(); ++i) {
        EXPECT_NEAR(animator.attacks[i] - animator.attacks[i - 1], 2.0f, 0.02f);
    }

    // Angry: the double-speed animation at the same delay.
    melee.SetAttackStart(false);
    melee.ImmediatelyAttack();
    melee.SetAttackStart(true);
    // Three seconds hold the strikes at 0 and 2 s, hence two doubles. The ordinary count must stay
    // at four, which shows that Attack2X does not also ask for the normal animation.
    for (int i = 0; i < 60 * 3; ++i) {
        Frames(1);
        melee.Attack2X(animator);
    }
    EXPECT_EQ(animator.doubles.size(), 2u);
    EXPECT_EQ(animator.attacks.size(), 4u);
}

// Fires the attack-end event directly, without calling Attack or using an animator, to show that
// the blow hangs on the event alone and not on the moment the strike was requested.
TEST_F(AttackTest, MeleeBlowLandsAtTheHitFrameWithTheLevelsDamage) {
    MonsterSettings* record = Record(ID::WeakZombie);
    record->SetLevel(2);  // damage 15
    Engine::Event<> attackEnd;
    MeleeAttackModule ordinary(Parts(record, &attackEnd));
    EXPECT_EQ(ordinary.Damage(), 15);
    Engine::LogCapture log;

    attackEnd.Invoke();
    EXPECT_EQ(heroHealth->Health(), 1000 - 15);
    EXPECT_EQ(heroHit->hits, 1);
    EXPECT_EQ(kinds, (std::vector<GunType>{GunType::MonsterMelee_0}));
    EXPECT_TRUE(log.Contains(MeleeAttackModule::kNoSoundLog));
    EXPECT_FALSE(log.Contains(MeleeAttackModule::kNamedSoundLog));

    // An immortal player keeps its health but still reacts to the hit.
    heroHealth->IsImmortal = true;
    attackEnd.Invoke();
    EXPECT_EQ(heroHealth->Health(), 1000 - 15);
    EXPECT_EQ(heroHit->hits, 2);
}

// The last argument of Parts marks the attacker as named. That selects the other sound log line
// from the one the ordinary melee writes, and the bite effect is then looked up in the world by
// its name.
TEST_F(AttackTest, NamedMeleeAnnouncesItsAttackAndLeavesItsEffect) {
    MonsterSettings* record = Record(ID::Jeff);
    record->meleeEffect = "FX_ZombieBite";
    Engine::Event<> attackEnd;
    MeleeAttackModule named(Parts(record, &attackEnd, true));
    Engine::LogCapture log;
    attackEnd.Invoke();
    EXPECT_TRUE(log.Contains(MeleeAttackModule::kNamedSoundLog));
    const Engine::GameObject* effect = Engine::GameObject::Find("FX_ZombieBite");
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->transform()->position().y, 1.0f, 1e-4f);
    // Euler angles are read back in the range 0 to 360, so a turn of -90 degrees about x appears
    // as 270.
    EXPECT_NEAR(effect->transform()->eulerAngles().x, 270.0f, 0.5f);  // -90
}

// For each effect: show it, wait until its time is up, show it again. The second showing must
// leave the total number of pooled objects unchanged, which is only possible if the first copy was
// used again.
TEST_F(AttackTest, ASecondBiteOrBleedShowsAPooledCopyInsteadOfANewOne) {
    using VeldmarkStudio::Brannock::PooledOneShot;
    MonsterSettings* record = Record(ID::Jeff);
    record->meleeEffect = "FX_ZombieBite";
    Engine::Event<> attackEnd;
    MeleeAttackModule biter(Parts(record, &attackEnd, true));
    // A body whose ragdoll list of seven transforms bleeds on the last one.
    const auto bleed = [this] {
        // Each call makes a new body, so the second bleed can reuse the first effect only if the
        // copy is shared between bodies and not kept by the one that bled.
        Engine::GameObject* o = Make("Dummy");
        o->AddComponent<HealthBar>()->ResetHealth(1);
        Engine::GameObject* chain = Make("Chain", o->transform());
        Engine::Transform* last = chain->transform();
        // Six links below "Chain" make seven transforms, each the child of the one before. The
        // effect is expected on the last.
        for (int i = 1; i < 7; ++i) last = Make("Link", last)->transform();
        auto* die = o->AddComponent<DoDie>();
        die->To = chain->AddComponent<VeldmarkStudio::Common::ChildsTransform>();
        die->BloodingEffects = {"FX_BloodDrip"};
        // The body has 1 health, so this single point kills it, and DoDie then shows the bleeding
        // effect.
        Damage(o, 1);
    };
    struct Case {
        const char* name;
        std::string effect;
        double life;
        std::function<void()> show;
    };
    const std::vector<Case> cases = {
        {"bite", "FX_ZombieBite", 1.5, [&attackEnd] { attackEnd.Invoke(); }},
        {"bleed", "FX_BloodDrip", 3.0, bleed},
    };
    const auto shown = [](const std::string& name) {
        std::vector<Engine::GameObject*> found;
        // The argument true brings in inactive objects as well, so the filter on the next line is
        // what separates a copy on show from one put away in the pool.
        for (PooledOneShot* e : Engine::FindObjectsOfType<PooledOneShot>(true)) {
            if (e->isActiveAndEnabled() && e->gameObject()->name() == name) found.push_back(e->gameObject());
        }
        return found;
    };
    // Counts copies of all effects, active or not. The bite's copy is still there during the bleed
    // case, which does no harm because the count is taken anew in each case and compared only with
    // itself.
    const auto copies = [] { return Engine::FindObjectsOfType<PooledOneShot>(true).size(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        const std::vector<Engine::GameObject*> first = shown(c.effect);
        ASSERT_EQ(first.size(), 1u);
        // Held in a Ref so that, after the wait, the test can ask whether the object still exists.
        // A pool that destroyed its copies would also show nothing at that point, and only this
        // check tells the two apart.
        const Engine::Ref<Engine::GameObject> used = first.front();
        const std::size_t made = copies();
        // The margin of 0.2 s lets the effect's time run out fully: 1.7 s for the bite, 3.2 s for
        // the bleed.
        Seconds(c.life + 0.2);
        // Put away when its time is up, not destroyed.
        EXPECT_TRUE(shown(c.effect).empty());
        ASSERT_NE(used.get(), nullptr);
        EXPECT_FALSE(used->IsDestroying());

        c.show();
        EXPECT_EQ(shown(c.effect).size(), 1u);
        EXPECT_EQ(copies(), made);
    }
}

TEST_F(AttackTest, AModuleOutlivedByItsEventDoesNotStrike) {
    Engine::Event<> attackEnd;
    {
        // The inner block ends the module's life while the event lives on. Its destructor has to
        // take its handler off the event, or the Invoke below would call into a destroyed object.
        MeleeAttackModule gone(Parts(Record(ID::WeakZombie), &attackEnd));
    }
    attackEnd.Invoke();
    EXPECT_EQ(heroHealth->Health(), 1000);
}

// Uses a complete spawned monster instead of a bare module, so it covers the whole path from
// reaching the player to striking, and the stop at death.
TEST_F(AttackTest, AMonsterInReachStrikesUntilItDiesAndNeverAfter) {
    MonsterSettings* record = Record(ID::WeakZombie, 3.0f, 2.0f);
    record->_attackDelay = 1.0f;
    hero->transform()->SetPosition({0.0f, 0.0f, 1.5f});
    Engine::GameObject* m = SpawnReady(record);
    Seconds(4.0);
    const int hurt = 1000 - heroHealth->Health();
    // Four seconds at a delay of 1 s leave room for more blows than this, but the monster's first
    // moments are not timed here, so only two are required. The remainder check below shows that
    // the loss is made of whole blows of 5.
    EXPECT_GE(hurt, 5 * 2);  // several blows of 5
    EXPECT_EQ(hurt % 5, 0);

    m->GetComponent<HealthBar>()->ResetHealth(1);
    Damage(m, 1);
    // Read straight after the killing damage. The 5 s that follow are five attack delays, enough
    // for a strike still pending or repeating to show up as lost health.
    const int atDeath = heroHealth->Health();
    Seconds(5.0);
    EXPECT_EQ(heroHealth->Health(), atDeath);
}

struct GrenadeCase {
    const char* name;
    float distance;
    bool hurts;
};

// Two blasts, one on each side of the radius, so the test brackets the reach without naming its
// value. Distances run to the hero's centre, while the blast is judged by the edge of its capsule.
TEST_F(AttackTest, GrenadeHurtsThePlayerOnlyWithinItsRadius) {
    // Damage is stored per impact template name, not on the instance. The grenade picks up 33
    // because it is given the same name before it wakes.
    MonsterGrenade::SetTemplateDamage("Test_Impact", 33);
    const std::vector<GrenadeCase> cases = {
        {"3 units", 3.0f, true},
        {"5 units", 5.0f, false},  // the capsule's edge is 4.6 away
    };
    for (const GrenadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = heroHealth->Health();
        Engine::GameObject* impact = Make("Impact");
        // Kept inactive while the position and template name are set. The grenade goes off once
        // activated, so both must be in place first.
        impact->SetActive(false);
        impact->transform()->SetPosition(hero->transform()->position() + Engine::Vector3{c.distance, 1.0f, 0.0f});
        auto* grenade = impact->AddComponent<MonsterGrenade>();
        grenade->SetImpactTemplate("Test_Impact");
        impact->SetActive(true);
        Frames(1);
        EXPECT_EQ(grenade->Damage, 33);
        EXPECT_EQ(before - heroHealth->Health(), c.hurts ? 33 : 0);
        EXPECT_EQ(grenade->player.get(), nullptr);  // forgotten after the blast
    }
    // Two blasts but one entry: the miss at 5 units raised no damage event at all, not even one of
    // zero.
    EXPECT_EQ(kinds, (std::vector<GunType>{GunType::MonsterGun_0}));
}

// In the thick of a horde the blast's reach holds far more colliders than the player's own
// (monster capsules, ragdoll limbs); the player in it is hurt all the same, where the player
// stands in the frame of the blast.
TEST_F(AttackTest, GrenadeFindsThePlayerInACrowdWhereThePlayerStandsNow) {
    MonsterGrenade::SetTemplateDamage("Test_Impact", 33);
    // Ten units from where the hero stands, so physics last sees the player well outside the
    // blast.
    const Engine::Vector3 at = hero->transform()->position() + Engine::Vector3{0.0f, 0.5f, -10.0f};
    // A ring of 100 limbs 1.5 units around the blast, climbing from 0 to 1.98 units. They are
    // nearer than the player will be at 2.5, so a search that stops after a limited number of
    // colliders could fill up with limbs and miss the player.
    for (int i = 0; i < 100; ++i) {
        Engine::GameObject* limb = Make("Limb");
        limb->SetLayer(Engine::Layers::Regdoll);
        const float a = static_cast<float>(i) * 0.7f;
        limb->transform()->SetPosition(at + Engine::Vector3{1.5f * std::cos(a), 0.02f * static_cast<float>(i), 1.5f * std::sin(a)});
        limb->AddComponent<Engine::BoxCollider>()->SetSize({0.2f, 0.4f, 0.2f});
        limb->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    }
    // Lets the limbs, and the player's old position, enter the physics world before the player
    // moves.
    Frames(1);
    // The player steps into the blast after the last physics step.
    hero->transform()->SetPosition(at + Engine::Vector3{2.5f, -0.5f, 0.0f});
    const int before = heroHealth->Health();
    Engine::GameObject* impact = Make("Impact");
    impact->SetActive(false);
    impact->transform()->SetPosition(at);
    impact->AddComponent<MonsterGrenade>()->SetImpactTemplate("Test_Impact");
    impact->SetActive(true);
    world.Step(0.001);  // no physics step in this frame
    EXPECT_EQ(before - heroHealth->Health(), 33);
    EXPECT_EQ(heroHit->hits, 1);
}

// Follows a throw from start to finish: damage handed over when the module is built, launch on the
// event, the hit, and the projectile's return to the pool for the next throw.
TEST_F(AttackTest, ThrowerSetsItsProjectilesDamageAndItsThrowHitsThePlayer) {
    ProjectileSettings rock;
    rock.gunType = GunType::MonsterGun_0;
    rock.bombTemplate = "Projectile_TestRock";
    VeldmarkStudio::Brannock::MonsterProjectileTemplates::Register(world, rock);
    MonsterSettings* record = Record(ID::ThrowZombie);
    // The record keeps a pointer to the local rock, so the rock has to stay alive for as long as
    // the thrower uses the record.
    record->projectileSettings = &rock;
    record->SetLevel(3);  // damage 20

    Engine::GameObject* self = Make("Thrower");
    self->transform()->SetPosition({0.0f, 0.0f, -6.0f});
    Engine::GameObject* anchor = Make("ProjectileLauncher", self->transform());
    anchor->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    Make("Locator", anchor->transform());
    Engine::Event<> attackEnd;
    ThrowAttackModule thrower(ThrowAttackParts{record, heroHit, heroHealth, anchor->transform(), &attackEnd, false});
    const std::string impact = VeldmarkStudio::Brannock::MonsterProjectileTemplates::ImpactOf(rock.bombTemplate);
    // Checked before a throw is made: building the module is what writes the record's damage of 20
    // under the impact template's name, where the grenade will later find it.
    EXPECT_EQ(MonsterGrenade::TemplateDamage(impact), 20);

    attackEnd.Invoke();  // the hit frame: the throw
    const auto flying = [] {
        int n = 0;
        for (auto* p : Engine::FindObjectsOfType<VeldmarkStudio::Brannock::MonsterExplodingProjectile>()) n += p->isActiveAndEnabled() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(flying(), 1);
    Seconds(2.0);
    EXPECT_EQ(heroHealth->Health(), 1000 - 20);
    EXPECT_EQ(kinds, (std::vector<GunType>{GunType::MonsterGun_0}));
    EXPECT_EQ(heroHit->hits, 1);
    EXPECT_EQ(flying(), 0);

    // The next throws reuse the pooled projectile; one thrown off into nothing ends by itself.
    const std::size_t made = Engine::FindObjectsOfType<VeldmarkStudio::Brannock::MonsterExplodingProjectile>(true).size();
    attackEnd.Invoke();
    Seconds(2.0);
    EXPECT_EQ(heroHealth->Health(), 1000 - 40);
    hero->transform()->SetPosition({0.0f, 0.0f, 400.0f});  // far beyond the ground
    attackEnd.Invoke();
    EXPECT_EQ(flying(), 1);
    // With nothing to hit, the projectile has to end on its own time, so this wait is much longer
    // than the 2 s given to throws that land.
    Seconds(11.0);
    EXPECT_EQ(flying(), 0);
    // Inactive projectiles are counted too, so an equal number means that the second and third
    // throws made no new object.
    EXPECT_EQ(Engine::FindObjectsOfType<VeldmarkStudio::Brannock::MonsterExplodingProjectile>(true).size(), made);
}

TEST_F(AttackTest, ArcComesDownOnTheTarget) {
    const Engine::Vector3 g{0.0f, -9.81f, 0.0f};
    const Engine::Vector3 from{0.0f, 1.0f, 0.0f};
    const Engine::Vector3 to{3.0f, 1.0f, 8.0f};
    const float t = 0.9f;
    const Engine::Vector3 v = VeldmarkStudio::Brannock::MonsterProjectileLauncher::ArcVelocity(from, to, t, g);
    const Engine::Vector3 landed = from + v * t + g * (0.5f * t * t);
    EXPECT_NEAR((landed - to).magnitude(), 0.0f, 1e-4f);
    EXPECT_GT(v.y, 0.0f);
}

// A throw's launch force is drawn between the projectile record's bounds: it sets how fast the
// throw leaves the hand, so a weak arm cannot reach a far player while a strong one does, and
// throws with a spread of force do not all fly alike.
TEST_F(AttackTest, ThrowForceComesFromTheProjectileRecord) {
    struct Case {
        const char* what;
        float min, max;
        float distance;
        bool hurts;
    };
    const Case cases[] = {
        {"content rock at the thrower's stopping distance", 260.0f, 320.0f, 10.0f, true},
        {"fixed force, close by", 300.0f, 300.0f, 4.0f, true},
        {"strong arm, far away", 380.0f, 380.0f, 14.0f, true},
        {"weak arm falls short", 100.0f, 100.0f, 12.0f, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectileSettings rock;
        rock.gunType = GunType::MonsterGun_0;
        // A new template name for each case keeps its registration, and the projectiles pooled
        // under it, apart from those of the cases before.
        rock.bombTemplate = "Projectile_ForceRock" + std::to_string(n++);
        rock.min = c.min;
        rock.max = c.max;
        VeldmarkStudio::Brannock::MonsterProjectileTemplates::Register(world, rock);
        MonsterSettings* record = Record(ID::ThrowZombie);
        record->projectileSettings = &rock;
        record->SetLevel(0);
        hero->transform()->SetPosition({0.0f, 0.0f, 3.0f});
        Engine::GameObject* self = Make("Thrower");
        // Measured back from the hero at z = 3, so a distance of 14 puts the thrower at z = -11.
        self->transform()->SetPosition({0.0f, 0.0f, 3.0f - c.distance});
        Engine::GameObject* anchor = Make("ProjectileLauncher", self->transform());
        anchor->transform()->SetLocalPosition({0.0f, 1.2f, 0.0f});
        Make("Locator", anchor->transform());
        Engine::Event<> attackEnd;
        ThrowAttackModule thrower(ThrowAttackParts{record, heroHit, heroHealth, anchor->transform(), &attackEnd, false});

        const int before = heroHealth->Health();
        const int hitsBefore = heroHit->hits;
        std::vector<float> speeds;
        for (int i = 0; i < 4; ++i) {
            attackEnd.Invoke();
            // Read at once, because the next throw replaces it.
            speeds.push_back(thrower.projectileLauncher.get()->LastSpeed());
            // Gives each throw time to land before the next, so that hits can be counted as four
            // or none.
            Seconds(3.0);
        }
        // Light bodies: the force carries them as far as the records mean.
        const float mass = 0.4f;
        // Speed is force times kForceToSpeed divided by mass, so the record's bounds on force
        // become bounds on speed with the same factor.
        const float k = VeldmarkStudio::Brannock::MonsterProjectileLauncher::kForceToSpeed / mass;
        for (float v : speeds) {
            EXPECT_GE(v, c.min * k - 1e-3f);
            EXPECT_LE(v, c.max * k + 1e-3f);
        }
        // Only a record with a real range must show a spread. Where min equals max, the two bounds
        // above already pin the speed to one value.
        if (c.max > c.min) {
            EXPECT_GT(*std::max_element(speeds.begin(), speeds.end()) - *std::min_element(speeds.begin(), speeds.end()),
                      0.01f);
        }
        EXPECT_EQ(heroHit->hits - hitsBefore, c.hurts ? 4 : 0);
        EXPECT_EQ(before - heroHealth->Health(), c.hurts ? 4 * record->Damage() : 0);
        Engine::Object::Destroy(self);
        Frames(1);
    }
}

// The flatter arc at a given speed comes down on the target; out of reach, the throw is the
// farthest one that speed has.
TEST_F(AttackTest, ThrowAtAGivenSpeedComesDownOnTheTargetOrAsFarAsItCan) {
    using VeldmarkStudio::Brannock::MonsterProjectileLauncher;
    const Engine::Vector3 g{0.0f, -9.81f, 0.0f};
    struct Case {
        Engine::Vector3 from, to;
        float speed;
        bool reachable;
    };
    // On level ground a speed v reaches at most v * v / 9.81: about 17.2 units at 13, enough for
    // the first target, but only 10.2 at 10, far short of the 30 asked for in the last case.
    const Case cases[] = {
        {{0.0f, 1.2f, 0.0f}, {0.0f, 1.0f, 10.0f}, 13.0f, true},
        {{0.0f, 1.2f, 0.0f}, {6.0f, 1.0f, -6.0f}, 13.0f, true},
        {{0.0f, 1.0f, 0.0f}, {0.0f, 4.0f, 5.0f}, 12.0f, true},  // up on a ledge
        {{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 30.0f}, 10.0f, false},
    };
    for (const Case& c : cases) {
        const Engine::Vector3 v = MonsterProjectileLauncher::ThrowVelocity(c.from, c.to, c.speed, g);
        EXPECT_NEAR(v.magnitude(), c.speed, 1e-3f);
        const Engine::Vector3 flat{c.to.x - c.from.x, 0.0f, c.to.z - c.from.z};
        // Horizontal speed towards the target, set against the whole horizontal speed. They agree
        // only if the throw has no sideways part and does not point away, and the diagonal second
        // case tries this off the axes.
        const float along = Engine::Vector3::Dot(Engine::Vector3{v.x, 0.0f, v.z}, flat.normalized());
        const float across = Engine::Vector3{v.x, 0.0f, v.z}.magnitude();
        EXPECT_NEAR(along, across, 1e-3f);  // straight at it
        if (c.reachable) {
            // Where it is when it has come the whole way across.
            const float t = flat.magnitude() / along;
            EXPECT_NEAR(c.from.y + v.y * t + 0.5f * g.y * t * t, c.to.y, 0.05f);
            EXPECT_LT(v.y, along);  // the flatter arc: under 45 degrees
        } else {
            // Back down at the target's height, short of it, about as far as that speed goes.
            const float a = 0.5f * g.y, b = v.y, cc = c.from.y - c.to.y;
            // The height is a quadratic in time with a negative a, so taking the minus sign gives
            // the later root, on the way down. In the last case v.y is about 7.07, which gives t
            // of about 1.44 s.
            const float t = (-b - std::sqrt(b * b - 4.0f * a * cc)) / (2.0f * a);
            EXPECT_LT(along * t, flat.magnitude());
            // This is the range of a 45 degree throw between equal heights, which fits because the
            // unreachable case starts and ends at y = 1: 100 / 9.81, about 10.2 units.
            EXPECT_NEAR(along * t, c.speed * c.speed / 9.81f, 0.1f);
        }
    }
}

}  // namespace
}  // namespace Brannock::Testing
