/*
 * Collects three start-up reports as flags and polls them in one coroutine, which moves the game
 * on when all are set or the deadline passes. ConnectStartUpGate ties the reports to the flags,
 * and nothing here clears a flag again, so the reports may arrive in any order. The routine ends
 * on whichever exit it reaches first, and only the exit with all three reports updates the
 * player's play count and version.
 */
#include "economy/services/integrated_service_manager.h"

#include <charconv>

#include "economy/services/account_service.h"
#include "economy/services/ads_service_manager.h"
#include "economy/services/robby_entrance.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/uikit/popup_opener.h"
#include "platform/uikit/scene_transition.h"
#include "state/title_controller.h"

namespace VeldmarkStudio::Brannock {

IntegratedServiceManager* IntegratedServiceManager::Instance = nullptr;

namespace {
std::string Seconds(float value) {
    char text[32];
    // The shortest text that reads back as the same float, so 0.5 gives "0.5" and 20 gives "20".
    // to_chars adds no terminating zero, hence the string is built from the two pointers.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}
}  // namespace

IntegratedServiceManager::~IntegratedServiceManager() {
    if (Instance == this) Instance = nullptr;
}

void IntegratedServiceManager::Awake() {
    if (Instance != nullptr) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void IntegratedServiceManager::Start() {
    if (Instance != this) return;
    StartCoroutine(Gate(), "Gate");
}

void IntegratedServiceManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void IntegratedServiceManager::GameServicesLoginComplete() {
    isAbleGameServices = true;
    Engine::Debug::Log("[IntegratedServiceManager] 게임 서비스 로그인 완료");
}

void IntegratedServiceManager::CloudDataAuthComplete() {
    isAbleCloudData = true;
    Engine::Debug::Log("[IntegratedServiceManager] 클라우드 인증 완료");
}

// The advertising routine raises its event after about two seconds even if the service has not
// started, so a slow service does not hold the gate until the deadline.
void IntegratedServiceManager::AdsAuthComplete() {
    isAbleAdsAuth = true;
    Engine::Debug::Log("[IntegratedServiceManager] 광고 초기화 완료");
}

void IntegratedServiceManager::GoToRobby() {
    if (auto* transition = GetComponent<Engine::UI::SceneTransition>()) {
        (void)transition->PerformTransition();
    } else if (auto* entrance = GetComponent<IRobbyEntrance>()) {
        entrance->EnterRobby();
    }
}

void IntegratedServiceManager::TimeOver() {
    if (auto* opener = GetComponent<Engine::UI::PopupOpener>()) (void)opener->OpenPopup();
}

void IntegratedServiceManager::HideIndicator() {
    // Looked up on each call because this object outlives scenes; without a title controller there
    // is nothing to hide.
    if (auto* title = Engine::FindObjectOfType<TitleController>()) title->SetIndicator(false);
}

Engine::Routine IntegratedServiceManager::Gate() {
    for (;;) {
        Engine::Debug::Log("시간 지남 = " + Seconds(Engine::Time::realtimeSinceStartup()) + " 남은 시간 = " + Seconds(delay));
        co_await WFS;
        // The deadline comes first: a start-up that completes in the same check takes this path.
        if (Engine::Time::realtimeSinceStartup() >= delay) {
            HideIndicator();
            if (AutoStart) {
                GoToRobby();
            } else {
                TimeOver();
            }
            finished = true;
            co_return;
        }
        if (isAbleGameServices && isAbleCloudData && isAbleAdsAuth) {
            HideIndicator();
            GoToRobby();
            // The account service may be absent, in which case the game still goes on and only the
            // counting is skipped.
            if (AccountService::Instance != nullptr) {
                AccountService::Instance->UpdatePlayCount();
                AccountService::Instance->UpdateRuningVersion();
            }
            finished = true;
            co_return;
        }
    }
}

void ConnectStartUpGate(IntegratedServiceManager& gate, AccountService& account, AdsServiceManager& ads) {
    account.GameServicesLogInCompleteEvent.AddListener(&gate, &IntegratedServiceManager::GameServicesLoginComplete);
    account.CloudAuthCompleteEvent.AddListener(&gate, &IntegratedServiceManager::CloudDataAuthComplete);
    ads.InitializeCompleteEvent.AddListener(&gate, &IntegratedServiceManager::AdsAuthComplete);
}

}  // namespace VeldmarkStudio::Brannock
