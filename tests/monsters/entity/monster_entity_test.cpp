// Monsters made from their records by the factory from the real templates: level scaling,
// assembly once the player is there, the modules each identity gets, death and the live list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "monsters/anger_controller.h"
#include "monsters/character_attack_module.h"
#include "monsters/character_mode_module.h"
#include "monsters/driving/jump_attack_zombie_driving_module.h"
#include "monsters/driving/walk_zombie_driving_module.h"
#include "monsters/entity/growl_loop.h"
#include "monsters/entity/monster.h"
#include "monsters/entity/monster_factory.h"
#include "monsters/entity/monster_gait.h"
#include "monsters/entity/monster_templates.h"
#include "monsters/entity/outline_color.h"
#include "monsters/fsm/zombie_fsm.h"
#include "monsters/health/health_bar.h"
#include "monsters/monster_module_makers.h"
#include "monsters/monster_test_world.h"
#include "platform/graphics/body_builder.h"
#include "platform/graphics/graphics.h"
#include "platform/navigation/navigation.h"
#include "platform/pool/object_pool.h"
#include "state/global_data_controller.h"

namespace Brannock::Testing {
namespace {

namespace B = VeldmarkStudio::Brannock;
using Engine::Vector3;

// Keeps the start flag and the delay it is given and does nothing on an attack, so the tests see
// which attack module a monster was wired with and no blow is struck.
struct StubAttack final : B::ICharacterAttackModule {
    bool start = false;
    float delay = 2.0f;
    [[nodiscard]] bool AttackStart() const override { return start; }
    void SetAttackStart(bool v) override { start = v; }
    [[nodiscard]] float AttackDelay() const override { return delay; }
    void SetAttackDelay(float v) override { delay = v; }
    void Attack(B::ICharacterAnimatorModule&) override {}
    void Attack2X(B::ICharacterAnimatorModule&) override {}
    void ImmediatelyAttack() override {}
};

// Its tick is empty, so the mode changes when a test invokes the event and not with time.
struct StubMode final : B::ICharacterModeModule {
    ModeEvent event;
    [[nodiscard]] ModeEvent& ActivateModeEvent() override { return event; }
    void Tick() override {}
};

// Notes each switch in order, so a repeated or missing one shows up in the comparison. It is a
// component as well as an anger controller because it has to sit on the monster's body, where the
// assembly finds it and hands it the machine.
class RecordingAnger final : public Engine::Component, public B::IAngerController {
public:
    B::IFiniteStateMachine* fsm = nullptr;
    std::vector<bool> switches;
    void SetActiveAnger(bool value) override { switches.push_back(value); }
    [[nodiscard]] B::IFiniteStateMachine* FSM() const override { return fsm; }
    void SetFSM(B::IFiniteStateMachine* value) override { fsm = value; }
};

// Stands in for the death component's two events.
class DeathEvents final : public Engine::Component {
public:
    Engine::Event<Vector3> onDie;
    Engine::Event<Vector3> goHeaven;
};

// Adds up what it receives. No test passes it to a monster: it merely exists in the world, and
// hits have to reach it from there.
class RecordingGauge final : public Engine::Component, public B::IAirStrikeGauge {
public:
    float total = 0.0f;
    void AddProgressValue(float value) override { total += value; }
};

// Runs the real factory, monster and state machine, and replaces what surrounds them: the makers
// for attack and mode modules record the parts they are given and return stubs, and the stage
// hooks record their calls. Tests register a kind with Kind, make a monster with Spawn, then wait
// with UntilAssembled, because the modules and the machine exist only after assembly.
class MonsterEntityTest : public MonsterWorldTest {
protected:
    // One entry for each call of a maker, in order of assembly, so back() belongs to the monster
    // assembled last. The lists grow through a whole test; where several monsters are made,
    // compare sizes before and after.
    std::vector<B::MeleeAttackParts> melee;
    std::vector<B::ThrowAttackParts> thrown;
    std::vector<B::NamedModeParts> modes;
    // Not owned: the stub is handed over to the caller of the maker and lives as long as that
    // keeps it. Use it only while its monster is alive.
    StubMode* lastMode = nullptr;
    std::vector<Vector3> gems;
    B::MonsterFactory* factory = nullptr;
    Engine::Transform* point = nullptr;

