// The device clock moved during a timed research: forward by days, back by hours, another time
// zone, set back and put right, and moved on during a stage and back before the lobby returns.
// The time shown is never negative, nothing crashes, and the level is granted once, at the end.
#include <gtest/gtest.h>

#include <string>

#include "platform/clock/date_time.h"
#include "research_world.h"

namespace VeldmarkStudio::Brannock::Testing {
namespace {

namespace Names = ResearchUi;

class ResearchClockJump : public ResearchWorld {
protected:
    int Results() { return OpenCount(Names::kResultPopupTemplate); }
    static bool Negative(const std::string& shown) { return shown.find('-') != std::string::npos; }
    // What the selected card's panel shows once it has refreshed.
    std::string PanelTime() {
        auto* panel = Engine::FindObjectOfType<UICardSlotInfoView>();
        return panel != nullptr && panel->RemainTime != nullptr ? panel->RemainTime->text() : std::string();
    }
};

TEST_F(ResearchClockJump, TheResearchEndsOnceWhateverTheClockDoes) {
    struct Case {
        const char* what;
        double jump;            // 10 s into the 90 s research the clock moves by this much...
        double offsetHours;     // ...and the device's zone becomes this
        double putRight;        // 20 s later the clock moves again by this much (0: left alone)
        bool duringStage;       // the jumps happen while a stage is played
        const char* shownAfter; // the research time shown after the jumps, before the end
        double toEnd;           // seconds after the jumps until the result is due
    };
    const Case cases[] = {
        {"forward three days", 3 * 86400.0, 0, 0, false, nullptr, 0},
        {"back five hours", -5 * 3600.0, 0, 0, false, "05:01:00", 5 * 3600.0 + 61},
        {"nine hours east", 0, 9, 0, false, "00:01:00", 61},
        {"eleven hours west and on by an hour", 3600.0, -11, 0, false, nullptr, 0},
        {"set back three hours, put right", -3 * 3600.0, 0, 3 * 3600.0, false, "00:01:00", 61},
        {"on by two days in a stage, back before the lobby", 2 * 86400.0, 0, -2 * 86400.0, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.store.DeleteAll();
        env.clock.SetUtcOffset(Engine::TimeSpan());
        Restart();
        Card(0).SetLevel(1);  // 90 s
        SetWallet(1000, 0);
        OpenResearchFor(0);
        PayByCoin();
        Press(Names::kResearchCloseButton);
        Seconds(0.5);
        ASSERT_TRUE(Card(0).IsUpgrading());
        if (!c.duringStage) OpenCollectionAndSelect(0);
        AdvanceClock(10.0);
        Seconds(0.5);
        if (c.duringStage) LoadScene(kStage);

        AdvanceClock(c.jump);
        env.clock.SetUtcOffset(Engine::TimeSpan::FromSeconds(c.offsetHours * 3600.0));
        const std::string right = CardSetting::UpgradeRemainTimeToString(Card(0));
        EXPECT_FALSE(Negative(right)) << "just after the jump: " << right;
        Frames(1);
        EXPECT_FALSE(Negative(PanelTime())) << PanelTime();
        Seconds(0.5);
        EXPECT_FALSE(Negative(PanelTime())) << PanelTime();
        AdvanceClock(20.0);
        Seconds(0.5);
        AdvanceClock(c.putRight);
        Seconds(0.5);
        if (c.duringStage) {
            EXPECT_EQ(Results(), 0) << "nothing is shown in a stage";
            LoadScene(kLobby);
        }
        if (c.shownAfter != nullptr) {
            EXPECT_EQ(Results(), 0) << "not before its end";
            EXPECT_EQ(Card(0).Level(), 1);
            EXPECT_EQ(CardSetting::UpgradeRemainTimeToString(Card(0)), c.shownAfter);
            AdvanceClock(c.toEnd);
        }
        Seconds(1.5);
        ASSERT_EQ(Results(), 1);
        EXPECT_EQ(Card(0).Level(), 2);
        Press(Names::kResultOkButton);
        Seconds(1.5);
        EXPECT_EQ(Results(), 0);
        // The clock going back again after the result grants nothing more, now or at the next start.
        AdvanceClock(-6 * 3600.0);
        Restart();
        Seconds(1.5);
        EXPECT_EQ(Results(), 0);
        EXPECT_EQ(Card(0).Level(), 2);
        EXPECT_FALSE(Card(0).IsUpgrading());
        AdvanceClock(6 * 3600.0);
    }
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Testing
