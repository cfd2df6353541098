/*
 * Drives the experience presenter through real frames and checks the four places where its state
 * ends up: the stored "Exp" record, the model, the shared globals and the two on-screen texts.
 * MakePresenter builds the object and runs the frame in which the record is read, so a test that
 * needs a saved level or a stage leftover writes it first. Levels count from 0 inside and from 1
 * on screen. The level listeners and globals are static and outlast a test, so TearDown resets
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/experience/exp_model.h"
#include "economy/experience/exp_presenter.h"
#include "economy/experience/exp_view.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "state/global_data_controller.h"
#include "support/store_fixture.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

using G = GlobalDataController;

class ExperienceTest : public ::Brannock::Testing::WorldTest {
protected:
    ::Brannock::Testing::StoreAndClock env;
    Engine::UI::Text* levelText = nullptr;
    Engine::UI::Text* expText = nullptr;

    void TearDown() override {
        G::StageGainedXP = 0;
        G::PlayerLevel = 0;
        // The listeners capture a test's local vector by reference; one left here would write to a
        // dead vector on a later level-up.
        ExpPresenter::LobbyLevelListeners.clear();
    }
    ExpPresenter* MakePresenter() {
        Engine::GameObject* o = Make("ExpPresenter");
        auto* view = o->AddComponent<ExpView>();
        levelText = Engine::UI::CreateText(o->transform(), "Level", Engine::UI::RectSpec::Fill(), "");
        expText = Engine::UI::CreateText(o->transform(), "Exp", Engine::UI::RectSpec::Fill(), "");
        view->Level = levelText;
        view->Exp = expText;
        auto* p = o->AddComponent<ExpPresenter>();
        p->View = view;
        // View is set after AddComponent, so the presenter can use it only from this frame on. The
        // texts start empty, so what they show afterwards was written by the presenter.
        Frames(1);
        return p;
    }
};

TEST_F(ExperienceTest, AFirstLaunchWritesLevelZeroShownAsOne) {
    auto* xp = MakePresenter();
    EXPECT_EQ(env.store.GetString("Exp").value_or(""), R"({"CurrentExp":0,"level":0})");
    EXPECT_EQ(xp->GetLevel(), 0);
    EXPECT_EQ(levelText->text(), "1");
    EXPECT_EQ(expText->text(), "0 / 300");
}

TEST_F(ExperienceTest, OneGainPassesSeveralLevelsAndRaisesTheEventOnce) {
    auto* xp = MakePresenter();
    std::vector<int> levelUps;
    xp->PlayerLevelUpEvent.AddListener([&](int level) { levelUps.push_back(level); });
    xp->AddExp(700);  // 300 + 330 leave level 2 with 70
    EXPECT_EQ(xp->GetLevel(), 2);
    EXPECT_EQ(xp->Model->data.CurrentExp, 70);
    // The braces make a list holding the single value 2: the event carries the level finally
    // reached, and level 1 is passed without a call.
    EXPECT_EQ(levelUps, std::vector<int>{2});
    EXPECT_EQ(G::PlayerLevel, 2);
    EXPECT_EQ(levelText->text(), "3");
    EXPECT_EQ(expText->text(), "70 / 540");
    xp->AddExp(10);  // no level passed: no event
    EXPECT_EQ(levelUps.size(), 1u);
}

TEST_F(ExperienceTest, TheTopLevelRefusesGainsAndShowsMax) {
    auto* xp = MakePresenter();
    std::vector<int> levelUps;
    xp->PlayerLevelUpEvent.AddListener([&](int level) { levelUps.push_back(level); });
    Engine::LogCapture log;
    // The total is read while still at level 0 with nothing gained, so this gain climbs the whole
    // table and leaves 5 over.
    xp->AddExp(xp->Model->GetAllExp() + 5);
    EXPECT_EQ(xp->GetLevel(), 24);  // shown as 25
    EXPECT_EQ(xp->Model->data.CurrentExp, 5);
    EXPECT_EQ(levelUps, std::vector<int>{24});  // reaching the top still counts as a level-up
    EXPECT_TRUE(log.Contains("최고 레벨 달성"));
    EXPECT_EQ(expText->text(), "MAX");
    EXPECT_FLOAT_EQ(xp->GetExpSliderValue(), 1.0f);
    EXPECT_TRUE(xp->IsMaxLevel());
    EXPECT_EQ(xp->GetRemainExp(), 0);

    // Drops the lines of the first gain, so the refusal must come from the next call.
    log.Clear();
    xp->AddExp(100);
    EXPECT_TRUE(log.Contains("최고 레벨 도달 해서 레벨업 불가"));
    EXPECT_EQ(xp->Model->data.CurrentExp, 5);
    EXPECT_EQ(levelUps.size(), 1u);
}

TEST_F(ExperienceTest, RemainingExperienceCountsDownToTheTop) {
    auto* xp = MakePresenter();
    const int all = xp->Model->GetAllExp();
    EXPECT_EQ(xp->GetRemainExp(), all);
    // 310 uses up the 300 of level 0 and puts 10 into level 1; the remainder is counted over all
    // levels, so it falls by the full 310.
    xp->AddExp(310);
    EXPECT_EQ(xp->GetRemainExp(), all - 310);
}

TEST_F(ExperienceTest, LevelAndExperienceSurviveARestartAndAStageLeftover) {
    env.store.SetString("Exp", R"({"CurrentExp":250,"level":1})");
    G::StageGainedXP = 100;  // 350 of 330 needed at level 1
    auto* xp = MakePresenter();
    EXPECT_EQ(xp->GetLevel(), 2);
    EXPECT_EQ(xp->Model->data.CurrentExp, 20);
    // The leftover is zeroed once added, so it cannot be counted again.
    EXPECT_EQ(G::StageGainedXP, 0);
    EXPECT_EQ(env.store.GetString("Exp").value_or(""), R"({"CurrentExp":20,"level":2})");
}

TEST_F(ExperienceTest, ALevelOutsideTheTableIsBroughtBackAndNamed) {
    // Both fields are out of range: level 90 comes back to 24, the last index, and -40 comes back
    // to 0.
    env.store.SetString("Exp", R"({"CurrentExp":-40,"level":90})");
    Engine::LogCapture log;
    auto* xp = MakePresenter();
    EXPECT_EQ(xp->GetLevel(), 24);
    EXPECT_EQ(xp->Model->data.CurrentExp, 0);
    EXPECT_TRUE(log.ContainsFragment("record \"Exp\""));
}

TEST_F(ExperienceTest, TheLobbyHearsTheLevelAtOnceAndOtherScenesDropTheirListeners) {
    std::vector<int> heard;
    ExpPresenter::LobbyLevelListeners.push_back([&](int level) { heard.push_back(level); });
    env.store.SetString("Exp", R"({"CurrentExp":0,"level":3})");
    world.RegisterScene("1.Brannock-Robby", [] {});
    world.RegisterScene("2.Brannock-Downtown", [] {});
    auto* xp = MakePresenter();
    // Forgets calls made while the presenter started, so the 3 below can only come from entering
    // the lobby.
    heard.clear();
    Engine::SceneManager::LoadScene("1.Brannock-Robby");
    Frames(2);
    ASSERT_EQ(xp, ExpPresenter::Instance);  // kept across the load
    EXPECT_EQ(heard, std::vector<int>{3});
    // Exactly what level 3 asks for, from 0: meeting the requirement is enough to reach level 4.
    xp->AddExp(xp->Model->MaxExpList[3]);
    EXPECT_EQ(heard, (std::vector<int>{3, 4}));

    Engine::SceneManager::LoadScene("2.Brannock-Downtown");
    Frames(2);
    // This has to be a real level-up, from 4 to 5, or the unchanged count would prove nothing.
    xp->AddExp(xp->Model->MaxExpList[4]);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(ExperienceTest, ASecondCopyRemovesItselfAndTheFirstStays) {
    auto* first = MakePresenter();
    Engine::GameObject* other = Make("ExpPresenter 2");
    // The second copy never gets a View, so it has to go without needing one.
    other->AddComponent<ExpPresenter>();
    Frames(2);
    EXPECT_EQ(ExpPresenter::Instance, first);
    EXPECT_EQ(Engine::FindObjectsOfType<ExpPresenter>().size(), 1u);
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
