// Named monsters: the anger cycle, the anger controllers, the boss bar and the air-strike gauge.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cards/card_property.h"
#include "monsters/character_attack_module.h"
#include "monsters/finite_state_machine.h"
#include "monsters/health/combat_world.h"
#include "monsters/named/anger_controllers.h"
#include "monsters/named/anger_gauge.h"
#include "monsters/named/combat_hud.h"
#include "monsters/named/named_monster_mode_module.h"
#include "monsters/named/ui_named_monster_bar.h"
#include "platform/camera/camera_shaker.h"
#include "platform/navigation/navigation.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"

namespace Brannock::Testing {
namespace {

using VeldmarkStudio::Brannock::AngerGaugePresenter;
using VeldmarkStudio::Brannock::CardProperty;
using VeldmarkStudio::Brannock::ICharacterModeModule;
using VeldmarkStudio::Brannock::IFiniteStateMachine;
using VeldmarkStudio::Brannock::NamedModeParts;
using VeldmarkStudio::Brannock::NamedMonsterModeModule;
using VeldmarkStudio::Brannock::UINamedMonsterBarPresenter;
using Mode = ICharacterModeModule::Mode;

// Follows named monsters from the bare anger timer up to whole spawned monsters with their boss
// bar and air-strike gauge. The timer is tested alone by ticking it by hand; the other tests share
// a fixture that puts the bar and the gauge on a canvas before a monster is spawned, then step
// game time and read speeds, fill amounts and alphas. Most checks sit just before and just after
// an expected moment, so the waits within a test add up and their order matters.
TEST(NamedMonsterModeModuleTest, AngerStartsAt10_24_36_46_56AndEachFitLasts5Seconds) {
    // The calm spells last 10, 9, 7, 5 and 5 seconds: they shorten by 1, then by 2, until the
    // minimum of 5 holds them.
    NamedMonsterModeModule mode(NamedModeParts{10.0f, 5.0f, 5.0f, 1.0f, nullptr});
    std::vector<std::pair<double, Mode>> announced;
    constexpr double kStep = 0.01;
    double t = 0.0;
    // The listener reads the time by reference, and the time moves on after the tick, so a switch
    // is stamped with the time at which its tick began.
    mode.ActivateModeEvent().AddListener([&](Mode m) { announced.emplace_back(t, m); });
    // Long enough for the switch at 61 and short of the next one, which a calm of 5 seconds puts
    // at 66, so exactly ten switches are expected.
    while (t < 62.0) {
        mode.Tick(static_cast<float>(kStep));
        t += kStep;
    }
    const std::vector<std::pair<double, Mode>> expected = {
        {10, Mode::Anger}, {15, Mode::Normal}, {24, Mode::Anger}, {29, Mode::Normal}, {36, Mode::Anger},
        {41, Mode::Normal}, {46, Mode::Anger}, {51, Mode::Normal}, {56, Mode::Anger}, {61, Mode::Normal},
    };
    // Stops the test on a wrong count, since the loop below indexes both lists by the same number.
    ASSERT_EQ(announced.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // Announced at the tick after the switch.
        EXPECT_NEAR(announced[i].first, expected[i].first, 0.05);
        EXPECT_EQ(announced[i].second, expected[i].second);
    }
    EXPECT_FLOAT_EQ(mode.normalModeTime, 5.0f);  // never below the minimum
}

class NamedTest : public CombatWorldTest {
protected:
    void SetUp() override {
        CombatWorldTest::SetUp();
        Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas("Canvas");
        bar = VeldmarkStudio::Brannock::BuildNamedMonsterBar(canvas->transform());
        gauge = VeldmarkStudio::Brannock::BuildAngerGauge(canvas->transform());
    }
    UINamedMonsterBarPresenter* bar = nullptr;
    AngerGaugePresenter* gauge = nullptr;

    // Makes a resistance owned by the fixture. Each one is allocated separately, so the pointers
    // handed out to records stay valid while the list grows.
    CardProperty* Resistance(CardProperty::PropertyType type, int value, const char* title) {
        auto p = std::make_unique<CardProperty>();
        p->type = type;
        p->value = value;
        p->title = title;
        properties_.push_back(std::move(p));
        return properties_.back().get();
    }

