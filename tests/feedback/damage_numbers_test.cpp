// Floating damage numbers: the pool of managers, the bridge on anything with health, and a burst
// of hits in steady play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alloc_probe.h"
#include "feedback/all_text_damage_manager.h"
#include "feedback/stage_feedback.h"
#include "feedback/text_damage_bridge.h"
#include "feedback/text_message.h"
#include "monsters/health/health_bar.h"
#include "platform/damagetext/damage_text.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"
#include "state/stage_parts.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

using GunType = ProjectileSettings::GunType;

// A hit enters at the damaged event of a HealthBar, the bridge on the same object turns it into a
// text on the manager it holds, and the tests read that manager's active entries back. Managers
// come from the pool that SetUp builds, so a bridge has none until its start-up wait has passed in
// frames.
class DamageNumbersTest : public ::Brannock::Testing::WorldTest {
protected:
    void SetUp() override {
        world.MakeCurrent();
        pool = BuildDamageNumbers();
    }
    // An object with health and the numbers, ready once the bridge's start-up wait is over.
    TextDamageBridge* Target(const char* name, bool player = false) {
        Engine::GameObject* o = Make(name);
        o->AddComponent<HealthBar>()->ResetHealth(1000);
        return AddDamageNumbers(*o, player);
    }
    // Invokes the event itself, so whatever listens at that moment answers, the health as well as
    // the numbers. Once the listeners are removed, a hit does nothing.
    static void Hit(TextDamageBridge* b, int damage, const char* key) {
        b->GetComponent<HealthBar>()->GetDamagedEvent().Invoke(damage, Engine::Vector3{}, key, GunType::Pistol);
    }
    static std::vector<std::string> Texts(const TextDamageBridge* b) {
        std::vector<std::string> out;
        // A bridge without a manager yields an empty list, just as one without an active entry
        // does. Tests that must tell the two apart look at textManager as well.
        if (const Engine::DamageTextManager* m = b->textManager.get()) {
            for (const Engine::DamageTextEntry& e : m->entries()) {
                if (e.active) out.emplace_back(e.text());
            }
        }
        return out;
    }
    // Ten frames of 1/60 s are about 0.167 s, so bridges made before the call hold a manager by
    // its end.
    void Ready() { Frames(10); }  // past the 0.1 s start-up

    AllTextDamageManager* pool = nullptr;
};

TEST_F(DamageNumbersTest, ThePoolMakesFifteenNamedManagersThatAreFreeAfterTheFirstFrame) {
    ASSERT_EQ(pool->managerList.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(pool->transform()->GetChild(i)->gameObject()->name(), "TextDamageUI " + std::to_string(i + 1));
    }
    // The counter stands at the last number given, so the next manager made is number 16, as the
    // next test expects.
    EXPECT_EQ(pool->namingCount, 15);
    Frames(1);
    for (const Engine::DamageTextManager* m : pool->managerList) EXPECT_FALSE(m->gameObject()->activeSelf());
}

TEST_F(DamageNumbersTest, TheSixteenthBridgeGetsANewManagerAndTheShortageIsLogged) {
    Engine::LogCapture log;
    std::vector<TextDamageBridge*> bridges;
    for (int i = 0; i < 16; ++i) bridges.push_back(Target("Monster"));
    Ready();
    std::vector<const Engine::DamageTextManager*> owned;
    for (const TextDamageBridge* b : bridges) {
        ASSERT_NE(b->textManager.get(), nullptr);
        EXPECT_TRUE(b->textManager->gameObject()->activeSelf());
        // Sixteen bridges give 16 * 15 / 2 = 120 pairs, so a manager given out twice is caught
        // whichever two bridges got it.
        for (const Engine::DamageTextManager* other : owned) EXPECT_NE(other, b->textManager.get()) << "two bridges share a manager";
        owned.push_back(b->textManager.get());
    }
    // The bridges are served in the order they were made: the first fifteen use up the stock and
    // the last one gets the extra manager, which then stays in the pool's list.
    EXPECT_EQ(bridges.back()->textManager->gameObject()->name(), "TextDamageUI 16");
    EXPECT_EQ(pool->managerList.size(), 16u);
    EXPECT_TRUE(log.ContainsFragment("TextDamageUI"));
}

