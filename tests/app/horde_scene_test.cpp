// The horde development scene headless: its keys' actions bring the schedule's batches and chosen
// monsters onto the first map's stage, the monsters go for the stand-in, and the figures on
// screen follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "content/content_loader.h"
#include "game_scenes.h"
#include "horde_scene.h"
#include "monsters/entity/monster.h"
#include "monsters/entity/monster_list.h"
#include "monsters/entity/player_stand_in.h"
#include "platform/input/input.h"
#include "platform/random/random.h"
#include "platform/runtime/engine.h"
#include "platform/ui/text.h"

namespace {

using namespace Engine;
namespace B = VeldmarkStudio::Brannock;
namespace Content = VeldmarkStudio::Brannock::Content;

// Loads the horde scene from the content pack into a world of its own for each test and steps it
// at a fixed 60 frames per second of game time. One test calls the director's methods directly;
// the other pushes key events through the input system and expects the same effects. Both judge
// the result by the director's monster list and by the labels the scene writes, so time must be
// stepped between an action and reading a label.
class HordeSceneTest : public ::testing::Test {
protected:
    Content::LoadResult loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR);
    World world;
    Brannock::App::HordeDirector* director = nullptr;

    void SetUp() override {
        ASSERT_TRUE(loaded.ok()) << loaded.Report();
        // The lookups below take no world argument, so this world has to be the current one before
        // they run.
        world.MakeCurrent();
        // A fixed seed makes the random draws repeat from run to run, which the distance and count
        // checks rely on.
        Random::InitState(3);
        ASSERT_TRUE(Brannock::App::RegisterGameScenes(world, loaded.pack).empty());
        world.LoadSceneNow(world.SceneIndex(Brannock::App::kHordeSceneName));
        director = FindObjectOfType<Brannock::App::HordeDirector>();
        ASSERT_NE(director, nullptr);
        world.StepFrames(2, 1.0 / 60.0);
    }
    // The added half rounds to the nearest frame, so a product just under a whole number loses no
    // frame: 0.1 s gives 6 frames, 2.5 s gives 150.
    void Seconds(double s) { world.StepFrames(static_cast<int>(s * 60.0 + 0.5), 1.0 / 60.0); }
    [[nodiscard]] std::string TextOf(const char* name) const {
        const GameObject* o = GameObject::Find(name);
        return o != nullptr ? o->GetComponent<UI::Text>()->text() : std::string();
    }
};

TEST_F(HordeSceneTest, TheScheduleAndChosenMonstersComeOnStageAndCloseInOnTheStandIn) {
    EXPECT_EQ(TextOf("Round"), "Round -   press Space to start");
    director->StartOrNextBatch();  // round 1: one at a time, six in all
    Seconds(0.1);
    EXPECT_EQ(director->list->Count(), 1);
    director->StartOrNextBatch();  // the next batch at once
    director->SpawnOrdinary(2);
    director->SpawnNamed();
    Seconds(0.1);
    // Two scheduled batches of one, one ordinary and one named monster make four. The chosen two
    // raise the live count but not the round's total, which stays at 6 below.
    EXPECT_EQ(director->list->Count(), 4);
    EXPECT_EQ(TextOf("Round"), "Round 1   wave 1   level 1");
    EXPECT_EQ(TextOf("Live").rfind("Alive 4   killed 0 / 6", 0), 0u) << TextOf("Live");

    // The four walk toward the stand-in (the schedule brings more meanwhile).
    const Vector3 player = director->player->transform()->position();
    // A copy, because the schedule goes on adding to the live list during the next six seconds.
    const std::vector<Transform*> first = director->list->Items;
    std::vector<float> before;
    for (Transform* t : first) before.push_back(Vector3::Distance(t->position(), player));
    Seconds(6.0);
    for (std::size_t i = 0; i < first.size(); ++i) {
        const auto* m = first[i]->GetComponent<B::Monster>();
        EXPECT_TRUE(m->SpawnComplete);
        // A monster must come three units closer or be within 11 units: from 30 the limit is 27,
        // from 12 it is 11.
        EXPECT_LT(Vector3::Distance(first[i]->position(), player), std::max(before[i] - 3.0f, 11.0f)) << m->monsterSettings->Name();
    }

    // Every round's monster killed: the field empties and the round ends.
    Seconds(10.0);
    director->KillAll();
    // The schedule may still owe monsters after a kill, so waiting and killing alternate, for 25 s
    // at most.
    for (int i = 0; i < 10 && !director->RoundCleared(); ++i) {
        Seconds(2.5);
        director->KillAll();
    }
    EXPECT_TRUE(director->RoundCleared());
    EXPECT_EQ(TextOf("Notice"), "Round cleared - press R for the next round");
    director->NextRound();
    Seconds(0.1);
    EXPECT_EQ(TextOf("Round"), "Round 2   wave 2   level 1");
}

TEST_F(HordeSceneTest, TheKeysDriveTheHordeAndWalkTheStandIn) {
    InputSystem& input = InputSystem::Install(world);
    // Down for one frame and up for the next. Without the release, the second N below would not be
    // a new press.
    const auto press = [&](KeyCode key) {
        input.PushEvent(InputEvent::Key(key, true));
        world.StepFrames(1, 1.0 / 60.0);
        input.PushEvent(InputEvent::Key(key, false));
        world.StepFrames(1, 1.0 / 60.0);
    };
    press(KeyCode::Space);  // the schedule's first batch
    EXPECT_EQ(director->list->Count(), 1);
    press(KeyCode::Alpha3);  // the third ordinary kind
    press(KeyCode::N);       // the picked named monster
    ASSERT_EQ(director->list->Count(), 3);
    // New monsters join the end of the list, so index 1 is the Alpha3 spawn and index 2 the first
    // N.
    EXPECT_EQ(director->list->Items[1]->GetComponent<B::Monster>()->monsterSettings, director->ordinary[2]);
    EXPECT_TRUE(director->list->Items[2]->GetComponent<B::Monster>()->IsNamedMonster());
    press(KeyCode::Tab);
    press(KeyCode::N);
    ASSERT_EQ(director->list->Count(), 4);
    EXPECT_NE(director->list->Items[3]->GetComponent<B::Monster>()->monsterSettings->MonsterId(),
              director->list->Items[2]->GetComponent<B::Monster>()->monsterSettings->MonsterId());

    Seconds(1.5);  // assembled: they take damage now
    press(KeyCode::K);
    EXPECT_EQ(director->list->Count(), 0);
    EXPECT_EQ(TextOf("Live").rfind("Alive 0   killed 4", 0), 0u) << TextOf("Live");

    const Vector3 start = director->player->transform()->position();
    // Held rather than tapped: half a second of walking must cover more than one unit.
    input.PushEvent(InputEvent::Key(KeyCode::W, true));
    Seconds(0.5);
    input.PushEvent(InputEvent::Key(KeyCode::W, false));
    EXPECT_GT(Vector3::Distance(director->player->transform()->position(), start), 1.0f);
}

}  // namespace