    // Counts the lines on show. An entry may refer to an item already destroyed, so the reference
    // is checked before its object is asked whether it is active.
    int VisibleItems() const {
        int n = 0;
        for (const auto& item : bar->ResistanceItemList) n += item.get() != nullptr && item->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }

private:
    std::vector<std::unique_ptr<CardProperty>> properties_;
};

TEST_F(NamedTest, AngryNamedMonsterRunsFasterBurnsAndCalmsDown) {
    Engine::GameObject* jeff = SpawnReady(Record(ID::Jeff, 4.0f, 2.0f), {0.0f, 0.0f, -40.0f});
    auto* agent = jeff->GetComponent<Engine::NavMeshAgent>();
    auto* anger = jeff->GetComponent<VeldmarkStudio::Brannock::JeffAngerController>();
    ASSERT_NE(anger, nullptr);
    ASSERT_NE(jeff->GetComponent<Monster>()->angerController, nullptr);
    anger->SetActiveAnger(true);
    EXPECT_FLOAT_EQ(agent->speed(), 10.0f);
    ASSERT_NE(anger->AngerEffect.get(), nullptr);
    EXPECT_EQ(anger->AngerEffect->transform()->parent(), jeff->transform());
    EXPECT_EQ(anger->AngerEffect->transform()->localPosition(), Engine::Vector3(0.0f, 0.5f, 0.0f));
    // Turning anger on twice must not stack a second effect; the children are counted by name
    // because the controller's own reference would show just one of them.
    anger->SetActiveAnger(true);  // one effect only
    int effects = 0;
    for (const Engine::Transform* child : jeff->transform()->children()) {
        effects += child->gameObject()->name() == VeldmarkStudio::Brannock::AngerControllerBase::kDefaultEffect ? 1 : 0;
    }
    EXPECT_EQ(effects, 1);
    anger->SetActiveAnger(false);
    EXPECT_FLOAT_EQ(agent->speed(), anger->defaultSpeed);
    Frames(1);
    EXPECT_EQ(anger->AngerEffect.get(), nullptr);
}

TEST_F(NamedTest, NamedMonsterGoesAngryOnItsTimerAndItsDeathEndsTheAnger) {
    Engine::GameObject* atlas = SpawnReady(Record(ID::Atlas, 4.0f, 2.0f), {0.0f, 0.0f, -40.0f});
    IFiniteStateMachine* fsm = atlas->GetComponent<Monster>()->FSM;
    auto* agent = atlas->GetComponent<Engine::NavMeshAgent>();
    // Looks half a second before and half a second after the 10 second mark, which leaves room for
    // the time at which the timer started.
    Seconds(9.5);
    EXPECT_FALSE(fsm->IsAngry());
    Seconds(1.0);
    EXPECT_TRUE(fsm->IsAngry());
    EXPECT_FLOAT_EQ(agent->speed(), 12.0f);
    // With one point of health left, a hit of 1 kills.
    atlas->GetComponent<HealthBar>()->ResetHealth(1);
    Damage(atlas, 1);
    // No frame is stepped after the hit, so the death itself has to end the anger and give the
    // speed back, without waiting for a later update.
    EXPECT_EQ(atlas->GetComponent<VeldmarkStudio::Brannock::AtlasAngerController>()->AngerEffect.get(), nullptr);
    EXPECT_FLOAT_EQ(agent->speed(), atlas->GetComponent<VeldmarkStudio::Brannock::AtlasAngerController>()->defaultSpeed);
}

TEST_F(NamedTest, AngryDiogoThrowsEveryOneAndAHalfSecondsAndCalmReturnsToItsRecord) {
    MonsterSettings* record = Record(ID::Diogo, 4.0f, 2.0f);
    // Set apart from the angry delay of 1.5, so that the return to the record's own value can be
    // seen.
    record->_attackDelay = 3.0f;
    Engine::GameObject* diogo = SpawnReady(record, {0.0f, 0.0f, -40.0f});
    auto* anger = diogo->GetComponent<VeldmarkStudio::Brannock::DiogoAngerController>();
    ASSERT_NE(anger, nullptr);
    auto* attack = diogo->GetComponent<Monster>()->FSM->GetCharacterAttackModule();
    ASSERT_NE(attack, nullptr);
    anger->SetActiveAnger(true);
    EXPECT_FLOAT_EQ(attack->AttackDelay(), 1.5f);
    anger->SetActiveAnger(false);
    EXPECT_FLOAT_EQ(attack->AttackDelay(), 3.0f);
    anger->SetActiveAnger(true);
    EXPECT_FLOAT_EQ(attack->AttackDelay(), 1.5f);
}

TEST_F(NamedTest, BossBarComesUpAfterAssemblyListsResistancesOneByOneAndFollowsHealth) {
    MonsterSettings* record = Record(ID::Glover, 4.0f, 2.0f);
    record->_name = "Glover";
    record->_propertys = {Resistance(CardProperty::PropertyType::PistolDamageResistance, -30, "Pistol"),
                          Resistance(CardProperty::PropertyType::ShotgunDamageResistance, -20, "Shotgun"),
                          Resistance(CardProperty::PropertyType::AirStrikeDamageResistance, -40, "Air strike")};
    Engine::GameObject* glover = SpawnReady(record, {0.0f, 0.0f, -40.0f});
    // The bar is still down after 6.4 seconds and up after 6.6, so its appearance falls between
    // the two.
    Seconds(6.4);
    EXPECT_FALSE(bar->IsActivate());
    Seconds(0.2);
    ASSERT_TRUE(bar->IsActivate());
    EXPECT_EQ(bar->monsterSetting, record);
    ASSERT_EQ(bar->ResistanceItemList.size(), 3u);
    // No growth is set on these properties, so the line shows the base value as it stands.
    EXPECT_EQ(bar->ResistanceItemList[0]->Shown(), "Pistol -30%");
    // One line under the other.
    for (std::size_t i = 1; i < bar->ResistanceItemList.size(); ++i) {
        const auto* above = bar->ResistanceItemList[i - 1]->GetComponent<Engine::UI::RectTransform>();
        const auto* below = bar->ResistanceItemList[i]->GetComponent<Engine::UI::RectTransform>();
        EXPECT_FLOAT_EQ(above->anchoredPosition().y - below->anchoredPosition().y, UINamedMonsterBarPresenter::kItemLine);
    }

    // Items at 1.0, 1.5 and 2.0 s after the bar appears (it appeared within the last 0.1 s).
    Seconds(0.85);
    // With the bar up for at most 0.1 s at the start, its age here is 0.85 to 0.95 s, short of the
    // first item. The next waits bring it to about 1.05, 1.55 and 2.05 s, each just past the
    // moment of one more item.
    EXPECT_EQ(VisibleItems(), 0);
    Seconds(0.2);
    EXPECT_EQ(VisibleItems(), 1);
    Seconds(0.5);
    EXPECT_EQ(VisibleItems(), 2);
    Seconds(0.5);
    EXPECT_EQ(VisibleItems(), 3);
    // Gone 7.5 s after the last, and destroyed half a second later.
    Seconds(7.2);
    // The bar's age is now 9.25 to 9.35 s, just short of the 9.5 s at which the items go.
    EXPECT_EQ(VisibleItems(), 3);
    Seconds(0.4);
    EXPECT_EQ(VisibleItems(), 0);
    Seconds(0.6);
    // At an age of at least 10.25 s the half second between hiding and destroying is over, so the
    // list itself is empty and not merely hidden.
    EXPECT_TRUE(bar->ResistanceItemList.empty());

    auto* health = glover->GetComponent<HealthBar>();
    health->ResetHealth(200);
    Damage(glover, 50);
    // 150 of 200 left. The front bar jumps there at once, and the reset to 200 also has to set the
    // full amount it is measured against.
    EXPECT_FLOAT_EQ(bar->Health->fillAmount(), 0.75f);
    Frames(1);
    // The trailing bar moves 5 % of the way each frame.
    EXPECT_NEAR(bar->Background->fillAmount(), 0.9875f, 1e-4f);
    Seconds(3.0);
    // Each frame leaves 95 % of the gap, so after about 180 frames the original 0.25 has shrunk to
    // roughly 0.00002, well inside the tolerance.
    EXPECT_NEAR(bar->Background->fillAmount(), 0.75f, 1e-3f);

    // More than the 150 left, so the monster dies and the bar closes with it.
    Damage(glover, 500);
    EXPECT_FALSE(bar->IsActivate());
}

// The heading titles the resistances: it shows while they are listed, never over an empty list,
// and does not flash back when the bar goes at the monster's death.
TEST_F(NamedTest, TheResistanceHeadingShowsOnlyOverAListOfResistances) {
    const struct {
        const char* what;
        int resistances;
        float listed;  // heading alpha while the items are up
    } cases[] = {{"three resistances", 3, 1.0f}, {"none", 0, 0.0f}};
    // Both rows use the same bar, so the second also shows that nothing of the first row's list is
    // left to bring the heading up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MonsterSettings* record = Record(ID::Glover, 4.0f, 2.0f);
        for (int i = 0; i < c.resistances; ++i) {
            record->_propertys.push_back(Resistance(CardProperty::PropertyType::PistolDamageResistance, -10 * (i + 1), "Pistol"));
        }
        Engine::GameObject* glover = SpawnReady(record, {0.0f, 0.0f, -40.0f});
        const Engine::UI::CanvasGroup* heading = bar->View->ResistanceCanvasGroup.get();
        ASSERT_NE(heading, nullptr);
        Seconds(6.6);
        ASSERT_TRUE(bar->IsActivate());
        // About 0.8 to 0.9 s after the bar appears, before the first item at 1.0 s: the heading is
        // already fully shown by then.
        Seconds(0.8);
        EXPECT_FLOAT_EQ(heading->alpha(), c.listed) << "as the first items come";
        // Now close to 2 s after the bar appeared, between the second item and the third.
        Seconds(1.1);
        EXPECT_FLOAT_EQ(heading->alpha(), c.listed) << "while the items come one by one";
        // Some 11 s after the bar appeared, past both the hiding and the destroying of the items.
        Seconds(9.0);
        EXPECT_FLOAT_EQ(heading->alpha(), 0.0f) << "after the list is gone";
        glover->GetComponent<HealthBar>()->ResetHealth(1);
        Damage(glover, 1);
        ASSERT_FALSE(bar->IsActivate());
        // Looked at frame by frame for a third of a second, because a short flash could be over
        // before a single later check.
        for (int frame = 0; frame < 20; ++frame) {
            Frames(1);
            EXPECT_FLOAT_EQ(heading->alpha(), 0.0f) << "frame " << frame << " after the death";
        }
        Seconds(1.0);
    }
}

TEST_F(NamedTest, GaugeFillsPastFullAndAClickAlwaysEmptiesItAndCallsTheAirStrike) {
    int strikes = 0;
    // The hook is shared and the lambda refers to a local counter, so it must be taken out again
    // before this test ends.
    VeldmarkStudio::Brannock::AirStrikeHooks::Current().CallAirStrike = [&strikes] { ++strikes; };
    auto* view = gauge->View.get();
    Engine::UI::Button* button = view->BtnClick.get();
    EXPECT_FALSE(button->interactable());
    // 133 × 0.0075 = 0.9975, just under full; one more step gives 1.005 and turns the button live.
    for (int i = 0; i < 133; ++i) gauge->AddProgressValue(0.0075f);
    EXPECT_FALSE(view->IsLive());
    gauge->AddProgressValue(0.0075f);
    EXPECT_GE(gauge->progressValue, 1.0f);
    EXPECT_TRUE(view->IsLive());
    EXPECT_TRUE(button->interactable());
    for (int i = 0; i < 40; ++i) gauge->AddProgressValue(0.0075f);
    // 174 steps make 1.305: the value is not cut off at 1, so the click has to clear the surplus
    // too.
    EXPECT_GT(gauge->progressValue, 1.2f);

    // Goes through the button's event instead of calling the presenter, so the wiring between the
    // two is tested as well.
    button->onClick.Invoke();
    EXPECT_EQ(strikes, 1);
    EXPECT_FLOAT_EQ(gauge->progressValue, 0.0f);
    EXPECT_FLOAT_EQ(view->ProgressBar->fillAmount(), 0.0f);
    EXPECT_FALSE(view->IsLive());
    Seconds(1.05);
    // The shakes follow the press at about one and two seconds; these looks at 1.05 and 2.15 s
    // fall shortly after each.
    EXPECT_EQ(gauge->ShakesGiven(), 1);
    Seconds(1.1);
    EXPECT_EQ(gauge->ShakesGiven(), 2);

    // Without a stage the press is harmless.
    VeldmarkStudio::Brannock::AirStrikeHooks::Current().CallAirStrike = nullptr;
    // Well short of full: a direct call empties the gauge at any level, and the missing hook is
    // simply not called.
    gauge->AddProgressValue(0.3f);
    gauge->Clicked();
    EXPECT_FLOAT_EQ(gauge->progressValue, 0.0f);
}

// The air strike's two shakes: first the camera rattles sideways only, then it jolts up and down
// only.
TEST_F(NamedTest, AirStrikeShakesTheCameraSidewaysThenUpAndDown) {
    // The camera hangs under a mount so that its local position can be read as the offset the
    // shaker gives it.
    Engine::GameObject* mount = Make("Camera Mount");
    Engine::GameObject* camera = Make("Main Camera", mount->transform());
    gauge->cameraHitShaker = camera->AddComponent<Engine::CameraShaker>();
    Frames(2);
    gauge->AddProgressValue(1.0f);
    gauge->Clicked();
    struct Window {
        const char* what;
        double from, to;  // seconds after the press
        Engine::Vector3 moves;  // which local axes may move
    };
    // The gaps between the windows, 0.95 to 1.0 and 2.05 to 2.15, keep the changeovers out of the
    // measurement.
    const Window windows[] = {
        {"before the planes", 0.0, 0.95, {0.0f, 0.0f, 0.0f}},
        {"sideways", 1.0, 2.05, {1.0f, 0.0f, 0.0f}},
        {"up and down", 2.15, 3.0, {0.0f, 1.0f, 0.0f}},
    };
    double t = 0.0;
    for (const Window& w : windows) {
        SCOPED_TRACE(w.what);
        Engine::Vector3 most{};
        // Frames up to the start of the window are stepped without being measured; the clock runs
        // on from one window to the next.
        while (t < w.from) {
            Frames(1);
            t += 1.0 / 60.0;
        }
        while (t < w.to) {
            Frames(1);
            t += 1.0 / 60.0;
            const Engine::Vector3 p = camera->transform()->localPosition();
            // Keeps the largest offset seen on each axis in either direction, since a shake may
            // pass through zero on the frame looked at.
            most = {std::max(most.x, std::fabs(p.x)), std::max(most.y, std::fabs(p.y)), std::max(most.z, std::fabs(p.z))};
        }
        // An axis that should move must pass 0.02. One that should stay still is also held to
        // 0.001 below, as a small wobble would slip under the first limit.
        EXPECT_EQ(most.x > 0.02f, w.moves.x > 0.0f) << most.x;
        EXPECT_EQ(most.y > 0.02f, w.moves.y > 0.0f) << most.y;
        EXPECT_LT(most.z, 0.001f);
        if (w.moves.x == 0.0f) {
            EXPECT_LT(most.x, 0.001f);
        }
        if (w.moves.y == 0.0f) {
            EXPECT_LT(most.y, 0.001f);
        }
    }
}

// A resistance line reads the effect's title, its value at the monster's level with the growth
// rounded the way the cards round it (halves to even, added to the base value), and "%".
TEST_F(NamedTest, ResistanceLineShowsTitleIconAndLevelValue) {
    struct Case {
        int value;
        float growth;
        int level;
        const char* description;
    };
    // Halves go to the even neighbour: 2.5 becomes 2 and gives -13, while 7.5 becomes 8 and gives
    // -7. Rounding halves away from zero would turn the second row into -12. A falling growth
    // works the same way: -40 + 2 × -1.5 = -43.
    const Case cases[] = {
        {-30, 0.0f, 4, "-30%"},
        {-15, 2.5f, 1, "-13%"},  // -15 + round(2.5): not the -12.5 of the sum rounded
        {-15, 2.5f, 3, "-7%"},   // -15 + round(7.5)
        {-40, -1.5f, 2, "-43%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        CardProperty* p = Resistance(CardProperty::PropertyType::PistolDamageResistance, c.value, "Pistol");
        p->increasedValuePerLevelUp = c.growth;
        p->icon = "Icon_Pistol";
        Engine::GameObject* item = Engine::Instantiate(VeldmarkStudio::Brannock::kResistanceItemTemplate);
        ASSERT_NE(item, nullptr);
        auto* presenter = item->GetComponent<VeldmarkStudio::Brannock::UIResistanceItemPresenter>();
        // The property goes in first, since the update for a level works out its text from it.
        presenter->SetProperty(p);
        presenter->UpdateInfo(c.level);
        const auto* view = presenter->View.get();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Name->text(), "Pistol");
        EXPECT_EQ(view->Description->text(), c.description);
        EXPECT_EQ(view->Icon->sprite(), "Icon_Pistol");
        // It fades in over a quarter of a second.
        presenter->SetActivate(true);
        // Activation starts the fade from nothing, so the line is still invisible in the same
        // frame; 0.3 s later the quarter second is over.
        EXPECT_FLOAT_EQ(view->CanvasGroup->alpha(), 0.0f);
        Seconds(0.3);
        EXPECT_FLOAT_EQ(view->CanvasGroup->alpha(), 1.0f);
        Engine::Object::Destroy(item);
    }
}

TEST_F(NamedTest, MonsterHitsFillTheGauge) {
    Engine::GameObject* m = SpawnReady(Record(ID::WeakZombie), {0.0f, 0.0f, -40.0f});
    // The monster has to hold the very gauge the fixture built, or its hits would fill something
    // else.
    ASSERT_EQ(m->GetComponent<Monster>()->angerGaugePresenter, gauge);
    m->GetComponent<Monster>()->Hit({});
    m->GetComponent<Monster>()->Hit({});
    // Two hits with default data add two steps of 0.0075, the same step the gauge test adds by
    // hand.
    EXPECT_FLOAT_EQ(gauge->progressValue, 2.0f * 0.0075f);
}

}  // namespace
}  // namespace Brannock::Testing
