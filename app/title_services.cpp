#include "title_services.h"

#include "economy/services/account_service.h"
#include "economy/services/ads_service_manager.h"
#include "economy/services/integrated_service_manager.h"
#include "lobby/popups/ui_notify_ignore_play_popup_presenter.h"
#include "platform/runtime/engine.h"
#include "platform/uikit/popup_opener.h"
#include "state/title_controller.h"

namespace Brannock::App {

namespace Brannock = VeldmarkStudio::Brannock;

namespace {
void HideIndicator() {
    if (auto* title = Engine::FindObjectOfType<Brannock::TitleController>()) title->SetIndicator(false);
}
}  // namespace

void TitleMenuAsRobby::EnterRobby() {
    if (Menu != nullptr) Menu->SetActive(true);
    HideIndicator();
}

void AddStartUpServices(const std::string& adsAppKey) {
    // The gate runs once per run: a title shown again after it opened goes straight to the menu.
    if (Brannock::IntegratedServiceManager::Instance != nullptr && Brannock::IntegratedServiceManager::Instance->isFinished()) {
        HideIndicator();
        return;
    }
    Engine::GameObject* menu = Engine::GameObject::Find(kTitleMenuObject);
    if (menu != nullptr) menu->SetActive(false);

    Brannock::RegisterIgnorePlayPopupTemplate();
    Engine::GameObject* gateObject = Engine::GameObject::Create("IntegratedServiceManager");
    auto* gate = gateObject->AddComponent<Brannock::IntegratedServiceManager>();
    gateObject->AddComponent<TitleMenuAsRobby>()->Menu = menu;
    gateObject->AddComponent<Engine::UI::PopupOpener>()->SetTemplateName(Brannock::kIgnorePlayPopupTemplate);

    auto* account = Engine::GameObject::Create("AccountService")->AddComponent<Brannock::AccountService>();
    Engine::GameObject* adsObject = Engine::GameObject::Create("AdsServiceManager");
    auto* ads = adsObject->AddComponent<Brannock::AdsServiceManager>();
    ads->appKey = adsAppKey;
    Engine::GameObject::Create("ADSManager")->AddComponent<Brannock::ADSManager>();
    Brannock::ConnectStartUpGate(*gate, *account, *ads);
}

}  // namespace Brannock::App
