#pragma once
// Starts the advertising service during start-up and reports when it is ready; no
// advertisement is ever shown. `appKey` comes from the game's configuration, never from code.
// One instance for the whole run; a later copy destroys its object.
#include <string>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/routine.h"

namespace Engine::Ads {
class IAdsService;
}

namespace VeldmarkStudio::Brannock {

class AdsServiceManager final : public Engine::Component {
public:
    static AdsServiceManager* Instance;

    // The advertising service's application key (8 hexadecimal characters).
    std::string appKey;
    // Raised once the start-up routine has given the service its time.
    Engine::Event<> InitializeCompleteEvent;

    AdsServiceManager() = default;
    ~AdsServiceManager() override;

    // Lets the service validate its integration, then starts it with appKey.
    void Initialize();
    // Raises InitializeCompleteEvent.
    void DelayInitialize();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine StartUp();
    void Subscribe();
    void Unsubscribe();

    std::vector<Engine::ListenerId> serviceListeners;
    Engine::ListenerId pauseListener{};
    bool subscribed = false;
    // The world's service outlives its objects, so the pointer holds until the last unsubscribe.
    Engine::Ads::IAdsService* subscribedTo = nullptr;
};

// Its operations are kept for the buttons that name an advertisement; they grant at once.
class ADSManager final : public Engine::Component {
public:
    static ADSManager* Instance;
    ~ADSManager() override;
    void RemoveADS() {}
    void RequestADS() {}
    [[nodiscard]] bool CallbackADS() { return true; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace VeldmarkStudio::Brannock
