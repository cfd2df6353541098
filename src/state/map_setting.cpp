#include "state/map_setting.h"

#include "platform/store/record_json.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock::Map {

void Setting::SetReachedRound(int value) {
    reachedRound = value;
    data.ReachedRound = value;
    Save();
}

void Setting::Save() const { Engine::SaveRecord(SaveKey(), data); }

void Setting::Load() {
    // A missing record, or one set aside as unreadable, is written from what the map holds.
    (void)Engine::LoadOrSeedRecord(SaveKey(), data);
    Synchronization();
}

void Setting::Reset() {
    data = Data{};
    Synchronization();
    Save();
}

void Setting::Synchronization() {
    reachedRound = data.ReachedRound;
    CanUse = GlobalDataController::PlayerLevel >= unlockLevel;
}

}  // namespace VeldmarkStudio::Brannock::Map
