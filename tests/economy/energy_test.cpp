// The energy record: first launch, the catch-up for time away, the device clock moved back, the
// clamp, unreadable saves, the running tick and what the bar shows.
#include <gtest/gtest.h>

#include <string>

#include "economy/energy_model.h"
#include "economy/energy_presenter.h"
#include "platform/clock/date_time.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/store/held_records.h"
#include "platform/store/record_json.h"
#include "state/global_data_controller.h"
#include "support/store_fixture.h"
#include "support/world_fixture.h"

namespace {

using namespace VeldmarkStudio::Brannock;
using Brannock::Testing::StoreAndClock;

// Gives each test a store and a clock that it controls. Most tests save a record, move the clock,
// load a model and then compare the model with the stored text.
class EnergyTest : public Brannock::Testing::WorldTest {
protected:
    StoreAndClock env;

    EnergyModel* MakeModel() { return Make("Energy")->AddComponent<EnergyModel>(); }
    // A record saved now with the given energy and countdown (capacity 50).
    void SaveRecord(int energy, int remain, int upgrades = 0) {
        // Fields not set here keep the defaults: an interval of 30 s, 1 point per interval and 10
        // more capacity per upgrade. The stamp comes from the test's clock, so a later
        // AdvanceSeconds is exactly the time away.
        EnergyModel::Data data;
        data.CurrentEnergy = energy;
        data.RemainRechargingTime = remain;
        data.CurrentPurchasedCount = upgrades;
        data.dateTimeByBinary = Engine::DateTime::Now().ToBinary();
        ASSERT_TRUE(Engine::SaveRecord(EnergyModel::SaveKey, data));
    }
    // Reads the store and not the model, so it shows what a restart would find.
    [[nodiscard]] EnergyModel::Data Stored() {
        EnergyModel::Data data;
        const auto text = env.store.GetString(EnergyModel::SaveKey);
        EXPECT_TRUE(text.has_value());
        if (text) {
            EXPECT_TRUE(Engine::Json::FromText(*text, data).ok) << *text;
        }
        return data;
    }
};

TEST_F(EnergyTest, FirstLaunchWritesTheDefaultRecordStampedNow) {
    EnergyModel* model = MakeModel();
    model->Load();
    // The whole text is compared, so a renamed, reordered or added field fails here. The stamp can
    // match because the test's clock stands still between the load and this line.
    const std::string expected =
        R"({"MaxEnergy":50,"CurrentEnergy":50,"Description_1":"","Price":1.43,"PurchasedItem":0,"IsMax":false,)"
        R"("CurrentPurchasedCount":0,"MaxEnergyPrice":[100,500,3000,10000,15000],"EnergyValue":10,)"
        R"("MaxRechargingTime":30,"RemainRechargingTime":0,"RechargingPoint":1,"dateTimeByBinary":)" +
        std::to_string(Engine::DateTime::Now().ToBinary()) + "}";
    EXPECT_EQ(env.store.GetString("Energy"), expected);
    EXPECT_EQ(model->GetData().CurrentEnergy, 50);
    EXPECT_EQ(model->GetCurrentMaxEnergy(), 50);
}

TEST_F(EnergyTest, TimeAwayIsCreditedInWholeIntervalsRoundedHalfToEven) {
    struct Case {
        const char* name;
        double secondsAway;
        int energyBefore;
        int remainBefore;
        int upgrades;
        int energyAfter;
        int remainAfter;
    };
    // Points are the seconds over 30, rounded half to even, and the countdown loses the whole
    // seconds left over. For 45 s, 1.5 gives 2 points and 20 - 15 leaves 5. For 29.4 s, 0.98 gives
    // 1 point and 20 - 29 leaves -9. Five hours divide evenly, so the countdown stays at 12.
    const Case cases[] = {
        {"45 s: 1.5 intervals give 2, the rest of 15 comes off the countdown", 45, 20, 20, 0, 22, 5},
        {"75 s: 2.5 intervals give 2 (half to even)", 75, 20, 20, 0, 22, 5},
        {"just under one interval", 29.4, 20, 20, 0, 21, -9},
        {"the countdown may go below 0", 45, 20, 10, 0, 22, -5},
        {"hours away fill to the maximum and no further", 5 * 3600.0, 3, 12, 0, 50, 12},
        {"hours away with two upgrades fill to 70", 5 * 3600.0, 3, 12, 2, 70, 12},
        {"no time away changes nothing", 0, 17, 9, 0, 17, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.store.DeleteAll();
        SaveRecord(c.energyBefore, c.remainBefore, c.upgrades);
        env.clock.AdvanceSeconds(c.secondsAway);
        EnergyModel* model = MakeModel();
        model->Load();
        EXPECT_EQ(model->GetData().CurrentEnergy, c.energyAfter);
        EXPECT_EQ(model->GetData().RemainRechargingTime, c.remainAfter);
        // Were the credit kept in memory only, a kill right after the load would leave the old
        // stamp and energy behind.
        EXPECT_EQ(Stored().CurrentEnergy, c.energyAfter) << "the credit is saved at once";
    }
}

TEST_F(EnergyTest, AClockMovedBackNeitherTakesEnergyNorGivesItTwice) {
    SaveRecord(20, 12);
    const std::int64_t savedStamp = Stored().dateTimeByBinary;

    // An hour back: nothing taken, nothing given, the countdown untouched.
    env.clock.AdvanceSeconds(-3600);
    EnergyModel* model = MakeModel();
    model->Load();
    EXPECT_EQ(model->GetData().CurrentEnergy, 20);
    EXPECT_EQ(model->GetData().RemainRechargingTime, 12);
    // Saving while the clock is behind keeps the later stamp.
    model->UpdateEnergy(-5);
    // If the save took the earlier time, the hour would count as time away once the clock is
    // right: 3660 s would be worth 122 points and fill the bar.
    EXPECT_EQ(Stored().dateTimeByBinary, savedStamp);

    // The clock put right plus one minute: only that minute is credited, not the hour again.
    env.clock.AdvanceSeconds(3600 + 60);
    EnergyModel* later = MakeModel();
    later->Load();
    // The 15 left after the update, plus 60 s over 30 s per point.
    EXPECT_EQ(later->GetData().CurrentEnergy, 15 + 2);
    EXPECT_GT(Stored().dateTimeByBinary, savedStamp);
}

TEST_F(EnergyTest, ARecordFromTheBeginningOfTimeFillsWithoutOverflowing) {
    EnergyModel::Data data;
    data.CurrentEnergy = 10;
    data.dateTimeByBinary = 0;  // the year 1: more intervals than an int holds
    ASSERT_TRUE(Engine::SaveRecord(EnergyModel::SaveKey, data));
    EnergyModel* model = MakeModel();
    model->Load();
    EXPECT_EQ(model->GetData().CurrentEnergy, 50);
    // The countdown starts at 0 and loses only a remainder of less than 30, however long the time
    // away.
    EXPECT_GE(model->GetData().RemainRechargingTime, -30);
}

TEST_F(EnergyTest, UpdateEnergyClampsToTheCurrentMaximumThenToZero) {
    struct Case {
        int start;
        int upgrades;
        int add;
        int expected;
    };
    // The maximum is 50 plus 10 per upgrade, so 40 + 100 stops at 80 with three upgrades, and 95 +
    // 100 at 100 with five. The last two rows add the ends of the int range, where a plain 32-bit
    // sum of 50 and the largest value would wrap below zero. The smallest int is written as a
    // difference because its digits alone do not fit an int.
    const Case cases[] = {{40, 0, 5, 45}, {40, 0, 100, 50}, {40, 0, -70, 0}, {40, 3, 100, 80},
                          {95, 5, 100, 100}, {0, 0, -1, 0}, {50, 0, 2147483647, 50}, {10, 0, -2147483647 - 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add));
        env.store.DeleteAll();
        SaveRecord(c.start, 0, c.upgrades);
        EnergyModel* model = MakeModel();
        model->Load();
        model->UpdateEnergy(c.add);
        EXPECT_EQ(model->GetData().CurrentEnergy, c.expected);
        EXPECT_EQ(Stored().CurrentEnergy, c.expected);
    }
}

TEST_F(EnergyTest, UnreadableTextIsKeptAsideAndTheDefaultUsed) {
    // Valid JSON with a word in a number field, so it is the reading of that field that fails, and
    // the log must name it.
    const std::string broken = R"({"MaxEnergy":50,"CurrentEnergy":"lots"})";
    ASSERT_TRUE(env.store.SetString("Energy", broken));
    Engine::LogCapture log;
    EnergyModel* model = MakeModel();
    model->Load();
    EXPECT_EQ(env.store.GetString("Energy.unreadable"), broken);
    EXPECT_EQ(model->GetData().CurrentEnergy, 50);
    EXPECT_EQ(Stored().CurrentEnergy, 50) << "a readable default replaces the text set aside";
    // Asserted first, because the lines below read entry 0.
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries()[0].level, Engine::LogLevel::Error);
    EXPECT_NE(log.Entries()[0].line.find("\"Energy\""), std::string::npos) << log.Entries()[0].line;
    EXPECT_NE(log.Entries()[0].line.find("CurrentEnergy"), std::string::npos) << log.Entries()[0].line;
}

