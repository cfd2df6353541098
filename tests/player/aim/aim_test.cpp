/*
 * Steps a small world frame by frame and checks how aiming turns into shooting. The search keeps
 * the nearest body's pivot, lookAt raises one event for each change between Aim and Release, and
 * autoFire combines those events with a sight flag to start, stop and reload the gun. A test
 * either wires these parts together with Relay or raises autoFire's events by hand, so each stage
 * can be checked alone. Listeners go on before the frames they count, because an earlier event is
 * lost to them. The nearest-target, DistanceCheck and Range tests need no player.
 */
#include <gtest/gtest.h>

#include <vector>

#include "player/aim/aim_maker.h"
#include "player/aim/aim_targets.h"
#include "player/aim/distance_check.h"
#include "player/aim/range.h"
#include "player/aim/target_utililty.h"
#include "player/weapons/weapon_fixture.h"

namespace VeldmarkStudio::Brannock::Testing {
namespace {

// Counts fire starts in a member rather than a local, since the listener captures this and goes on
// counting after Starts returns.
class AimTest : public WeaponWorld {
protected:
    // The controller's relays, as the player controller makes them.
    void Relay() {
        // Until Relay is called a test sets autoFire's input by hand. Afterwards lookAt and
        // rayCheck supply it.
        parts.lookAt->AimEvent().AddListener([this] { parts.autoFire->aimEvent.Invoke(); });
        parts.lookAt->ReleaseEvent().AddListener([this] { parts.autoFire->releaseEvent.Invoke(); });
        // Each ray report overwrites the flag, so a value set by hand lasts only until the next
        // report.
        parts.rayCheck->RayHitEvent.AddListener([this](bool hit) { parts.autoFire->IsSightAlimentComplete = hit; });
    }
    // Call this once for each player built and before firing can begin. Read the count from
    // starts, which changes after this returns.
    int Starts() {
        int n = 0;
        parts.autoFire->StartEvent().AddListener([this] { ++starts; });
        return n;
    }
    // googletest makes a new fixture for each test, so this begins at 0. A test that builds
    // several players has to clear it itself.
    int starts = 0;
};

// Seen from the origin, far is 9 away, left and right are both 3 away, and near is about 1.41 away
// (the root of 1 + 1).
TEST(TargetUtililtyTest, NearestTargetTiesGoToTheEarlierEntry) {
    Engine::World world;
    auto at = [&](const char* name, Engine::Vector3 p) {
        Engine::GameObject* o = world.CreateGameObject(name);
        o->transform()->SetPosition(p);
        return o->transform();
    };
    Engine::Transform* me = at("me", {0, 0, 0});
    Engine::Transform* far = at("far", {0, 0, 9});
    Engine::Transform* left = at("left", {-3, 0, 0});
    Engine::Transform* right = at("right", {3, 0, 0});
    Engine::Transform* near = at("near", {0, 1, 1});
    using Common::TargetUtililty;
    struct Case {
        std::vector<Engine::Transform*> list;
        Engine::Transform* expected;
    };
    // The third and fourth rows hold the same bodies in a different order, so only the order can
    // decide between the two at distance 3. The last row puts a null entry first: it must be
    // skipped, not end the search.
    const Case cases[] = {
        {{}, nullptr},
        {{far}, far},
        {{far, left, right}, left},
        {{far, right, left}, right},
        {{nullptr, far, near, left}, near},
    };
    for (const Case& c : cases) EXPECT_EQ(TargetUtililty::GetNearestTarget(c.list, me), c.expected);
}

// The pivot sits 1.2 above the body's feet: a body at y = -1.2 puts it level with the player.
TEST_F(AimTest, AimsUpToTheAimDistanceAndRaisesEachEventOncePerTransition) {
    BuildPlayer(0, 0);
    int aims = 0;
    int releases = 0;
    parts.lookAt->AimEvent().AddListener([&] { ++aims; });
    parts.lookAt->ReleaseEvent().AddListener([&] { ++releases; });
    // The body stands exactly at AimDistance, which still counts as in range. With the pivot level
    // with the player, the distance is the z value alone.
    TargetBody* target = Target(Engine::Vector3{0.0f, -1.2f, parts.lookAt->AimDistance});
    // Ten frames and still one aim event: it is raised on the change of state, not on each frame
    // spent aiming.
    Step(10);
    EXPECT_EQ(parts.lookAt->CurrentState, LookAtAimedTarget::State::Aim);
    EXPECT_EQ(aims, 1);
    EXPECT_EQ(releases, 0);
    // A failed check ends the test here, before the next lines go through the pointer.
    ASSERT_NE(AimMaker::Instance, nullptr);
    EXPECT_EQ(AimMaker::Instance->Target.get(), target->transform()->Find("AimPivot"));
    EXPECT_TRUE(AimMaker::Instance->Model->gameObject()->activeSelf());

    // One hundredth past the limit is enough to release, so aiming has no wider margin for letting
    // go than for picking up.
    target->transform()->SetPosition(Engine::Vector3{0.0f, -1.2f, parts.lookAt->AimDistance + 0.01f});
    Step(10);
    EXPECT_EQ(parts.lookAt->CurrentState, LookAtAimedTarget::State::Release);
    EXPECT_EQ(aims, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(AimMaker::Instance->Model->gameObject()->activeSelf());
    EXPECT_EQ(AimMaker::Instance->Target.get(), nullptr);
}

TEST_F(AimTest, TheSearchNeedsAPivotAndReportsOnlyWhileAPlayerStands) {
    BuildPlayer(0, 0);
    Engine::GameObject* noPivot = Make("NoPivot");
    noPivot->transform()->SetPosition(Engine::Vector3{0.0f, 0.0f, 2.0f});
    // This object is put on the list by hand and has no AimPivot child, so being listed is not
    // enough to become the target.
    AimTargets::Add(noPivot->transform());
    Step(2);
    EXPECT_EQ(parts.findAimTarget->target.get(), nullptr) << "a monster without a pivot cannot be aimed at";
    // It stands at 2, nearer than the body added next at 5, and is taken off so that the second
    // half concerns that body alone.
    AimTargets::Remove(noPivot->transform());

    TargetBody* target = Target(Engine::Vector3{0.0f, 0.0f, 5.0f});
    int reports = 0;
    parts.findAimTarget->UpdatePositionEvent().AddListener([&](Engine::Vector3) { ++reports; });
    Step(2);
    EXPECT_GT(reports, 0);
    // The reported point is the pivot's place, not the position of the body's root.
    EXPECT_EQ(parts.findAimTarget->Point(), target->transform()->Find("AimPivot")->position());
    // Changing the tag is all that marks the player as fallen here. The count is cleared next, so
    // that only reports after the change are seen.
    player->SetTag("DeadPlayer");
    reports = 0;
    Step(2);
    EXPECT_EQ(reports, 0);
    EXPECT_NE(parts.findAimTarget->target.get(), nullptr) << "the search keeps its target";
}

// A registered live list replaces the built-in one: the monsters' list feeds the aim this way.
TEST_F(AimTest, ARegisteredSourceFeedsTheSearch) {
    // Holds plain pointers and does no range check, so the index must stay below AimTargetCount.
    class Source final : public IAimTargetSource {
    public:
        [[nodiscard]] int AimTargetCount() const override { return static_cast<int>(items.size()); }
        [[nodiscard]] Engine::Transform* AimTargetAt(int i) const override { return items[static_cast<std::size_t>(i)]; }
        std::vector<Engine::Transform*> items;
    } source;
    BuildPlayer(0, 0);
    Target(Engine::Vector3{0.0f, 0.0f, 2.0f});  // on the built-in list, not in the source
    TargetBody* listed = Target(Engine::Vector3{0.0f, 0.0f, 6.0f});
    // Only the body at 6 is in the source, although one at 2 is on the built-in list. Choosing the
    // farther one shows that the source replaces the list and is not merged with it.
    source.items = {listed->transform()};
    AimTargets::SetSource(&source);
    Step(2);
    EXPECT_EQ(parts.findAimTarget->target.get(), listed->transform()->Find("AimPivot"));
    // The source is a local object, so it must be unregistered before the test returns. The search
    // then goes back to the built-in list, where the body at 2 is nearer.
    AimTargets::ClearSource(&source);
    Step(2);
    EXPECT_NE(parts.findAimTarget->target.get(), listed->transform()->Find("AimPivot"));
}

TEST_F(AimTest, FireNeverStartsWithoutSight) {
    BuildPlayer(0, 0);
    Starts();
    parts.autoFire->IsSightAlimentComplete = false;
    parts.autoFire->aimEvent.Invoke();
    // The aim event alone starts nothing, however many frames pass.
    Step(30);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(Launcher()->firing);
    // The earlier aim is remembered: gaining sight starts fire on the next frame without a second
    // aim event.
    parts.autoFire->IsSightAlimentComplete = true;
    Step(1);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(Launcher()->firing);
    // Release stops the launcher within the call, as no frame runs before the check.
    parts.autoFire->releaseEvent.Invoke();
    EXPECT_FALSE(Launcher()->firing);
}

// The whole loop with real rays: a crate between the player and the body blocks the sight, so
// nothing is fired; once it is gone the player fires until the body falls.
TEST_F(AimTest, PropsBlockTheSightAndAClearViewFiresUntilTheBodyFalls) {
    BuildPlayer(2, 0);
    Relay();
    TargetBody* target = Target(Engine::Vector3{0.0f, 0.0f, 6.0f}, 60);
    Engine::GameObject* crate = Make("Crate");
    crate->SetLayer(Engine::Layers::Props);
    // The crate is halfway to the body at z = 6 and at pivot height, 1.2, so it lies across the
    // line of sight.
    crate->transform()->SetPosition(Engine::Vector3{0.0f, 1.2f, 3.0f});
    crate->AddComponent<Engine::BoxCollider>();
    // The crate was moved after it was made, so physics is brought up to date before the first ray
    // is cast.
    Engine::Physics::SyncTransforms();
    int shots = 0;
    Launcher()->TriggerEvent().AddListener([&] { ++shots; });
    // The state still reaches Aim with the crate in the way. Only the sight flag holds fire back,
    // which is why both are checked.
    Step(100);
    EXPECT_EQ(parts.lookAt->CurrentState, LookAtAimedTarget::State::Aim);
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(target->DamageCount(), 0);

    Engine::Object::Destroy(crate);
    Step(150);
    EXPECT_GT(shots, 0);
    EXPECT_TRUE(target->IsDead());
    // These frames give the body time to fall. up().y is 1 when upright, and below 0.1 means
    // tilted by more than about 84 degrees.
    Step(60);
    EXPECT_LT(target->transform()->up().y, 0.1f) << "a dead body lies down";
    EXPECT_EQ(parts.lookAt->CurrentState, LookAtAimedTarget::State::Release) << "the dead are not aimed at";
    EXPECT_FALSE(Launcher()->firing);
}

// With the sight clear all the time, an empty magazine holds fire for the reload time (counted
// in frames whose summed time reaches it) and firing resumes without a new aim.
TEST_F(AimTest, AReloadHoldsFireForTheReloadTime) {
    // Two different times show that the wait follows ReloadTime and is not a fixed length.
    for (const float reload : {2.0f, 0.5f}) {
        SCOPED_TRACE(reload);
        BuildPlayer(0, 0);
        parts.autoFire->ReloadTime = reload;
        // Both passes share one fixture, so the count left by the first has to be cleared.
        starts = 0;
        Starts();
        int reloadStarts = 0;
        int reloadEnds = 0;
        parts.autoFire->StartReloadEvent().AddListener([&] { ++reloadStarts; });
        parts.autoFire->EndReloadEvent().AddListener([&] { ++reloadEnds; });
        parts.autoFire->IsSightAlimentComplete = true;
        parts.autoFire->aimEvent.Invoke();
        // No frame has run since the aim event: with sight already complete, it starts fire at
        // once.
        ASSERT_EQ(starts, 1);

        CurrentGun()->Reload();  // as the last cartridge does
        const float emptiedAt = Engine::Time::time();
        float resumedAt = -1.0f;
        // Added after the first start, so the first call it gets is the one that resumes fire.
        // Later starts leave the time alone.
        parts.autoFire->StartEvent().AddListener([&] {
            if (resumedAt < 0.0f) resumedAt = Engine::Time::time();
        });
        EXPECT_EQ(parts.autoFire->fireState, AutoFireControlInputBasedOnGunSetting::FireState::Reloading);
        EXPECT_EQ(reloadStarts, 1);
        parts.autoFire->aimEvent.Invoke();  // an aim transition during the reload starts nothing
        // With frames of 0.02 s, a reload of 2 s gives 98 steps and one of 0.5 s gives 23,
        // stopping just short of the end. The four steps further down then cross it.
        Step(static_cast<int>(reload / kStep) - 2);
        EXPECT_EQ(starts, 1);
        EXPECT_FALSE(Launcher()->firing);
        Step(4);
        EXPECT_EQ(starts, 2);
        EXPECT_EQ(reloadEnds, 1);
        EXPECT_TRUE(Launcher()->firing);
        // The small allowance covers rounding in the summed float times. The upper limit lets fire
        // resume up to two frames late.
        EXPECT_GE(resumedAt - emptiedAt, reload - 1e-4f);
        EXPECT_LE(resumedAt - emptiedAt, reload + 2.0f * static_cast<float>(kStep));
        // The state reads Stoped even though the launcher is firing, so fireState does not tell
        // whether shots are being fired. Use the launcher's flag for that.
        EXPECT_EQ(parts.autoFire->fireState, AutoFireControlInputBasedOnGunSetting::FireState::Stoped);
        Engine::Object::Destroy(player);
        Step();
    }
}

// A reload begun between frames or inside a frame's updates (a resurrection's restart) holds
// fire for the smallest number of frames whose time reaches the reload time, never a frame less.
TEST_F(AimTest, AReloadCountsEachFrameOnce) {
    struct Case {
        float reload;
        int frames;  // of 0.02 s
    };
    // 0.51 / 0.02 is 25.5, so 26 frames, and 0.11 / 0.02 is 5.5, so 6. Both times end in
    // mid-frame, which keeps float rounding from shifting the count.
    const Case cases[] = {{0.51f, 26}, {0.11f, 6}};
    for (const bool inUpdate : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (inUpdate ? "in an update, " : "between frames, ") << c.reload);
            BuildPlayer(0, 0);
            parts.autoFire->IsSightAlimentComplete = true;
            // -1 means not seen yet, and the assertions below rely on it to catch an event that
            // never came.
            std::int64_t begun = -1;
            std::int64_t resumed = -1;
            parts.autoFire->StartReloadEvent().AddListener([&] { begun = Engine::Time::frameCount(); });
            parts.autoFire->StartEvent().AddListener([&] {
                if (resumed < 0) resumed = Engine::Time::frameCount();
            });
            // resumed keeps the first start it sees, so fire must not begin in these two frames.
            // The test raises no aim event itself.
            Step(2);
            parts.autoFire->ReloadTime = c.reload;
            if (inUpdate) Make("Caller")->AddComponent<CallInUpdate>()->call = [this] { parts.autoFire->Restart(); };
            else parts.autoFire->Restart();
            // The five spare frames let a late resumption show up as a wrong count, not as a
            // missing event.
            Step(c.frames + 5);
            ASSERT_GE(begun, 0);
            ASSERT_GE(resumed, 0);
            EXPECT_EQ(resumed - begun, c.frames);
            Engine::Object::Destroy(player);
            Step();
        }
    }
}

TEST_F(AimTest, AllStopFreezesTheCycleUntilARestart) {
    BuildPlayer(0, 0);
    Starts();
    int reloadStarts = 0;
    parts.autoFire->StartReloadEvent().AddListener([&] { ++reloadStarts; });
    parts.autoFire->IsSightAlimentComplete = true;
    // Once stopped, neither an aim nor an emptied magazine has any effect, though sight is
    // complete throughout.
    parts.autoFire->AllStop();
    parts.autoFire->aimEvent.Invoke();
    CurrentGun()->Reload();
    Step(150);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(reloadStarts, 0);

    parts.autoFire->ReloadTime = 1.0f;
    // The reload time is still waited out, only without its start event. One second is 50 frames
    // of 0.02 s, so nothing has started after 45 and fire has begun after 55.
    parts.autoFire->RestartNoReload();
    Step(45);
    EXPECT_EQ(starts, 0);
    Step(10);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(reloadStarts, 0) << "no reload animation when play starts";

    parts.autoFire->AllStop();
    parts.autoFire->Restart();
    EXPECT_EQ(reloadStarts, 1) << "a resurrection reloads";
    // Aiming and releasing during the reload neither adds a start nor cancels the one at its end.
    // The 60 frames below outlast the 50 of the reload, taking starts from 1 to 2.
    parts.autoFire->aimEvent.Invoke();
    parts.autoFire->releaseEvent.Invoke();
    Step(60);
    EXPECT_EQ(starts, 2) << "connected once: the reload's end starts firing once";
}

TEST_F(AimTest, DistanceCheckClosesOnce) {
    Engine::GameObject* item = Make("Item");
    auto* check = item->AddComponent<DistanceCheck>();
    Engine::GameObject* who = Make("Who");
    who->transform()->SetPosition(Engine::Vector3{5.0f, 0.0f, 0.0f});
    check->UseTarget = true;
    check->Target = who;
    // The item stays at the origin, so the x of Who is the distance that is compared with this
    // limit.
    check->MixDistance = 2.5f;
    int closes = 0;
    check->CloseEvent.AddListener([&] { ++closes; });
    Step(2);
    EXPECT_EQ(closes, 0);
    EXPECT_FLOAT_EQ(check->distance, 5.0f);
    // Exactly 2.5 already closes it, so the limit itself is included.
    who->transform()->SetPosition(Engine::Vector3{2.5f, 0.0f, 0.0f});
    Step(2);
    // Going out to 9 and back to 1 crosses the limit again, yet the event must not repeat: Close
    // stays set once reached.
    who->transform()->SetPosition(Engine::Vector3{9.0f, 0.0f, 0.0f});
    Step(2);
    who->transform()->SetPosition(Engine::Vector3{1.0f, 0.0f, 0.0f});
    Step(2);
    EXPECT_EQ(closes, 1);
    check->Reset(Engine::Vector3{0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(check->Close) << "a new target does not reopen it";
}

TEST_F(AimTest, ARangeHearsOnlyItsLayer) {
    Engine::GameObject* ring = Make("Range");
    Engine::GameObject* visual = Make("Visual", ring->transform());
    auto* range = ring->AddComponent<Veldmark::SurvivalGame::Range>();
    // The argument is a diameter: 4 gives a collider radius of 2, and the visual child is scaled
    // by the full 4.
    range->SetRange(4.0f);
    EXPECT_FLOAT_EQ(ring->GetComponent<Engine::SphereCollider>()->radius(), 2.0f);
    EXPECT_EQ(visual->transform()->localScale(), (Engine::Vector3{4.0f, 4.0f, 4.0f}));
    std::vector<std::string> heard;
    range->triggerEnterEvent.AddListener([&](Engine::Transform* t) { heard.push_back("in " + t->gameObject()->name()); });
    range->triggerExitEvent.AddListener([&](Engine::Transform* t) { heard.push_back("out " + t->gameObject()->name()); });
    // Walkers begin at 10, well outside the radius of 2, so that going in is a real crossing. The
    // kinematic body lets the test place them through their transform without forces moving them.
    auto walker = [&](const char* name, int layer) {
        Engine::GameObject* o = Make(name);
        o->SetLayer(layer);
        o->transform()->SetPosition(Engine::Vector3{10.0f, 0.0f, 0.0f});
        o->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
        o->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        return o;
    };
    Engine::GameObject* zombie = walker("Zombie", Engine::Layers::Zombie);
    Engine::GameObject* other = walker("Other", Engine::Layers::Monster);
    Step(2);
    // Both now stand 1 from the centre, well inside, and on the same frame. Only their layers can
    // make the range treat them differently.
    zombie->transform()->SetPosition(Engine::Vector3{1.0f, 0.0f, 0.0f});
    other->transform()->SetPosition(Engine::Vector3{-1.0f, 0.0f, 0.0f});
    Step(2);
    zombie->transform()->SetPosition(Engine::Vector3{10.0f, 0.0f, 0.0f});
    Step(2);
    // Comparing the whole list also catches repeated events and anything heard from the walker on
    // the Monster layer.
    EXPECT_EQ(heard, (std::vector<std::string>{"in Zombie", "out Zombie"}));
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Testing