    void SetUp() override {
        Ground(40.0f);
        List();
        // The kill count is static and would otherwise carry over from the test before.
        B::GlobalDataController::CurrentStageTotalKill = 0;
        B::MonsterModuleMakers& makers = B::MonsterModuleMakers::Current();
        // The makers capture this fixture and are stored in a shared object that outlives it,
        // which is why TearDown has to clear them.
        makers.Melee = [this](const B::MeleeAttackParts& p) {
            melee.push_back(p);
            return std::make_unique<StubAttack>();
        };
        makers.Throw = [this](const B::ThrowAttackParts& p) {
            thrown.push_back(p);
            return std::make_unique<StubAttack>();
        };
        makers.NamedMode = [this](const B::NamedModeParts& p) {
            modes.push_back(p);
            auto m = std::make_unique<StubMode>();
            lastMode = m.get();
            return m;
        };
        // Equips the template, and monsters made from it carry the same components: the tests find
        // the health bar and the death events on spawned bodies, and the anger recorder on named
        // ones.
        makers.DecorateTemplate = [](Engine::GameObject& monster, const Engine::BodyRig&, MonsterSettings& settings) {
            monster.AddComponent<B::HealthBar>();
            monster.AddComponent<DeathEvents>();
            if (settings.IsNamed()) monster.AddComponent<RecordingAnger>();
        };
        B::MonsterStageHooks::Current().DropGem = [this](Vector3 at) { gems.push_back(at); };
        B::MonsterDeathEvents& death = B::MonsterDeathEvents::Current();
        // Tells the monster code where a body keeps its death events. The pointers lead into the
        // component itself, so they hold no longer than the body does.
        death.OnDieEvent = [](Engine::GameObject& m) { return &m.GetComponent<DeathEvents>()->onDie; };
        death.GoHeavenEvent = [](Engine::GameObject& m) { return &m.GetComponent<DeathEvents>()->goHeaven; };
        factory = Make("Factory")->AddComponent<B::MonsterFactory>();
        point = Make("SpawnPoint")->transform();
        point->SetPosition({5.0f, 0.0f, 5.0f});
    }
    // Puts empty sets back in place. A maker or hook left behind would call into a fixture that no
    // longer exists.
    void TearDown() override {
        B::MonsterModuleMakers::Current() = {};
        B::MonsterStageHooks::Current() = {};
        B::MonsterDeathEvents::Current() = {};
    }