// A store that cannot write backup keys: the unreadable text is the only copy and must survive.
class NoBackupStore final : public Engine::IKeyValueStore {
public:
    Engine::MemoryKeyValueStore inner;
    [[nodiscard]] bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    [[nodiscard]] std::optional<std::string> GetString(std::string_view key) const override { return inner.GetString(key); }
    bool SetString(std::string_view key, std::string_view value) override {
        // Refuses the backup key and lets the record's own key through, so an overwrite of the
        // original would succeed and be noticed.
        if (key.find(".unreadable") != std::string_view::npos) return false;
        return inner.SetString(key, value);
    }
    bool SetStrings(const std::vector<std::pair<std::string, std::string>>& values) override {
        for (const auto& [key, value] : values) {
            // Goes through SetString so that a backup key inside a batch is refused as well.
            if (!SetString(key, value)) return false;
        }
        return true;
    }
    void DeleteKey(std::string_view key) override { inner.DeleteKey(key); }
    void DeleteAll() override { inner.DeleteAll(); }
};

TEST_F(EnergyTest, UnreadableTextThatCannotBeBackedUpStaysUnderItsKey) {
    NoBackupStore store;
    Engine::ScopedPlayerPrefsStore use(store);
    // Held keys are global and not tied to a store, so they are released both here and at the end;
    // otherwise a hold on this key could carry over between tests.
    Engine::HeldRecords::ReleaseAll();
    const std::string broken = R"({"CurrentEnergy":[1,2]})";
    ASSERT_TRUE(store.inner.SetString("Energy", broken));
    Engine::LogCapture log;
    EnergyModel* model = MakeModel();
    model->Load();
    EXPECT_EQ(model->GetData().CurrentEnergy, 50) << "plays on with the default";
    // An update normally saves at once, which makes it the moment the original text would be lost.
    model->UpdateEnergy(-10);
    EXPECT_EQ(store.inner.GetString("Energy"), broken) << "never saved over the only copy";
    Engine::HeldRecords::ReleaseAll();
}

