/*
 * Keeps one manager alive across scene loads, listens to the advertising service while enabled,
 * and runs a start-up routine that ends by raising the completion event. Awake has to claim
 * Instance first, since OnEnable and Start do nothing on an object that is not the claimed one.
 * The event follows a timed-out wait as well as a successful start, so it tells listeners that
 * waiting is over, not that the service is ready.
 */
#include "economy/services/ads_service_manager.h"

#include "platform/ads/ads_service.h"
#include "platform/log/log.h"
#include "platform/runtime/application.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/time.h"

namespace VeldmarkStudio::Brannock {

AdsServiceManager* AdsServiceManager::Instance = nullptr;
ADSManager* ADSManager::Instance = nullptr;

AdsServiceManager::~AdsServiceManager() {
    // Repeats the release done in OnDestroy; whichever runs second finds the flag cleared and does
    // nothing.
    Unsubscribe();
    if (Instance == this) Instance = nullptr;
}

void AdsServiceManager::Awake() {
    if (Instance != nullptr) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void AdsServiceManager::Start() {
    if (Instance != this) return;
    StartCoroutine(StartUp(), "StartUp");
}

void AdsServiceManager::OnEnable() {
    if (Instance == this) Subscribe();
}

void AdsServiceManager::OnDisable() { Unsubscribe(); }

void AdsServiceManager::OnDestroy() {
    Unsubscribe();
    if (Instance == this) Instance = nullptr;
}

Engine::Routine AdsServiceManager::StartUp() {
    Initialize();
    // The service gets up to two seconds to start; one that has started is not kept waiting.
    const float giveUp = Engine::Time::time() + 2.0f;
    // Both outcomes resume here without distinction. Begun at time 3.0, the wait ends at 5.0 at
    // the latest, or on the first check that finds the service initialized.
    co_await Engine::Wait::Until([giveUp] { return Engine::Ads::Current().isInitialized() || Engine::Time::time() >= giveUp; });
    DelayInitialize();
}

void AdsServiceManager::Initialize() {
    Engine::Ads::IAdsService& service = Engine::Ads::Current();
    service.ValidateIntegration();
    (void)service.Init(appKey);
}

void AdsServiceManager::DelayInitialize() { InitializeCompleteEvent.Invoke(); }

void AdsServiceManager::Subscribe() {
    if (subscribed) return;
    subscribed = true;
    Engine::Ads::IAdsService& service = Engine::Ads::Current();
    // Remembered so that removal goes to the object that issued the ids, even if Current() returns
    // another service by then.
    subscribedTo = &service;
    // The ids are stored in the order of this list and Unsubscribe takes them back by position, so
    // a listener added here needs its removal at the same place there.
    serviceListeners = {
        service.onInitialized.AddListener([] { Engine::Debug::Log("[Ads] 초기화 완료"); }),
        service.onBannerLoaded.AddListener([] { Engine::Debug::Log("[Ads] 배너 로드"); }),
        service.onBannerLoadFailed.AddListener([](std::string reason) { Engine::Debug::Log("[Ads] 배너 로드 실패: " + reason); }),
        service.onInterstitialReady.AddListener([] { Engine::Debug::Log("[Ads] 전면 광고 준비"); }),
        service.onInterstitialLoadFailed.AddListener(
            [](std::string reason) { Engine::Debug::Log("[Ads] 전면 광고 로드 실패: " + reason); }),
        service.onRewardedAvailable.AddListener([] { Engine::Debug::Log("[Ads] 보상형 광고 가능"); }),
        service.onRewardedUnavailable.AddListener([] { Engine::Debug::Log("[Ads] 보상형 광고 불가"); }),
    };
    pauseListener = Engine::Application::pauseChanged().AddListener([](bool paused) { Engine::Ads::Current().OnPause(paused); });
}

// Reached from OnDisable, OnDestroy and the destructor; the first call does the work and the flag
// turns the others away before subscribedTo or the ids are touched.
void AdsServiceManager::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    Engine::Application::pauseChanged().RemoveListener(pauseListener);
    Engine::Ads::IAdsService& service = *subscribedTo;
    std::size_t i = 0;
    service.onInitialized.RemoveListener(serviceListeners[i++]);
    service.onBannerLoaded.RemoveListener(serviceListeners[i++]);
    service.onBannerLoadFailed.RemoveListener(serviceListeners[i++]);
    service.onInterstitialReady.RemoveListener(serviceListeners[i++]);
    service.onInterstitialLoadFailed.RemoveListener(serviceListeners[i++]);
    service.onRewardedAvailable.RemoveListener(serviceListeners[i++]);
    service.onRewardedUnavailable.RemoveListener(serviceListeners[i++]);
    serviceListeners.clear();
}

ADSManager::~ADSManager() {
    if (Instance == this) Instance = nullptr;
}

void ADSManager::Awake() {
    if (Instance != nullptr) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void ADSManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace VeldmarkStudio::Brannock
