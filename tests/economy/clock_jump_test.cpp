// The device clock moved under the game: forward by days, back by hours, another time zone, and
// moved back while the game runs and then put right. Energy and the research timer must credit
// time once, show no negative time and never fall out of their bounds.
#include <gtest/gtest.h>

#include <string>

#include "economy/energy_model.h"
#include "economy/energy_presenter.h"
#include "platform/clock/date_time.h"
#include "platform/store/record_json.h"
#include "progression/timeset.h"
#include "support/store_fixture.h"
#include "support/world_fixture.h"

namespace {

using namespace VeldmarkStudio::Brannock;
using Brannock::Testing::StoreAndClock;
using Engine::TimeSpan;

class ClockJumpTest : public Brannock::Testing::WorldTest {
protected:
    StoreAndClock env;

    // Energy saved now: `energy` of 50, `remain` seconds left in the running 30 s interval.
    void SaveEnergy(int energy, int remain) {
        EnergyModel::Data data;
        data.CurrentEnergy = energy;
        data.RemainRechargingTime = remain;
        data.dateTimeByBinary = Engine::DateTime::Now().ToBinary();
        ASSERT_TRUE(Engine::SaveRecord(EnergyModel::SaveKey, data));
    }
    EnergyModel* Load() {
        EnergyModel* model = Make("Energy")->AddComponent<EnergyModel>();
        model->Load();
        return model;
    }
    // The countdown the lobby's bar shows ("mm:ss" style, seconds part last).
    static std::string Shown(EnergyModel& model) {
        EnergyPresenter* presenter = model.gameObject()->AddComponent<EnergyPresenter>();
        presenter->Model = &model;
        presenter->Refresh();
        return presenter->RechargeTimeText();
    }
};

// One jump of the clock while the game is closed, and what energy must come to at the next load.
TEST_F(ClockJumpTest, EnergyAfterTheClockJumpedWhileClosed) {
    struct Case {
        const char* what;
        double seconds;       // the UTC instant moves by this much
        double offsetHours;   // the device's time zone afterwards
        int energy;           // expected energy after the load (saved: 20 with 12 s left)
    };
    const Case cases[] = {
        {"no jump", 0, 0, 20},
        {"forward 40 s", 40, 0, 21},
        {"forward 45 s: one and a half intervals round to two", 45, 0, 22},
        {"forward three days: full, not past full", 3 * 86400.0, 0, 50},
        {"forward 400 years: full, no overflow", 400 * 365.25 * 86400.0, 0, 50},
        {"back two hours: nothing taken, nothing given", -2 * 3600.0, 0, 20},
        {"back a year", -365 * 86400.0, 0, 20},
        {"east by nine hours: the same instant, nothing credited", 0, 9, 20},
        {"west by eleven hours and 40 s later", 40, -11, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.clock.SetUtcOffset(TimeSpan());
        SaveEnergy(20, 12);
        env.clock.AdvanceSeconds(c.seconds);
        env.clock.SetUtcOffset(TimeSpan::FromSeconds(c.offsetHours * 3600.0));
        EnergyModel* model = Load();
        EXPECT_EQ(model->GetData().CurrentEnergy, c.energy);
        // The countdown may run below zero after a catch-up (the next tick wraps it); the bar
        // never shows that.
        const std::string shown = Shown(*model);
        EXPECT_EQ(shown.find('-'), std::string::npos) << shown;
        env.clock.AdvanceSeconds(-c.seconds);
    }
}

// The clock set back while the game runs: the regeneration tick goes on crediting real seconds,
// and when the clock is put right the next load must not credit those seconds a second time.
TEST_F(ClockJumpTest, SecondsPlayedWithTheClockSetBackAreCreditedOnce) {
    SaveEnergy(10, 0);
    env.clock.AdvanceSeconds(-3 * 3600.0);
    EnergyModel* model = Make("Energy")->AddComponent<EnergyModel>();
    Frames(1);  // the routine loads: nothing for a clock behind the stamp
    ASSERT_EQ(model->GetData().CurrentEnergy, 10);
    // Ten minutes of play, the device clock running along (still three hours behind).
    for (int second = 0; second < 600; ++second) {
        env.clock.AdvanceSeconds(1.0);
        Frames(60);
    }
    const int played = model->GetData().CurrentEnergy;
    EXPECT_EQ(played, 10 + 1 + 599 / 31) << "a point at the first tick, then one per 31 ticks";
    model->gameObject()->SetActive(false);

    // The clock put right: now is the stamp plus the ten minutes really spent.
    env.clock.AdvanceSeconds(3 * 3600.0);
    EnergyModel* later = Load();
    EXPECT_LE(later->GetData().CurrentEnergy, played + 1) << "the ten minutes were credited again";
    EXPECT_GE(later->GetData().CurrentEnergy, played);
}

// A research timer across the same jumps: never complete early, complete after its end whatever
// the time zone, its text never negative while it runs, its progress within [0, 1] while running.
TEST_F(ClockJumpTest, AResearchTimerAcrossClockJumps) {
    struct Case {
        const char* what;
        double seconds;
        double offsetHours;
        bool running;
        bool complete;
    };
    const Case cases[] = {
        {"half way", 1800, 0, true, false},
        {"forward two days", 2 * 86400.0, 0, false, true},
        {"back five hours", -5 * 3600.0, 0, true, false},
        {"another time zone only", 0, 9, true, false},
        {"another time zone, past the end", 3601, -8, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.clock.SetUtcOffset(TimeSpan());
        const std::string saved = Engine::Json::ToText(Timeset(3600));
        env.clock.AdvanceSeconds(c.seconds);
        env.clock.SetUtcOffset(TimeSpan::FromSeconds(c.offsetHours * 3600.0));
        Timeset timer;
        ASSERT_TRUE(Engine::Json::FromText(saved, timer).ok);
        EXPECT_EQ(timer.IsUpgrading(), c.running);
        EXPECT_EQ(timer.IsUpgradeComplate(), c.complete);
        if (c.running) {
            const std::string text = timer.GetRemainTimeToString();
            EXPECT_EQ(text.find('-'), std::string::npos) << text;
            EXPECT_GT(timer.GetRemainTime().TotalSeconds(), 0.0);
        }
        env.clock.AdvanceSeconds(-c.seconds);
    }
}

}  // namespace
