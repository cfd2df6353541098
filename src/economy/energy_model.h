#pragma once
// The saved energy record "Energy" and the clock that regenerates it: one point per interval,
// credited for the time the game was closed when the record is loaded and by a one-second tick
// while the lobby runs. Every change is saved at once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/routine.h"

namespace VeldmarkStudio::Brannock {

class EnergyModel : public Engine::Component {
public:
    static constexpr std::string_view SaveKey = "Energy";

    // The saved record; the keys are these fields in this order.
    class Data {
    public:
        std::int32_t MaxEnergy = 50;
        std::int32_t CurrentEnergy = 50;
        std::string Description_1;
        float Price = 1.43f;
        std::int32_t PurchasedItem = 0;
        bool IsMax = false;
        std::int32_t CurrentPurchasedCount = 0;
        std::vector<std::int32_t> MaxEnergyPrice{100, 500, 3000, 10000, 15000};
        std::int32_t EnergyValue = 10;
        std::int32_t MaxRechargingTime = 30;
        std::int32_t RemainRechargingTime = 0;
        std::int32_t RechargingPoint = 1;
        std::int64_t dateTimeByBinary = 0;

        template <class Self, class V>
        static void Fields(Self& self, V& v) {
            v("MaxEnergy", self.MaxEnergy);
            v("CurrentEnergy", self.CurrentEnergy);
            v("Description_1", self.Description_1);
            v("Price", self.Price);
            v("PurchasedItem", self.PurchasedItem);
            v("IsMax", self.IsMax);
            v("CurrentPurchasedCount", self.CurrentPurchasedCount);
            v("MaxEnergyPrice", self.MaxEnergyPrice);
            v("EnergyValue", self.EnergyValue);
            v("MaxRechargingTime", self.MaxRechargingTime);
            v("RemainRechargingTime", self.RemainRechargingTime);
            v("RechargingPoint", self.RechargingPoint);
            v("dateTimeByBinary", self.dateTimeByBinary);
        }

        // MaxEnergy 50, CurrentEnergy 50, MaxRechargingTime 30, RemainRechargingTime 0.
        void Init();
        // One log line with the figures that matter when chasing an energy report.
        void Print() const;
    };

    // Gem prices of the five capacity upgrades after the reset of all data (a new record uses
    // Data's own table).
    static constexpr std::int32_t kResetMaxEnergyPrice[] = {100, 500, 1500, 6000, 10000};

    EnergyModel() = default;
    EnergyModel(const EnergyModel& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // The record in memory (the energy shop changes the upgrade fields through it, then saves).
    [[nodiscard]] Data& GetData() { return data; }
    [[nodiscard]] const Data& GetData() const { return data; }
    // MaxEnergy + CurrentPurchasedCount * EnergyValue.
    [[nodiscard]] int GetCurrentMaxEnergy() const;
    // Adds `value` (negative spends), clamps to [0, current maximum], saves.
    void UpdateEnergy(int value);
    // Stamps the record with the device clock and writes it under "Energy".
    void Save();
    // Reads the record (a first launch writes the default) and credits the time since its stamp.
    void Load();
    // The reset of all data: capacity upgrades and energy back to the start, then saved.
    void Reset();
    // The fields the reset of all data restores (the recharge clock keeps its values).
    static void ApplyReset(Data& data);

protected:
    void Start() override;

private:
    Engine::Routine Regenerate();
    // One second of the running interval has passed.
    void Tick();
    // Fields a hand-edited or damaged record could hold that the rules cannot work with.
    void Sanitize();
    void CatchUp();

    Data data;
    Engine::Wait::EndOfFrameWait WFF = Engine::Wait::EndOfFrame();
    float deltaTime = 0.0f;
};

}  // namespace VeldmarkStudio::Brannock
