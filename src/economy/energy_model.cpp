#include "economy/energy_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "platform/clock/date_time.h"
#include "platform/log/log.h"
#include "platform/runtime/time.h"
#include "platform/store/record_json.h"
#include "platform/text/text.h"

namespace VeldmarkStudio::Brannock {

namespace {

constexpr std::int32_t kDefaultRechargingTime = 30;

// Halves go to the even neighbour (1.5 -> 2, 2.5 -> 2), as the catch-up has always counted.
double RoundHalfEven(double x) {
    const double floor = std::floor(x);
    const double diff = x - floor;
    if (diff > 0.5) return floor + 1.0;
    if (diff < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

int ClampToInt(double value) {
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    if (value >= kMax) return std::numeric_limits<int>::max();
    if (value <= kMin) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

void EnergyModel::Data::Init() {
    MaxEnergy = 50;
    CurrentEnergy = 50;
    MaxRechargingTime = kDefaultRechargingTime;
    RemainRechargingTime = 0;
}

void EnergyModel::Data::Print() const {
    std::ostringstream line;
    line << "Energy " << CurrentEnergy << "/" << MaxEnergy << " upgrades " << CurrentPurchasedCount << (IsMax ? " (max)" : "")
         << " +" << EnergyValue << " each, recharge " << RemainRechargingTime << "/" << MaxRechargingTime << "s +"
         << RechargingPoint << ", saved " << Engine::DateTime::FromBinary(dateTimeByBinary).ToString();
    Engine::Debug::Log(line.str());
}

EnergyModel::EnergyModel(const EnergyModel& other) : Component(other), data(other.data) {}

int EnergyModel::GetCurrentMaxEnergy() const {
    const std::int64_t max = static_cast<std::int64_t>(data.MaxEnergy) +
                             static_cast<std::int64_t>(data.CurrentPurchasedCount) * data.EnergyValue;
    return ClampToInt(static_cast<double>(max));
}

void EnergyModel::UpdateEnergy(int value) {
    // In 64 bits: a catch-up after years away adds more than an int can hold on top of the balance.
    std::int64_t energy = static_cast<std::int64_t>(data.CurrentEnergy) + value;
    const std::int64_t max = GetCurrentMaxEnergy();
    if (energy > max) energy = max;
    if (energy < 0) energy = 0;
    data.CurrentEnergy = static_cast<std::int32_t>(energy);
    Save();
}

void EnergyModel::Save() {
    const Engine::DateTime now = Engine::DateTime::Now();
    bool readable = false;
    const Engine::DateTime saved = Engine::DateTime::FromBinary(data.dateTimeByBinary, &readable);
    // The stamp never moves backwards: with the device clock set back, the hours between the
    // clock and the stamp would otherwise be credited a second time once the clock is put right.
    const bool stampAhead = readable && data.dateTimeByBinary != 0 && saved.ToUniversalTime() > now.ToUniversalTime();
    if (!stampAhead) data.dateTimeByBinary = now.ToBinary();
    Engine::SaveRecord(SaveKey, data);
}

void EnergyModel::Load() {
    if (!Engine::PlayerPrefs::HasKey(SaveKey)) {
        data = Data();
        data.Init();
        data.dateTimeByBinary = 0;
        Save();
    }
    Data loaded;
    switch (Engine::LoadRecord(SaveKey, loaded)) {
        case Engine::LoadOutcome::Loaded:
            data = std::move(loaded);
            Sanitize();
            CatchUp();
            return;
        case Engine::LoadOutcome::Missing:
            // The first save above did not reach the store: play on with the default in memory.
            return;
        case Engine::LoadOutcome::Recovered:
            // The unreadable text is kept under its backup key; a fresh record takes its place.
            data = Data();
            data.Init();
            data.dateTimeByBinary = 0;
            Save();
            return;
        case Engine::LoadOutcome::Held:
            // The unreadable text is the only copy of the player's energy: play on with the default
            // and leave the text where it is (saves are refused until a backup exists).
            data = Data();
            data.Init();
            return;
    }
}

void EnergyModel::Sanitize() {
    if (data.MaxRechargingTime <= 0) {
        Engine::Debug::LogError("\"Energy\": MaxRechargingTime " + Engine::Text::ToString(data.MaxRechargingTime) +
                                " is not a usable interval; using " + Engine::Text::ToString(kDefaultRechargingTime));
        data.MaxRechargingTime = kDefaultRechargingTime;
    }
    const auto upgrades = static_cast<std::int32_t>(data.MaxEnergyPrice.size());
    if (data.CurrentPurchasedCount < 0 || data.CurrentPurchasedCount > upgrades) {
        Engine::Debug::LogError("\"Energy\": CurrentPurchasedCount " + Engine::Text::ToString(data.CurrentPurchasedCount) +
                                " is outside 0.." + Engine::Text::ToString(upgrades));
        data.CurrentPurchasedCount = data.CurrentPurchasedCount < 0 ? 0 : upgrades;
    }
    // Every rule clamps energy into [0, maximum]; only a damaged or hand-edited record holds more
    // or less, and with the clock behind the stamp no catch-up would clamp it.
    const int max = std::max(GetCurrentMaxEnergy(), 0);
    if (data.CurrentEnergy < 0 || data.CurrentEnergy > max) {
        Engine::Debug::LogError("\"Energy\": CurrentEnergy " + Engine::Text::ToString(data.CurrentEnergy) + " is outside 0.." +
                                Engine::Text::ToString(max));
        data.CurrentEnergy = data.CurrentEnergy < 0 ? 0 : max;
    }
}

void EnergyModel::CatchUp() {
    bool readable = false;
    const Engine::DateTime saved = Engine::DateTime::FromBinary(data.dateTimeByBinary, &readable);
    if (!readable) {
        Engine::Debug::LogError("\"Energy\": dateTimeByBinary is not a date; no time away is credited");
        data.dateTimeByBinary = 0;
        UpdateEnergy(0);
        return;
    }
    const double elapsed = (Engine::DateTime::UtcNow() - saved.ToUniversalTime()).TotalSeconds();
    // A clock set back credits nothing and takes nothing: the player did not spend that energy.
    if (elapsed <= 0.0) return;
    const double interval = data.MaxRechargingTime;
    const double intervals = RoundHalfEven(elapsed / interval);
    const double rest = RoundHalfEven(std::fmod(elapsed, interval));
    UpdateEnergy(ClampToInt(intervals));
    data.RemainRechargingTime = ClampToInt(static_cast<double>(data.RemainRechargingTime) - rest);
}

void EnergyModel::Reset() {
    ApplyReset(data);
    Save();
}

void EnergyModel::ApplyReset(Data& data) {
    data.Price = 1.43f;
    data.CurrentPurchasedCount = 0;
    data.IsMax = false;
    data.MaxEnergyPrice.assign(std::begin(kResetMaxEnergyPrice), std::end(kResetMaxEnergyPrice));
    data.MaxEnergy = 50;
    data.EnergyValue = 10;
    data.CurrentEnergy = data.MaxEnergy;
    data.PurchasedItem = 0;
}

void EnergyModel::Start() { StartCoroutine(Regenerate(), "Regenerate"); }

Engine::Routine EnergyModel::Regenerate() {
    Load();
    deltaTime = 0.0f;
    while (true) {
        co_await WFF;
        deltaTime += Engine::Time::deltaTime();
        if (deltaTime >= 1.0f) {
            deltaTime -= 1.0f;
            Tick();
        }
    }
}

void EnergyModel::Tick() {
    // With the device clock behind the stamp, Save keeps the stamp; the second this tick counts
    // must still move it on, or the catch-up once the clock is put right credits every second
    // played meanwhile a second time.
    bool readable = false;
    const Engine::DateTime stamp = Engine::DateTime::FromBinary(data.dateTimeByBinary, &readable);
    if (readable && data.dateTimeByBinary != 0 && stamp.ToUniversalTime() > Engine::DateTime::UtcNow()) {
        data.dateTimeByBinary = stamp.AddSeconds(1.0).ToBinary();
    }
    --data.RemainRechargingTime;
    if (data.RemainRechargingTime < 0) {
        data.RemainRechargingTime = data.MaxRechargingTime;
        UpdateEnergy(data.RechargingPoint);
    }
    Save();
}

}  // namespace VeldmarkStudio::Brannock