TEST_F(DamageNumbersTest, HitsRiseAsNumbersWithCritOnCriticalHits) {
    TextDamageBridge* b = Target("Monster");
    Ready();
    Hit(b, 57, "critical");
    Hit(b, 12, "default");
    const std::vector<std::string> texts = Texts(b);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "CRIT\n57");
    EXPECT_EQ(texts[1], "12");
    for (const Engine::DamageTextEntry& e : b->textManager->entries()) {
        if (e.active && e.text() == "12") {
            EXPECT_EQ(e.style, 0) << "a default hit uses the default style";
        }
    }
}

TEST_F(DamageNumbersTest, NothingBeforeTheStartUpWaitNorWhileImmortal) {
    TextDamageBridge* b = Target("Player", true);
    // Two frames are about 0.033 s, well inside the wait. The early 5 is not kept for later
    // either: the list is still empty after Ready, and at the end it holds just the 6.
    Frames(2);
    Hit(b, 5, "default");
    EXPECT_EQ(b->textManager.get(), nullptr) << "the bridge asks the pool only after 0.1 s";
    Ready();
    StageParts::PlayerDamageNumbers->SetImmortal(true);
    Hit(b, 5, "default");
    EXPECT_TRUE(Texts(b).empty());
    StageParts::PlayerDamageNumbers->SetImmortal(false);
    Hit(b, 6, "default");
    EXPECT_EQ(Texts(b), std::vector<std::string>{"6"});
}

TEST_F(DamageNumbersTest, AfterADeathCutTheListenersConnectBringsTheNumbersBackOnce) {
    TextDamageBridge* b = Target("Player", true);
    Ready();
    auto* health = b->GetComponent<HealthBar>();
    // This takes away the health's own listener too, so the 3 costs no health. The 4 after the
    // reconnect does: 1000 - 4 = 996.
    health->GetDamagedEvent().RemoveAllListeners();  // what a death does
    Hit(b, 3, "default");
    EXPECT_TRUE(Texts(b).empty());
    health->ReconnectListenter();
    // The slot holds b itself, so this and the next call connect the same bridge. A second
    // listener would show the 4 twice.
    StageParts::PlayerDamageNumbers->Connect();
    b->Connect();  // twice must not double the numbers
    Hit(b, 4, "default");
    EXPECT_EQ(Texts(b), std::vector<std::string>{"4"});
    EXPECT_EQ(health->health, 996) << "the health still takes the hit first";
}

TEST_F(DamageNumbersTest, ManagersGoBackToThePoolOnDisconnectAndWithTheirBridge) {
    TextDamageBridge* a = Target("A");
    TextDamageBridge* b = Target("B");
    Ready();
    // The managers are noted now because b will be gone by the time its manager is checked.
    Engine::DamageTextManager* ma = a->textManager.get();
    Engine::DamageTextManager* mb = b->textManager.get();
    a->Disconnect();
    EXPECT_FALSE(ma->gameObject()->activeSelf());
    Hit(a, 9, "default");
    EXPECT_FALSE(ma->gameObject()->activeSelf()) << "a disconnected bridge shows nothing";
    Engine::Object::Destroy(b->gameObject());
    Frames(1);
    EXPECT_FALSE(mb->gameObject()->activeSelf());
    // Both are handed out again before any new one is made.
    TextDamageBridge* c = Target("C");
    TextDamageBridge* d = Target("D");
    Ready();
    EXPECT_EQ(pool->managerList.size(), 15u);
    EXPECT_NE(c->textManager.get(), nullptr);
    EXPECT_NE(d->textManager.get(), nullptr);
}