    // The template name is set before registering because the template is registered from the
    // record. Speed is 3 and stopping distance 2 for every kind; the jumper alone gets a real
    // jumping distance, 8, and the others get -1.
    MonsterSettings* Kind(ID id, const char* templateName) {
        MonsterSettings* r = Record(id, 3.0f, 2.0f, id == ID::FarmerDaughterZombie ? 8.0f : -1.0f);
        r->_modelTemplate = templateName;
        MonsterSettings* const records[] = {r};
        B::RegisterMonsterTemplates(world, records);
        return r;
    }
    // Gives null when the factory makes nothing. A monster returned from here is usually not
    // assembled yet, so its FSM may still be null.
    B::Monster* Spawn(MonsterSettings* r) {
        Engine::GameObject* body = factory->MakeMonster(r, point);
        return body != nullptr ? body->GetComponent<B::Monster>() : nullptr;
    }
    // Frames until the monster is assembled; the seconds taken, or -1.
    double UntilAssembled(const B::Monster* m, double limit = 4.0) {
        // Looks before it runs a frame, so a monster that is already assembled gives 0. With the
        // default limit that makes 241 looks over 240 frames.
        for (int i = 0; i <= static_cast<int>(limit * 60.0); ++i) {
            if (m->SpawnComplete) return i / 60.0;
            Frames(1);
        }
        // Negative, so that the callers' check for at least 0 fails when the limit runs out.
        return -1.0;
    }
};

TEST_F(MonsterEntityTest, HealthDamageAndOutlineFollowTheLevel) {
    // Indexed by level, from 0 to 4.
    const Engine::Color32 colours[] = {{17, 17, 17, 255}, {200, 200, 200, 255}, {0, 220, 0, 255}, {0, 65, 255, 255}, {255, 5, 222, 255}};
    MonsterSettings* r = Kind(ID::WeakZombie, "Zombie_Weak");
    Player({-10.0f, 0.0f, 0.0f});
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        // The record is shared by all monsters of the kind, so the level has to be set before the
        // monster is made from it.
        r->SetLevel(level);
        B::Monster* m = Spawn(r);
        ASSERT_NE(m, nullptr);
        // Health and outline are already right on a body that is not assembled: at level 0 the
        // health is 100, at level 4 it is 500. Damage has to wait, since the attack parts are
        // handed out at assembly.
        const auto* health = m->GetComponent<B::HealthBar>();
        EXPECT_EQ(health->Health(), 100 * (level + 1));
        EXPECT_EQ(health->MaxHealth(), 100 * (level + 1));
        const auto* outline = m->GetComponentInChildren<B::OutlineColor>();
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(Engine::Color32::FromColor(outline->ShareMaterial->GetColor("_OutlineColor")), colours[level]);
        ASSERT_GE(UntilAssembled(m), 0.0);
        ASSERT_FALSE(melee.empty());
        // Damage grows like health, by one base amount per level: 5 at level 0, 25 at level 4.
        EXPECT_EQ(melee.back().settings->Damage(), 5 * (level + 1));
    }
}

// Monsters of one kind made in different rounds fight side by side; each must keep showing its
// own level on every part of its body, not the level of whichever was made last.
TEST_F(MonsterEntityTest, EachMonsterOfAKindShowsItsOwnLevelsOutline) {
    const Engine::Color32 colours[] = {{17, 17, 17, 255}, {200, 200, 200, 255}, {0, 220, 0, 255}, {0, 65, 255, 255}, {255, 5, 222, 255}};
    MonsterSettings* r = Kind(ID::RunnerZombie, "Zombie_Runner");
    std::vector<B::Monster*> made;
    // The levels are out of order and end on 1. If the monsters shared one material, all five
    // would show the colour of the last one made.
    for (const int level : {2, 4, 0, 3, 1}) {
        r->SetLevel(level);
        made.push_back(Spawn(r));
        ASSERT_NE(made.back(), nullptr);
    }
    // The check comes when all five exist and frames have run, so a colour overwritten by a later
    // monster would be noticed.
    Frames(2);
    for (std::size_t i = 0; i < made.size(); ++i) {
        const int level = std::vector<int>{2, 4, 0, 3, 1}[i];
        SCOPED_TRACE(level);
        std::vector<Engine::MeshRenderer*> parts;
        made[i]->gameObject()->GetComponentsInChildren<Engine::MeshRenderer>(parts);
        ASSERT_FALSE(parts.empty());
        // Every renderer of the body is checked, since a part that kept a shared material would
        // show another monster's level.
        for (const Engine::MeshRenderer* part : parts) {
            ASSERT_NE(part->sharedMaterial(), nullptr);
            EXPECT_EQ(Engine::Color32::FromColor(part->sharedMaterial()->outlineColor()), colours[level]);
        }
    }
}

TEST_F(MonsterEntityTest, AMonsterMadeBeforeThePlayerWaitsAndAssemblesAboutASecondAfterItAppears) {
    MonsterSettings* r = Kind(ID::WeakZombie, "Zombie_Weak");
    B::Monster* m = Spawn(r);
    int spawned = 0;
    // Added before the player appears, because the event is raised once, at assembly, and a later
    // listener would miss it.
    m->SpawnEvent().AddListener([&] { ++spawned; });
    // Three seconds is longer than the assembly may take with a player present, so waiting this
    // long shows that it is the player that is lacking.
    Seconds(3.0);
    EXPECT_FALSE(m->SpawnComplete);
    EXPECT_EQ(m->FSM, nullptr);
    // Damage before assembly is ignored by the health bar.
    auto* health = m->GetComponent<B::HealthBar>();
    health->GetDamagedEvent().Invoke(30, Vector3{}, "default", B::ProjectileSettings::GunType::Pistol);
    EXPECT_EQ(health->Health(), 100);

    Engine::GameObject* player = Player({-10.0f, 0.0f, 0.0f});
    const double took = UntilAssembled(m);
    // Counted from the player's appearance, not from the spawn. The tiny margins absorb rounding
    // in the frame count divided by 60.
    EXPECT_GE(took, 1.0 - 1e-6);
    EXPECT_LE(took, 2.0 + 1e-6);
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(m->Target.get(), player);
    ASSERT_NE(m->FSM, nullptr);
    // Exactly one set of parts: the seconds spent waiting must not have asked for an attack module
    // early or twice.
    ASSERT_EQ(melee.size(), 1u);
    EXPECT_EQ(melee[0].target, player->transform());
    EXPECT_EQ(melee[0].me, m->transform());
    EXPECT_NE(melee[0].attackEndEvent, nullptr);  // the body's hit frame
    Seconds(0.5);
    // The player is sqrt(15² + 5²) = 15.8 units from the spawn point, far outside the stopping
    // distance of 2, so half a second after assembly the monster must still be on its way. The
    // cast is needed because FSM is held as the interface, which does not show the state.
    EXPECT_EQ(static_cast<B::ZombieFSM*>(m->FSM)->FSM_State, B::ZombieFSM::State::Tracking);
}

// The gait swings a walking body's limbs; once the body has stood for the walk to fade out
// they are at rest and the gait stops writing them, so a horde standing about costs no bone
// updates.
TEST_F(MonsterEntityTest, AWalkingBodySwingsItsLimbsAndAStoppedOneSettlesAndIsLeftAlone) {
    Engine::GameObject* body = factory->MakeMonster(Kind(ID::WeakZombie, "Test_Walker"), point);
    ASSERT_NE(body, nullptr);
    // A live agent would compete with the positions set below. With it switched off, the change of
    // position is the only sign of walking the gait can get.
    body->GetComponent<Engine::NavMeshAgent>()->SetEnabled(false);  // moved by hand below
    const auto* gait = body->GetComponentInChildren<B::MonsterGait>();
    ASSERT_NE(gait, nullptr);
    const Engine::BodyRig rig = Engine::BodyBuilder::FindRig(*gait->gameObject());
    ASSERT_NE(rig.leftUpperLeg, nullptr);
    // Read before the first frame, while the leg is still in its resting pose; later angles are
    // measured from here.
    const Engine::Quaternion rest = rig.leftUpperLeg->localRotation();
    const auto turnFromRest = [&] { return Engine::Quaternion::Angle(rest, rig.leftUpperLeg->localRotation()); };

    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        body->transform()->SetPosition(body->transform()->position() + Vector3{0.05f, 0.0f, 0.0f});  // 3 units/s
        Frames(1);
        // Keeps the largest angle of the whole second, because a swinging leg passes through its
        // rest position and a single reading could land there.
        widest = std::max(widest, turnFromRest());
    }
    EXPECT_GT(widest, 10.0f);

