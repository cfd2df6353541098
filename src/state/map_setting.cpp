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
    Data loaded;
    switch (Engine::LoadRecord(SaveKey(), loaded)) {
        case Engine::LoadOutcome::Loaded:
            data = loaded;
            break;
        case Engine::LoadOutcome::Missing:
        case Engine::LoadOutcome::Recovered:
            // A missing record, or one set aside as unreadable, is written from what the map holds.
            Save();
            break;
        case Engine::LoadOutcome::Held:
            // The unreadable text is the only copy: keep it, and play on with what the map holds.
            break;
    }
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
