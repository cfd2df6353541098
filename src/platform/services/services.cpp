#include "platform/services/services.h"

#include "platform/runtime/world.h"
#include "platform/store/data_directory.h"

namespace Engine::Services {

namespace {
// The world keeps its services by type; this wraps the bundle so it has one.
struct InstalledBackends {
    Backends backends;
};
}  // namespace

Backends OfflineBackends() {
    Backends b;
    auto account = std::make_unique<LocalGameServices>(DataDirectory::PathOf("account_id"));
    b.auth = std::make_unique<LocalCloudAuth>(*account);
    b.gameServices = std::move(account);
    b.database = std::make_unique<LocalCloudDatabase>(DataDirectory::PathOf("cloud.json"));
    return b;
}

Backends& Install(World& world, Backends backends) {
    if (backends.gameServices == nullptr || backends.auth == nullptr || backends.database == nullptr) {
        Backends defaults = OfflineBackends();
        // The local sign-in only vouches for the local account, so the two come as a pair.
        if (backends.gameServices == nullptr || backends.auth == nullptr) {
            backends.gameServices = std::move(defaults.gameServices);
            backends.auth = std::move(defaults.auth);
        }
        if (backends.database == nullptr) backends.database = std::move(defaults.database);
    }
    auto installed = std::make_unique<InstalledBackends>();
    installed->backends = std::move(backends);
    return world.AddService(std::move(installed)).backends;
}

Backends& Current() {
    World& world = World::Current();
    if (auto* installed = world.FindService<InstalledBackends>()) return installed->backends;
    return Install(world, Backends{});
}

}  // namespace Engine::Services
