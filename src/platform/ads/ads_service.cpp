/*
 * Keeps one advertising service per world and creates the offline one on first request. Current
 * looks up the installed service and falls back to Install, which hands the world a wrapper owning
 * the service.
 */
#include "platform/ads/ads_service.h"

#include "platform/log/log.h"
#include "platform/runtime/world.h"

namespace Engine::Ads {

namespace {
struct InstalledAds {
    std::unique_ptr<IAdsService> service;
};
}  // namespace

// An empty key fails on its length; upper and lower case digits may be mixed.
bool IsValidAppKey(std::string_view key) {
    if (key.size() != 8) return false;
    for (const char c : key) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    return true;
}

void OfflineAdsService::ValidateIntegration() { Debug::Log("advertising: offline service, no advertisement is shown"); }

bool OfflineAdsService::Init(std::string_view appKey) {
    if (!IsValidAppKey(appKey)) {
        // The key itself stays out of the log.
        Debug::LogError("advertising: the application key must be 8 hexadecimal characters; the service is not started");
        return false;
    }
    // Set before the notification, so a listener that asks isInitialized already gets true. A
    // second Init with a valid key notifies again.
    initialized_ = true;
    onInitialized.Invoke();
    return true;
}

IAdsService& Current() {
    World& world = World::Current();
    if (auto* installed = world.FindService<InstalledAds>()) return *installed->service;
    return Install(std::make_unique<OfflineAdsService>());
}

IAdsService& Install(std::unique_ptr<IAdsService> service) {
    auto installed = std::make_unique<InstalledAds>();
    installed->service = std::move(service);
    return *World::Current().AddService(std::move(installed)).service;
}

}  // namespace Engine::Ads