// A pooled monster gives its manager up when it dies and is connected again when it comes back.
// Back, it shows its numbers on a manager of its own, whether or not another bridge took its old
// one meanwhile, and its next death frees only its own: the pool grows to the most bridges alive
// at once, never with deaths and returns.
TEST_F(DamageNumbersTest, AMonsterBackFromItsPoolShowsItsNumbersOnAManagerOfItsOwn) {
    for (const bool takenMeanwhile : {false, true}) {
        SCOPED_TRACE(takenMeanwhile ? "its old manager taken by a newcomer" : "its old manager left free");
        TextDamageBridge* back = Target("Pooled");
        Ready();
        back->Disconnect();  // dead, and released to its pool
        TextDamageBridge* newcomer = takenMeanwhile ? Target("Newcomer") : nullptr;
        // The newcomer takes its manager here, while the pooled monster holds none. Connect has no
        // such wait: the manager must be there as soon as it returns.
        Ready();
        back->Connect();  // out of the pool for its next spawn
        ASSERT_NE(back->textManager.get(), nullptr);
        EXPECT_TRUE(back->textManager->gameObject()->activeSelf());
        Hit(back, 8, "default");
        EXPECT_EQ(Texts(back), std::vector<std::string>{"8"});
        if (newcomer != nullptr) {
            EXPECT_NE(back->textManager.get(), newcomer->textManager.get()) << "two bridges share a manager";
            Hit(newcomer, 5, "default");
            EXPECT_EQ(Texts(newcomer), std::vector<std::string>{"5"});
            back->Disconnect();
            EXPECT_TRUE(newcomer->textManager->gameObject()->activeSelf()) << "a death switched off another's numbers";
            Engine::Object::Destroy(newcomer->gameObject());
        } else {
            back->Disconnect();
        }
        Engine::Object::Destroy(back->gameObject());
        Frames(1);
    }
    // Many deaths and returns of a few monsters: the fifteen made in advance suffice.
    std::vector<TextDamageBridge*> few;
    for (int i = 0; i < 10; ++i) few.push_back(Target("Monster"));
    Ready();
    // At the peak ten monsters and a newcomer hold eleven of the fifteen managers. Losing one per
    // round would use up the four spare ones and need a sixteenth in the sixth round, so twenty
    // rounds expose even a slow leak.
    for (int round = 0; round < 20; ++round) {
        for (TextDamageBridge* b : few) b->Disconnect();
        (void)Target("Newcomer");
        Ready();
        for (TextDamageBridge* b : few) b->Connect();
        // The newcomer is found by its name, which the ten monsters do not share. The frame after
        // the loop completes its destruction, so its manager is free for the next round.
        for (auto* n : Engine::FindObjectsOfType<TextDamageBridge>()) {
            if (n->gameObject()->name() == "Newcomer") Engine::Object::Destroy(n->gameObject());
        }
        Frames(1);
    }
    EXPECT_EQ(pool->managerList.size(), 15u);
}

TEST_F(DamageNumbersTest, ThePlayersBridgeHoldsTheStageSlotWhileItLives) {
    TextDamageBridge* monster = Target("Monster");
    EXPECT_NE(StageParts::PlayerDamageNumbers, monster);
    TextDamageBridge* player = Target("Player", true);
    EXPECT_EQ(StageParts::PlayerDamageNumbers, player);
    Engine::Object::Destroy(player->gameObject());
    Frames(1);
    EXPECT_EQ(StageParts::PlayerDamageNumbers, nullptr);
}

TEST_F(DamageNumbersTest, ABurstOfHitsInSteadyPlayAllocatesNothing) {
    std::vector<TextDamageBridge*> bridges;
    for (int i = 0; i < 10; ++i) bridges.push_back(Target("Monster"));
    Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas();
    const StageFeedbackParts parts = BuildStageFeedback(*canvas);
    Ready();
    const auto burst = [&](int round) {
        for (int i = 0; i < 100; ++i) {
            // The criticals shift with the round: hits 0, 3, 6 and so on in the warm burst, 2, 5,
            // 8 in the next and 1, 4, 7 in the last. The damage runs from 100 to 3763, so the
            // texts have three and four digits.
            const bool critical = (i + round) % 3 == 0;
            Hit(bridges[static_cast<std::size_t>(i % 10)], 100 + i * 37, critical ? "critical" : "default");
            parts.messages->Show(100 + i, critical ? 1 : 0, critical ? 2.0f : 1.5f);
            if (i % 10 == 0) Frames(1);
        }
        Frames(30);
    };
    burst(0);  // warm: tween slots, text buffers and coroutine frames find their sizes
    // The probe must come after the warm burst, or the first growth of the buffers would be
    // counted.
    const ::Brannock::Testing::AllocationProbe probe;
    burst(1);
    burst(2);
    EXPECT_EQ(probe.Count(), 0u);
    // The zero above has meaning if the counter works at all. The set-up has allocated by now, so
    // a running total of zero would mean nothing is being counted.
    EXPECT_GT(::Brannock::Testing::HeapAllocations(), 0u) << "the counting operator new is not in use";
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
