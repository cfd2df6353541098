// A research result applied while the game is killed: the store stops taking writes after a given
// number of commits, the game is opened again on what was left, and the records must show the
// result granted exactly once, for every point the kill can fall on.
#include <gtest/gtest.h>

#include <string>

#include "platform/random/random.h"
#include "progression/gamble_popup_builder.h"
#include "progression/next_value_calculator.h"
#include "research_world.h"
#include "support/cut_store.h"

namespace VeldmarkStudio::Brannock::Testing {
namespace {

namespace Names = ResearchUi;
using Call = CardSetting::CallToUpgrade;
using ::Brannock::Testing::CutStore;

class ResearchResultCut : public ResearchWorld {
protected:
    int Results() { return OpenCount(Names::kResultPopupTemplate); }

    // Pays for a research of card 0 (at level 3) and leaves it due for its result.
    void StartDue(Call payer) {
        Card(0).SetLevel(3);
        SetWallet(10000, 1000);
        OpenResearchFor(0);
        switch (payer) {
            case Call::Coin:
                PayByCoin();
                Press(Names::kResearchCloseButton);
                AdvanceClock(NextValueCalculator::GetUpgradeTimeByLevel(Card(0).maxLevel, 3) + 1.0);
                break;
            case Call::Gem:
                PayByGem();
                break;
            case Call::Gamble:
                Press(Names::kResearchByGambleButton);
                Seconds(0.4);
                Press(kGambleYesButtonName);
                break;
            case Call::None:
                break;
        }
    }
};

// Coin research saves three times without a shared commit (shown, level, research ended), the gem
// research and the gamble too (the gamble's combo count lives in the global record): every cut
// from before the first write to after the last is tried.
TEST_F(ResearchResultCut, AKillAtAnyWriteGrantsTheLevelExactlyOnce) {
    const struct {
        const char* name;
        Call payer;
    } payers[] = {{"coin", Call::Coin}, {"gem", Call::Gem}, {"gamble", Call::Gamble}};
    for (const auto& p : payers) {
        for (int commits = 0; commits <= 4; ++commits) {
            SCOPED_TRACE(std::string(p.name) + " research, store cut after " + std::to_string(commits) + " commit(s)");
            env.store.DeleteAll();
            Restart();
            Engine::Random::InitState(3 + commits);
            global->SetGambleComboCount(0);
            StartDue(p.payer);
            ASSERT_EQ(Card(0).Level(), 3) << "not applied before it is shown";

            CutStore cut(env.store, commits);
            bool landed = false;
            {
                const Engine::ScopedPlayerPrefsStore killedAt(cut);
                Seconds(1.0);
                ASSERT_EQ(Results(), 1) << "the result is shown before the kill";
                landed = cut.Landed() > 0;
            }
            Restart();
            Seconds(1.5);
            const int level = Card(0).Level();
            if (p.payer == Call::Gamble) {
                ASSERT_TRUE(level == 4 || level == 2) << "level " << level;
                EXPECT_EQ(global->GambleComboCount(), level == 4 ? 1 : 0) << "the combo goes with the level";
            } else {
                EXPECT_EQ(level, 4);
            }
            EXPECT_EQ(Results(), landed ? 0 : 1) << "shown again only when none of it was kept";
            EXPECT_FALSE(Card(0).IsUpgrading());
            if (Results() == 1) Press(Names::kResultOkButton);
            Restart();
            Seconds(1.5);
            EXPECT_EQ(Results(), 0);
            EXPECT_EQ(Card(0).Level(), level) << "nothing more on later starts";
        }
    }
}

// A research slot's purchase saves the coins and the slot count: a kill between them must not
// keep the payment without the slot.
TEST_F(ResearchResultCut, AKillWhileASlotIsBoughtKeepsTheCoinsAndTheSlotTogether) {
    for (int commits = 0; commits <= 2; ++commits) {
        SCOPED_TRACE("store cut after " + std::to_string(commits) + " commit(s)");
        env.store.DeleteAll();
        Restart();
        SetWallet(5000, 0);
        OpenCollectionAndSelect(0);
        Press(Names::kBuySlotButton);
        Seconds(0.5);
        CutStore cut(env.store, commits);
        {
            const Engine::ScopedPlayerPrefsStore killedAt(cut);
            Press(Names::kSlotAddYesButton);
        }
        Restart();
        const bool paid = coins->GetCoin() < 5000;
        EXPECT_EQ(paid, global->UseUpgradeAbleSlotCount() == 2) << "coins " << coins->GetCoin() << ", slots "
                                                                 << global->UseUpgradeAbleSlotCount();
        if (commits > 0) {
            EXPECT_TRUE(paid) << "a whole commit keeps the purchase";
        }
    }
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Testing
