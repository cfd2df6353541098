#pragma once
// The outside services the start-up signs in to, gathered per world. The app (or a test)
// installs them; whoever asks first without an install gets the offline defaults: the local
// account (id in "account_id" of the data directory) and the local cloud store ("cloud.json").
#include <memory>

#include "platform/services/cloud_auth.h"
#include "platform/services/cloud_database.h"
#include "platform/services/game_services.h"

namespace Engine {
class World;
}

namespace Engine::Services {

struct Backends {
    std::unique_ptr<IGameServicesClient> gameServices;
    std::unique_ptr<ICloudAuth> auth;
    std::unique_ptr<ICloudDatabase> database;
};

// The offline defaults, with their files in the data directory.
[[nodiscard]] Backends OfflineBackends();
// Installs `backends` in `world` (replacing any earlier install); missing ones get the defaults.
Backends& Install(World& world, Backends backends);
// The current world's backends, installing the offline defaults when none were installed.
[[nodiscard]] Backends& Current();

}  // namespace Engine::Services