// Reset writes a price table that differs from the first-launch one in its last three prices,
// clears the upgrades and refills to 50. The interval and the countdown are kept.
TEST_F(EnergyTest, ResetRestoresTheUpgradeTableButKeepsTheRechargeClock) {
    SaveRecord(7, 13, 4);
    EnergyModel* model = MakeModel();
    model->Load();
    model->GetData().IsMax = true;
    // 20 is neither the default nor saved yet, so finding it in the store shows that Reset kept
    // the value in memory and wrote it out.
    model->GetData().MaxRechargingTime = 20;
    model->Reset();
    const EnergyModel::Data stored = Stored();
    EXPECT_EQ(stored.MaxEnergyPrice, (std::vector<std::int32_t>{100, 500, 1500, 6000, 10000}));
    EXPECT_EQ(stored.CurrentPurchasedCount, 0);
    EXPECT_FALSE(stored.IsMax);
    EXPECT_EQ(stored.CurrentEnergy, 50);
    EXPECT_EQ(stored.MaxRechargingTime, 20);
    EXPECT_EQ(stored.RemainRechargingTime, 13);
}

// The countdown passes through 30 down to 0 and wraps only on the tick that would make it -1, so
// one interval takes 31 ticks of a second each.
TEST_F(EnergyTest, AnIntervalLasts31TicksAndTheCountdownRunsOnWhenFull) {
    SaveRecord(40, 0);
    EnergyModel* model = MakeModel();
    Frames(1);  // Start: the routine loads
    ASSERT_EQ(model->GetData().RemainRechargingTime, 0);
    Frames(60);  // 1 s: 0 -> -1 wraps to 30 and adds the point
    EXPECT_EQ(model->GetData().CurrentEnergy, 41);
    EXPECT_EQ(model->GetData().RemainRechargingTime, 30);
    Frames(60 * 30);  // 30 more ticks: 30 -> 0, no point yet
    EXPECT_EQ(model->GetData().CurrentEnergy, 41);
    EXPECT_EQ(model->GetData().RemainRechargingTime, 0);
    Frames(60);
    EXPECT_EQ(model->GetData().CurrentEnergy, 42);
    EXPECT_EQ(Stored().CurrentEnergy, 42) << "each tick saves";

    model->UpdateEnergy(100);
    // 31 ticks bring the countdown from 30 to 0 and round to 30 again, while the energy stays at
    // its maximum.
    Frames(60 * 31);
    EXPECT_EQ(model->GetData().CurrentEnergy, 50);
    EXPECT_EQ(model->GetData().RemainRechargingTime, 30) << "wrapped again while full";
}

