// The map chooser and the round chooser: unlocks by level, the arrows, the starting rounds
// offered for the furthest round reached, and the energy each choice costs.
#include <gtest/gtest.h>

#include "lobby_fixture.h"

namespace VeldmarkStudio::Brannock::Testing {
namespace {

// Adds nothing to LobbyTest; it only gives these tests a suite name of their own.
class MapAndRoundTest : public LobbyTest {};

TEST_F(MapAndRoundTest, ALockedMapShowsThePadlockAndTheLevelNeededAndCannotBeStartedWith) {
    // Has to be set before Build, which makes one map for each entry. The player is at level 0, so
    // this single map starts locked.
    unlockLevels = {2};
    Build();
    // With character, gun and ammo granted, the locked map is the only one of these four
    // conditions not met, so the checks below are about the map alone.
    OwnLoadout();
    EXPECT_TRUE(tile->Lock);
    EXPECT_TRUE(Shown(tile->View->Lock));
    EXPECT_EQ(tile->View->Level->text(), "3") << "the level needed, counted from 1";
    EXPECT_FALSE(maps[0]->CanUse);
    EXPECT_FALSE(start->IsUsable());
    EXPECT_TRUE(Shown(guider->Map));
    // The arrows glow white at 100/255 and pulse.
    for (const auto& arrow : mapView->Btns) {
        const auto* image = arrow->GetComponent<Engine::UI::Image>();
        EXPECT_FLOAT_EQ(image->color().a, 100.0f / 255.0f);
    }
    // A quarter of a second, enough for the pulse to have grown the arrow past its normal size.
    Frames(15);
    EXPECT_GT(mapView->Btns[0]->transform()->localScale().x, 1.01f);

    // Pressed anyway (a shortcut or the bot): nothing is spent and no stage starts.
    const int before = Energy();
    // Called directly, as a press that gets past the button's disabled state would be.
    start->StartClick();
    // Half a second, so that a start with a delay or a transition would have shown itself by now.
    Frames(30);
    EXPECT_EQ(Energy(), before);
    EXPECT_EQ(stageStarts, 0);
    EXPECT_FALSE(Engine::UI::SceneTransition::IsTransitioning());

    // Reaching the level unlocks it.
    G::PlayerLevel = 2;
    // The level is given both in the static and as the argument, so the two agree whichever one is
    // read.
    mapPresenter->DoSynchronization(2);
    EXPECT_FALSE(tile->Lock);
    EXPECT_FALSE(Shown(tile->View->Lock));
    EXPECT_TRUE(maps[0]->CanUse);
    EXPECT_TRUE(start->IsUsable());
    EXPECT_FALSE(Shown(guider->Map));
    // Fully transparent: the glow belongs to the locked state and goes with it.
    EXPECT_FLOAT_EQ(mapView->Btns[0]->GetComponent<Engine::UI::Image>()->color().a, 0.0f);
}

TEST_F(MapAndRoundTest, TheArrowsStepWithinTheListAndTheChosenMapBecomesTheSelectionAndTheTarget) {
    Build();
    EXPECT_EQ(mapView->MaxMapIndex, 3);
    const struct {
        bool right;  // else left
        int index;
        bool leftShown, rightShown;
    } steps[] = {{false, 0, false, true}, {true, 1, true, true}, {true, 2, true, false}, {true, 2, true, false}, {false, 1, true, true}};
    for (const auto& s : steps) {
        s.right ? mapView->RightClick() : mapView->LeftClick();
        SCOPED_TRACE(s.index);
        EXPECT_EQ(G::Instance->SelectedMap(), s.index);
        EXPECT_EQ(G::MapSetting, maps[static_cast<std::size_t>(s.index)].get());
        EXPECT_EQ(mapView->Name->text(), "Map " + std::to_string(s.index));
        // The transition's target is the map's name, so choosing a map also chooses the scene that
        // a start would load.
        EXPECT_EQ(start->sceneTransition->sceneName(), "Map " + std::to_string(s.index));
        // An arrow is hidden as soon as there is no map left on its side.
        EXPECT_EQ(mapView->Btns[0]->gameObject()->activeSelf(), s.leftShown);
        EXPECT_EQ(mapView->Btns[1]->gameObject()->activeSelf(), s.rightShown);
        EXPECT_EQ(tile->View->Image->sprite(), "Icon " + std::to_string(s.index));
    }
}

TEST_F(MapAndRoundTest, OneMapHidesBothArrowsAndASavedIndexBeyondTheListFallsBack) {
    unlockLevels = {0};
    // Stores index 5 before the lobby exists, so Build meets a saved choice its one-map list can't
    // hold. The choice has to fall back to 0, in the saved index as well as in the static pointer.
    Make("Early GlobalDataController")->AddComponent<G>()->SetSelectedMap(5);
    Build();
    EXPECT_FALSE(mapView->Btns[0]->gameObject()->activeSelf());
    EXPECT_FALSE(mapView->Btns[1]->gameObject()->activeSelf());
    EXPECT_EQ(G::MapSetting, maps[0].get());
    EXPECT_EQ(G::Instance->SelectedMap(), 0);
}

// The starting rounds offered for a furthest round, and where a series of steps lands.
TEST_F(MapAndRoundTest, StepsStayWithinTheOfferedRoundsAndTheButtonsFollow) {
    enum Step { Up, Down, BigUp, BigDown };
    struct Expect {
        int round;  // 0-based choice after the step
        bool left, right, bigLeft, bigRight;
    };
    // In these rows the highest choice is the furthest round divided by 5, rounded down: 4 gives
    // 0, 23 gives 4 and 60 gives 12. A big step moves by 10, so from 12 it lands on 2. A second
    // one would fall below 0 and is ignored, not shortened.
    const struct Case {
        const char* name;
        int reached;
        Expect first;
        std::vector<std::pair<Step, Expect>> steps;
    } cases[] = {
        {"fresh map", 0, {0, false, false, false, false}, {{Up, {0, false, false, false, false}}, {Down, {0, false, false, false, false}}}},
        {"reached 4: only round 1", 4, {0, false, false, false, false}, {{BigUp, {0, false, false, false, false}}}},
        {"reached 23: rounds 1 to 5", 23, {4, true, false, false, false},
         {{Up, {4, true, false, false, false}}, {Down, {3, true, true, false, false}}, {BigDown, {3, true, true, false, false}}}},
        {"reached 60: big steps", 60, {12, true, false, true, false},
         {{BigDown, {2, true, true, false, true}}, {BigDown, {2, true, true, false, true}}, {BigUp, {12, true, false, true, false}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlockLevels = {0};
        // Build appends to the list, so without this maps[0] would still be the map of the
        // previous case.
        maps.clear();
        for (const auto& o : world.objects()) Engine::Object::Destroy(o.get());
        // Lets the old lobby go before a new one is built in the same world.
        Frames(1);
        Build({c.reached});
        // The choice is kept from 0 but shown from 1, so a choice of 4 reads "5". The chooser, the
        // static and the text must agree after each step.
        const auto check = [&](const Expect& e) {
            EXPECT_EQ(rounds->RoundCount(), e.round);
            EXPECT_EQ(G::SelectRound, e.round);
            EXPECT_EQ(RoundText(), std::to_string(e.round + 1));
            EXPECT_EQ(Shown(roundView->Lefts[0]), e.left);
            EXPECT_EQ(Shown(roundView->Rights[0]), e.right);
            EXPECT_EQ(Shown(roundView->Lefts[1]), e.bigLeft);
            EXPECT_EQ(Shown(roundView->Rights[1]), e.bigRight);
        };
        // Checked before any step: a newly built chooser stands on the highest round offered.
        check(c.first);
        for (const auto& [step, e] : c.steps) {
            switch (step) {
                case Up: roundView->RightClick(); break;
                case Down: roundView->LeftClick(); break;
                case BigUp: roundView->DoubleRightClick(); break;
                case BigDown: roundView->DoubleLeftClick(); break;
            }
            check(e);
        }
    }
}

TEST_F(MapAndRoundTest, EveryRoundChangeTellsTheStartButtonItsCost) {
    // A furthest round of 23 offers the choices 0 to 4 and starts on 4.
    Build({23});  // R = 4
    EXPECT_EQ(start->Energy(), 10) << "round 5 of 5";
    EXPECT_EQ(startView->Energy->text(), "x 10");
    // Four steps down lead from choice 4 to 0, and the cost rises by one with each: 10 + 4 = 14.
    for (int i = 0; i < 4; ++i) roundView->LeftClick();
    EXPECT_EQ(G::SelectRound, 0);
    EXPECT_EQ(start->Energy(), 14) << "round 1 costs one more per round below the highest";
    EXPECT_EQ(startView->Energy->text(), "x 14");
    // Never more than the current maximum of energy.
    start->UpdateEnergy(100, 0);
    // Compared with the model's own maximum and not a fixed number, so the check holds if that
    // maximum changes.
    EXPECT_EQ(start->Energy(), energy->Model->GetCurrentMaxEnergy());
}

TEST_F(MapAndRoundTest, ChangingTheMapOffersThatMapsRoundsAfresh) {
    // Both maps are open at level 0, so the arrows move between two usable maps that differ only
    // in their furthest round.
    unlockLevels = {0, 0};
    Build({60, 0});
    // Moves the choice from 12 down to 2. Otherwise the last check couldn't tell a fresh choice of
    // the highest round from a remembered one.
    roundView->DoubleLeftClick();
    EXPECT_EQ(G::SelectRound, 2);
    mapView->RightClick();
    EXPECT_EQ(G::SelectRound, 0) << "a fresh map starts at round 1";
    EXPECT_EQ(rounds->RecalculatedReachedRound(), 0);
    mapView->LeftClick();
    EXPECT_EQ(G::SelectRound, 12) << "back on the first map its highest round is chosen again";
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Testing
