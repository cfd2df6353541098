/*
 * Builds the objects that take the title screen on to the lobby. Normally it creates a gate, an
 * account service and the advertising components, then joins gate, account and ads in one last
 * call. When the gate has already finished, it creates only a delayed transition to the same
 * scene. Popups are tied to their openers by template name, so the templates are registered before
 * the openers are given those names.
 */
#include "title_services.h"

#include "economy/services/account_service.h"
#include "economy/services/ads_service_manager.h"
#include "economy/services/integrated_service_manager.h"
#include "lobby/popups/ui_notify_ignore_play_popup_presenter.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"
#include "platform/uikit/scene_transition.h"
#include "state/scene_flow.h"
#include "state/title_controller.h"

namespace Brannock::App {

namespace Brannock = VeldmarkStudio::Brannock;

namespace {
// Finds the title controller by type and does nothing when there is none.
void HideIndicator() {
    if (auto* title = Engine::FindObjectOfType<Brannock::TitleController>()) title->SetIndicator(false);
}
}  // namespace

// The notice the account service opens when the cloud sign-in or the record's read fails: the
// game goes on, the player only learns that the tally is not kept this time.
void RegisterCloudNoticeTemplate() {
    Engine::World& world = Engine::World::Current();
    // Makes repeat calls harmless: a world that already has the template keeps its first
    // registration.
    if (world.FindTemplate(kCloudNoticeTemplate) != nullptr) return;
    // The builder captures nothing, so the stored template holds no pointer into the title that
    // registered it.
    world.RegisterTemplate({kCloudNoticeTemplate, [](Engine::Transform* parent) {
        using Engine::UI::RectSpec;
        Engine::GameObject* root = Engine::UI::CreateUiObject(kCloudNoticeTemplate, parent, RectSpec::At({0.5f, 0.5f}, {}, {620.0f, 260.0f}));
        (void)Engine::UI::CreateImage(root->transform(), "Panel", RectSpec::Fill(), "Title/Panel");
        (void)Engine::UI::CreateText(root->transform(), "Title", RectSpec::At({0.5f, 1.0f}, {0.0f, -40.0f}, {560.0f, 40.0f}),
                                     "Playing offline", 30, Engine::Color{0.95f, 0.76f, 0.19f, 1.0f});
        (void)Engine::UI::CreateText(root->transform(), "Description", RectSpec::At({0.5f, 0.5f}, {0.0f, 14.0f}, {560.0f, 80.0f}),
                                     "The cloud record could not be reached.\nYour progress is safe on this device.", 22,
                                     Engine::Color{0.85f, 0.88f, 0.94f, 1.0f});
        Engine::UI::Button* ok = Engine::UI::CreateButton(root->transform(), kCloudNoticeOkButton,
                                                          RectSpec::At({0.5f, 0.0f}, {0.0f, 50.0f}, {240.0f, 60.0f}), "OK");
        // The listener receives the button's own object and climbs to the popup around it, so each
        // opened notice closes itself.
        ok->onClick.AddPersistentListener([](Engine::GameObject& self) {
            if (auto* popup = self.GetComponentInParent<Engine::UI::Popup>()) popup->Close();
        });
        return root;
    }});
}

void AddStartUpServices(const std::string& adsAppKey) {
    // The gate runs once per run: a title shown again after it opened goes straight on.
    if (Brannock::IntegratedServiceManager::Instance != nullptr && Brannock::IntegratedServiceManager::Instance->isFinished()) {
        HideIndicator();
        Engine::GameObject* again = Engine::GameObject::Create("Title Way On");
        // Holds the destination; the component added next sits on the same object to set it off
        // after the delay.
        again->AddComponent<Engine::UI::SceneTransition>(kGateSceneName);
        again->AddComponent<Brannock::SceneAutoTransition>()->DelayTime = 0.5f;
        return;
    }

    Brannock::RegisterIgnorePlayPopupTemplate();
    Engine::GameObject* gateObject = Engine::GameObject::Create("IntegratedServiceManager");
    auto* gate = gateObject->AddComponent<Brannock::IntegratedServiceManager>();
    // The gate's way on: the lobby, behind a fade.
    gateObject->AddComponent<Engine::UI::SceneTransition>(kGateSceneName);
    gateObject->AddComponent<Engine::UI::PopupOpener>()->SetTemplateName(Brannock::kIgnorePlayPopupTemplate);

    RegisterCloudNoticeTemplate();
    Engine::GameObject* accountObject = Engine::GameObject::Create("AccountService");
    auto* notice = accountObject->AddComponent<Engine::UI::PopupOpener>();
    notice->SetTemplateName(kCloudNoticeTemplate);
    auto* account = accountObject->AddComponent<Brannock::AccountService>();
    // The opener is added and named before the service so that it can be handed over here, and
    // both live on one object.
    account->PopupOpener = notice;
    Engine::GameObject* adsObject = Engine::GameObject::Create("AdsServiceManager");
    auto* ads = adsObject->AddComponent<Brannock::AdsServiceManager>();
    // Set before the services are connected below, so the gate is not joined to ads that still
    // lack their key.
    ads->appKey = adsAppKey;
    Engine::GameObject::Create("ADSManager")->AddComponent<Brannock::ADSManager>();
    // Comes last because it takes all three by reference, so each must already exist.
    Brannock::ConnectStartUpGate(*gate, *account, *ads);
}

}  // namespace Brannock::App