TEST_F(EnergyTest, ABadIntervalInTheRecordIsNamedAndReplaced) {
    EnergyModel::Data data;
    // An interval of 0 would be a division by zero in the catch-up; the 90 s away below make sure
    // that the catch-up has time to divide.
    data.MaxRechargingTime = 0;
    data.dateTimeByBinary = Engine::DateTime::Now().ToBinary();
    ASSERT_TRUE(Engine::SaveRecord(EnergyModel::SaveKey, data));
    env.clock.AdvanceSeconds(90);
    Engine::LogCapture log;
    EnergyModel* model = MakeModel();
    model->Load();
    EXPECT_TRUE(log.ContainsFragment("MaxRechargingTime"));
    EXPECT_EQ(model->GetData().MaxRechargingTime, 30);
    // The record held the default 50, so the credit for the time away has nothing to add.
    EXPECT_EQ(model->GetData().CurrentEnergy, 50);
}

TEST_F(EnergyTest, ThePresenterShowsProgressCountdownAndRechargeInfo) {
    struct Case {
        int energy;
        int upgrades;
        int remain;
        const char* progress;
        const char* time;
        float slider;
    };
    // The maximum counts upgrades, so 37 with one upgrade reads 37/60. A full bar shows MAX
    // whatever the countdown says, here 12. A countdown of -15 is shown as 00:00, though the model
    // keeps the negative value.
    const Case cases[] = {
        {37, 1, 7, "37/60", "00:07", 37.0f / 60.0f},
        {50, 0, 12, "50/50", "MAX", 1.0f},
        {0, 0, 30, "0/50", "00:30", 0.0f},
        {10, 0, -15, "10/50", "00:00", 0.2f},  // after a catch-up, before the next tick
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        env.store.DeleteAll();
        SaveRecord(c.energy, c.remain, c.upgrades);
        Engine::GameObject* object = Make("Energy");
        auto* model = object->AddComponent<EnergyModel>();
        model->Load();
        auto* presenter = object->AddComponent<EnergyPresenter>();
        // The presenter picks up the model on its own object, so the model has to be added first.
        ASSERT_EQ(presenter->Model, model);
        presenter->Refresh();
        EXPECT_EQ(presenter->ProgressText(), c.progress);
        EXPECT_EQ(presenter->RechargeTimeText(), c.time);
        EXPECT_FLOAT_EQ(presenter->EnergySliderValue(), c.slider);
        EXPECT_EQ(presenter->RechargeInfoText(), "[1/30s]");
        // Passes through the presenter to the model and keeps its clamp: the row with 0 energy
        // stays at 0.
        presenter->UpdateEnergy(-5);
        EXPECT_EQ(model->GetData().CurrentEnergy, std::max(0, c.energy - 5));
    }
}

// The full reset restores the upgrades and the energy whether or not the lobby's energy is loaded.
TEST_F(EnergyTest, TheFullResetReachesEnergyWithOrWithoutItsPresenter) {
    for (const bool withPresenter : {false, true}) {
        SCOPED_TRACE(withPresenter ? "in the lobby" : "elsewhere");
        env.store.DeleteAll();
        // Four upgrades, low energy and a running countdown, so each field that is reset or kept
        // differs from its default.
        SaveRecord(7, 13, 4);
        auto* gdc = Make("Global")->AddComponent<GlobalDataController>();
        EnergyModel* model = nullptr;
        if (withPresenter) {
            Engine::GameObject* lobby = Make("Energy");
            model = lobby->AddComponent<EnergyModel>();
            // Loaded before the reset, so the model holds the four upgrades in memory. If only the
            // stored record were reset, the model's next save would write them back.
            model->Load();
            lobby->AddComponent<EnergyPresenter>();
        }
        // No frame runs between this call and the check, so the reset has to reach the store
        // within the call itself.
        gdc->AllReset();
        const EnergyModel::Data stored = Stored();
        EXPECT_EQ(stored.MaxEnergyPrice, (std::vector<std::int32_t>{100, 500, 1500, 6000, 10000}));
        EXPECT_EQ(stored.CurrentPurchasedCount, 0);
        EXPECT_EQ(stored.CurrentEnergy, 50);
        // The full reset keeps the countdown, as the model's own Reset does.
        EXPECT_EQ(stored.RemainRechargingTime, 13);
        if (model != nullptr) {
            EXPECT_EQ(model->GetData().CurrentPurchasedCount, 0);
            Engine::Object::Destroy(model->gameObject());
        }
        // Removed each round, so that the second round does not run with two controllers in the
        // world.
        Engine::Object::Destroy(gdc->gameObject());
        Frames(1);
    }
}

}  // namespace
