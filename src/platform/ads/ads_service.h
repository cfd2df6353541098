#pragma once
// The advertising service. No advertisement is ever shown by this game: it is only started
// during start-up and told when the app goes to the background. The default works offline: it
// accepts any well-formed application key and reports its notifications like a real one would.
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/event.h"

namespace Engine::Ads {

// The application key of the service: exactly 8 hexadecimal characters.
[[nodiscard]] bool IsValidAppKey(std::string_view key);

class IAdsService {
public:
    virtual ~IAdsService() = default;
    // Checks that the service is set up in this build; logs what it finds.
    virtual void ValidateIntegration() = 0;
    // Starts the service with the application key; a malformed key is refused (false, logged).
    virtual bool Init(std::string_view appKey) = 0;
    // The app went to the background (true) or came back (false).
    virtual void OnPause(bool paused) = 0;
    [[nodiscard]] virtual bool isInitialized() const = 0;

    // The service's notifications (raised on the main thread).
    Event<> onInitialized;
    Event<> onBannerLoaded;
    Event<std::string> onBannerLoadFailed;
    Event<> onInterstitialReady;
    Event<std::string> onInterstitialLoadFailed;
    Event<> onRewardedAvailable;
    Event<> onRewardedUnavailable;
};

class OfflineAdsService final : public IAdsService {
public:
    void ValidateIntegration() override;
    bool Init(std::string_view appKey) override;
    void OnPause(bool paused) override { paused_ = paused; }
    [[nodiscard]] bool isInitialized() const override { return initialized_; }
    [[nodiscard]] bool isPaused() const { return paused_; }

private:
    bool initialized_ = false;
    bool paused_ = false;
};

// The current world's advertising service, the offline one unless another was installed.
[[nodiscard]] IAdsService& Current();
// Installs `service` in the current world (replacing the one there).
IAdsService& Install(std::unique_ptr<IAdsService> service);

}  // namespace Engine::Ads