    // No player exists in this test, so the monster is not assembled and nothing else moves it
    // while the walk fades out.
    Frames(3 * 60);
    EXPECT_LT(turnFromRest(), 0.01f);
    (void)rig.leftUpperLeg->position();
    // The version is compared because the angle cannot tell: writing the same resting rotation
    // again would leave the angle unchanged. The position is read before each look at the version
    // so that a pending update of the pose is already counted.
    const std::uint32_t seen = rig.leftUpperLeg->worldPoseVersion();
    Frames(10);
    (void)rig.leftUpperLeg->position();
    EXPECT_EQ(rig.leftUpperLeg->worldPoseVersion(), seen);
}

TEST_F(MonsterEntityTest, EachIdentityGetsItsDrivingAndAttackModules) {
    enum class Drive { Walk, Throw, Jump, Rush };
    struct Case {
        ID id;
        const char* templ;
        Drive drive;
        bool throws;
    };
    // Driving and attack are chosen separately: Diogo throws but walks like a melee monster, and
    // Webster rushes but strikes by hand.
    const Case cases[] = {
        {ID::WeakZombie, "Zombie_Weak", Drive::Walk, false},     {ID::ThrowZombie, "Zombie_Throw", Drive::Throw, true},
        {ID::FarmerDaughterZombie, "Zombie_FD", Drive::Jump, false}, {ID::SoldierZombie, "Zombie_Soldier", Drive::Rush, false},
        {ID::TruckerZombie, "Zombie_Trucker", Drive::Throw, true}, {ID::Diogo, "Named_Diogo", Drive::Walk, true},
        {ID::Webster, "Named_Webster", Drive::Rush, false},       {ID::Jeff, "Named_Jeff", Drive::Walk, false},
    };
    Player({-10.0f, 0.0f, 0.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(MonsterSettings::IdName(c.id));
        // The lists hold the parts of all earlier cases too, so only the growth during this case
        // counts.
        const std::size_t meleeBefore = melee.size();
        const std::size_t throwBefore = thrown.size();
        B::Monster* m = Spawn(Kind(c.id, c.templ));
        ASSERT_GE(UntilAssembled(m), 0.0);
        B::ICharacterDrivingModule* d = m->FSM->GetCharacterDrivingModule();
        switch (c.drive) {
            case Drive::Walk:
                // The throwing module derives from the walking one, so a dynamic_cast would accept
                // a thrower here. Comparing the exact type does not.
                EXPECT_EQ(typeid(*d), typeid(B::WalkZombieDrivingModule));
                break;
            case Drive::Throw: EXPECT_NE(dynamic_cast<B::ThrowZombieDrivingModule*>(d), nullptr); break;
            case Drive::Jump: EXPECT_EQ(typeid(*d), typeid(B::JumpAttackZombieDrivingModule)); break;
            case Drive::Rush: EXPECT_NE(dynamic_cast<B::RushAttackZombieDrivingModule*>(d), nullptr); break;
        }
        // Taken together, the two checks demand exactly one attack module: a thrower must not ask
        // for a melee module as well, nor the other way round.
        EXPECT_EQ(thrown.size() - throwBefore, c.throws ? 1u : 0u);
        EXPECT_EQ(melee.size() - meleeBefore, c.throws ? 0u : 1u);
        if (c.throws) {
            const Engine::Transform* launcher = thrown.back().launcherAnchor;
            ASSERT_NE(launcher, nullptr);
            EXPECT_EQ(launcher->gameObject()->name(), "ProjectileLauncher");
            EXPECT_EQ(launcher->childCount(), 3);
            EXPECT_FLOAT_EQ(launcher->localPosition().y, m->IsNamedMonster() ? 0.6f : 1.0f);
            // The launcher hangs two levels below the monster, under the first child of its first
            // child, so its height above is relative to that part and not to the ground.
            EXPECT_EQ(launcher->parent(), m->transform()->GetChild(0)->GetChild(0));
        }
        const bool named = m->IsNamedMonster();
        EXPECT_EQ(m->GetComponent<B::GrowlLoop>() != nullptr, named);
        EXPECT_EQ(m->FSM->GetCharacterModeModule() != nullptr, named);
    }
    // Named monsters get the mode timings 10, 5, 5 and 1 with their machine.
    ASSERT_EQ(modes.size(), 3u);
    // Three of the eight cases are named, and the entries follow the order of the table, so the
    // first one is Diogo's.
    EXPECT_FLOAT_EQ(modes[0].normalModeTime, 10.0f);
    EXPECT_FLOAT_EQ(modes[0].normalModeMinTime, 5.0f);
    EXPECT_FLOAT_EQ(modes[0].angerModeTime, 5.0f);
    EXPECT_FLOAT_EQ(modes[0].decreaseValue, 1.0f);
}

TEST_F(MonsterEntityTest, ANamedMonstersModeSwitchesItsAngerAndItsDeathDropsOneGem) {
    Player({-10.0f, 0.0f, 0.0f});
    B::Monster* m = Spawn(Kind(ID::Jeff, "Named_Jeff"));
    ASSERT_GE(UntilAssembled(m), 0.0);
    auto* anger = m->GetComponent<RecordingAnger>();
    ASSERT_NE(anger, nullptr);
    // The recorder came with the template and knew no machine; the assembly has to hand it over.
    EXPECT_EQ(anger->fsm, m->FSM);
    // The stub's event stands for a change of mode: Anger must switch the controller on and Normal
    // must switch it off.
    lastMode->event.Invoke(B::ICharacterModeModule::Mode::Anger);
    lastMode->event.Invoke(B::ICharacterModeModule::Mode::Normal);
    EXPECT_EQ(anger->switches, (std::vector<bool>{true, false}));

    m->Die();
    m->Die();  // a second fatal hit in the same step
    // The first death adds one more false, switching the anger off. If the second call were not
    // ignored, there would be a fourth entry, a second gem and a kill count of 2.
    EXPECT_EQ(anger->switches, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(gems.size(), 1u);
    EXPECT_EQ(B::GlobalDataController::CurrentStageTotalKill, 1);
}

TEST_F(MonsterEntityTest, ADeadMonsterStopsLeavesTheListAndTheListReportsEmptyOnce) {
    MonsterSettings* r = Kind(ID::WeakZombie, "Zombie_Weak");
    Player({-12.0f, 0.0f, 0.0f});
    B::Monster* a = Spawn(r);
    B::Monster* b = Spawn(r);
    // Monsters count as alive from the moment they are made, before assembly.
    EXPECT_EQ(List()->Count(), 2);
    int empties = 0;
    List()->ListEmptyEvent.AddListener([&] { ++empties; });
    // Starts the watch for an empty list. It is called once both monsters are listed, so the watch
    // does not find the list empty at the outset.
    List()->ActiveEmptyEvent();
    ASSERT_GE(UntilAssembled(a), 0.0);
    ASSERT_GE(UntilAssembled(b), 0.0);
    Seconds(1.0);  // walking toward the player

    a->Die();
    EXPECT_EQ(List()->Count(), 1);
    EXPECT_TRUE(a->FSM->IsDead());
    // Taken right after the death, while the monster was walking, so any movement left over from
    // its path would show in the next second.
    const Vector3 at = a->transform()->position();
    Seconds(1.0);
    EXPECT_LT(Vector3::Distance(a->transform()->position(), at), 1e-3f);  // it stays where it fell
    EXPECT_GT(Vector3::Distance(b->transform()->position(), point->position()), 0.5f);  // the other walks on
    EXPECT_EQ(empties, 0);
    EXPECT_EQ(gems.size(), 0u);  // ordinary monsters drop nothing here

    b->Die();
    EXPECT_EQ(List()->Count(), 0);
    // The report is not expected at the instant of the last death, so the watch gets half a second
    // to notice.
    Seconds(0.5);
    EXPECT_EQ(empties, 1);
    // The list stays empty for these two seconds. A watch that kept running would report again, so
    // it has to end with its first report.
    Seconds(2.0);
    EXPECT_EQ(empties, 1);
    EXPECT_FALSE(List()->IsChecking());
    EXPECT_EQ(B::GlobalDataController::CurrentStageTotalKill, 2);

    // The factory's monsters go back to their kind's pool after the delay; one made outside a
    // pool is destroyed.
    const Engine::Ref<B::Monster> pooled(a);
    // The waits of 2.4 and then 0.2 s bracket the delay of 2.5: still active just before it, gone
    // just after.
    a->Destory(2.5f);
    Seconds(2.4);
    EXPECT_TRUE(a->gameObject()->activeInHierarchy());
    Seconds(0.2);
    // The reference is still set although the body is inactive: returning to the pool keeps the
    // object for reuse and does not destroy it.
    ASSERT_NE(pooled.get(), nullptr);
    EXPECT_FALSE(a->gameObject()->activeInHierarchy());
    ASSERT_NE(a->Pool(), nullptr);
    // The second monster is dead as well but has not been sent back yet, so the pool holds one.
    EXPECT_EQ(a->Pool()->countInactive(), 1);

    const Engine::Ref<B::Monster> body(b);
    // With its pool taken away, the monster counts as made outside one. After the delay the raw
    // pointer dangles, so the checks go through the reference, which turns null.
    b->SetPool(nullptr);
    b->Destory(2.5f);
    Seconds(2.4);
    EXPECT_NE(body.get(), nullptr);
    Seconds(0.2);
    EXPECT_EQ(body.get(), nullptr);
}

TEST_F(MonsterEntityTest, HitsFillTheAirStrikeGaugeAndAMissingTemplateMakesNothing) {
    auto* gauge = Make("Gauge")->AddComponent<RecordingGauge>();
    MonsterSettings* r = Kind(ID::WeakZombie, "Zombie_Weak");
    B::Monster* m = Spawn(r);
    // There is no player and so no assembly, yet a hit must already count: two of them add twice
    // the recharging value.
    m->Hit(Vector3{});
    m->Hit(Vector3{});
    EXPECT_FLOAT_EQ(gauge->total, 2 * B::GlobalDataController::AirStrikeRechargingValue);

    // Made with Record and not with Kind, so no template is registered under this name.
    MonsterSettings* broken = Record(ID::RunnerZombie);
    broken->_modelTemplate = "Zombie_Nowhere";
    Engine::LogCapture log;
    // One monster is already listed. A failed attempt must leave the count as it was, or the list
    // could not become empty again.
    const int before = List()->Count();
    EXPECT_EQ(factory->MakeMonster(broken, point), nullptr);
    EXPECT_TRUE(log.Contains("[Error] Monster Prefab is NULL !!"));
    EXPECT_EQ(List()->Count(), before);
}

TEST_F(MonsterEntityTest, WaitingActionsGoToTheNextMonsterMadeOnly) {
    MonsterSettings* r = Kind(ID::WeakZombie, "Zombie_Weak");
    int slowed = 0;
    B::MonsterStageHooks::Current().RandomDoSlow = [&](Vector3) { ++slowed; };
    std::vector<int> heaven;
    // The values 1 and 10 differ so that the final comparison shows which list an action came
    // from.
    factory->MonsterGoHeavenActions.push_back([&](Vector3) { heaven.push_back(1); });
    factory->MonsterOnDieActions.push_back([&](Vector3) { heaven.push_back(10); });
    B::Monster* first = Spawn(r);
    // Making a monster takes the waiting actions and empties both lists, so the next one finds
    // nothing there.
    EXPECT_TRUE(factory->MonsterGoHeavenActions.empty());
    EXPECT_TRUE(factory->MonsterOnDieActions.empty());
    B::Monster* second = Spawn(r);

    // The second monster's events are raised first. Had the actions been attached to it as well,
    // the record would no longer be empty.
    second->GetComponent<DeathEvents>()->goHeaven.Invoke(Vector3{});
    second->GetComponent<DeathEvents>()->onDie.Invoke(Vector3{});
    EXPECT_TRUE(heaven.empty());
    // Two events were raised and the count is one, so the slowing hangs on one of them and not on
    // both.
    EXPECT_EQ(slowed, 1);  // every monster slows the stage at its death
    first->GetComponent<DeathEvents>()->goHeaven.Invoke(Vector3{});
    first->GetComponent<DeathEvents>()->onDie.Invoke(Vector3{});
    EXPECT_EQ(heaven, (std::vector<int>{1, 10}));
    EXPECT_EQ(slowed, 2);
}

TEST_F(MonsterEntityTest, AJumperWalksInLeapsOnceRechargedAndStrikesWhereItLands) {
    MonsterSettings* r = Kind(ID::FarmerDaughterZombie, "Zombie_FD");
    // The way in to the jumping distance of 8 is about 16 units, a good five seconds at the
    // record's speed of 3. By then the recharge that runs from the monster's making is over, so
    // the leap can come as soon as the band is entered.
    Engine::GameObject* player = Player({-12.0f, 0.0f, -12.0f});  // 24 units from the point
    B::Monster* m = Spawn(r);
    ASSERT_GE(UntilAssembled(m), 0.0);
    auto* fsm = static_cast<B::ZombieFSM*>(m->FSM);
    B::ICharacterDrivingModule* driving = fsm->GetCharacterDrivingModule();
    int leaps = 0;
    float leapFrom = -1.0f;
    // The distance is taken inside the event, at take-off. After the loop the monster has landed
    // and it could no longer be measured.
    driving->JumpEvent().AddListener([&] {
        ++leaps;
        leapFrom = Vector3::Distance(m->transform()->position(), player->transform()->position());
    });
    bool sawJumping = false;
    // Stops at the first frame of the attack, so the checks below see the monster where it landed.
    // The limit of 12 seconds leaves room for the walk and the leap.
    for (int frame = 0; frame < 12 * 60 && fsm->FSM_State != B::ZombieFSM::State::Attacking; ++frame) {
        Frames(1);
        // Noted while it lasts, because the jumping state is over by the time the loop ends.
        if (fsm->FSM_State == B::ZombieFSM::State::Jumping) sawJumping = true;
    }
    EXPECT_TRUE(sawJumping);
    EXPECT_EQ(leaps, 1);
    // From inside the band between its stopping and jumping distances.
    EXPECT_GT(leapFrom, r->StopingDistance());
    // The slack of 0.1 covers movement within a frame, which at speed 3 is 0.05 units.
    EXPECT_LE(leapFrom, r->JumpingDistance() + 0.1f);
    EXPECT_EQ(fsm->FSM_State, B::ZombieFSM::State::Attacking);
    EXPECT_LE(Vector3::Distance(m->transform()->position(), player->transform()->position()), r->StopingDistance() + 0.1f);
    EXPECT_TRUE(m->GetComponent<Engine::NavMeshAgent>()->enabled());  // walking again after the leap
}

}  // namespace
}  // namespace Brannock::Testing
