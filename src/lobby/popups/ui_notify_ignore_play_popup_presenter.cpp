/*
 * Builds and runs a popup with a Play and a Quit button. RegisterIgnorePlayPopupTemplate gives the
 * world a builder function that puts together the panel, texts, presenter and buttons under a
 * given parent. The buttons' listeners find the presenter above them and call ClickPlay or
 * ClickQuit on it.
 */
#include "lobby/popups/ui_notify_ignore_play_popup_presenter.h"

#include "economy/services/integrated_service_manager.h"
#include "platform/log/log.h"
#include "platform/runtime/application.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"

namespace VeldmarkStudio::Brannock {

using Engine::UI::RectSpec;

// Both steps are optional: without a service manager the popup still closes, and without a Popup
// component on this object the move to the lobby still goes ahead.
void UINotifyIgnorePlayPopupPresenter::ClickPlay() {
    if (IntegratedServiceManager::Instance != nullptr) IntegratedServiceManager::Instance->GoToRobby();
    if (auto* popup = GetComponent<Engine::UI::Popup>()) popup->Close();
}

void UINotifyIgnorePlayPopupPresenter::ClickQuit() {
    Engine::Debug::Log("종료");
    Engine::Application::Quit();
}

void UINotifyIgnorePlayPopupPresenter::UpdateInfo(std::string_view text) {
    if (View.Description != nullptr) View.Description->SetText(text);
}

void RegisterIgnorePlayPopupTemplate() {
    Engine::World& world = Engine::World::Current();
    // A second registration in the same world leaves the first template in place.
    if (world.FindTemplate(kIgnorePlayPopupTemplate) != nullptr) return;
    world.RegisterTemplate({kIgnorePlayPopupTemplate, [](Engine::Transform* parent) {
        Engine::GameObject* root =
            Engine::UI::CreateUiObject(kIgnorePlayPopupTemplate, parent, RectSpec::At({0.5f, 0.5f}, {}, {620.0f, 300.0f}));
        (void)Engine::UI::CreateImage(root->transform(), "Panel", RectSpec::Fill(), "Title/Panel");
        (void)Engine::UI::CreateText(root->transform(), "Title", RectSpec::At({0.5f, 1.0f}, {0.0f, -42.0f}, {560.0f, 40.0f}),
                                     "No connection", 32, Engine::Color{0.95f, 0.76f, 0.19f, 1.0f});
        auto* presenter = root->AddComponent<UINotifyIgnorePlayPopupPresenter>();
        // Kept in the view so UpdateInfo can replace this default message later.
        presenter->View.Description =
            Engine::UI::CreateText(root->transform(), "Description", RectSpec::At({0.5f, 0.5f}, {0.0f, 20.0f}, {560.0f, 90.0f}),
                                   "The game services did not answer.\nPlay without them, or quit?", 22,
                                   Engine::Color{0.85f, 0.88f, 0.94f, 1.0f});
        // Both buttons hang from the bottom centre. Their offsets of -140 and 140 are 280 apart
        // and each is 240 wide, which leaves a gap of 40.
        Engine::UI::Button* play = Engine::UI::CreateButton(
            root->transform(), kIgnorePlayButton, RectSpec::At({0.5f, 0.0f}, {-140.0f, 60.0f}, {240.0f, 60.0f}), "Play");
        // The listener captures nothing and starts from the clicked button, so it reaches the
        // presenter of the popup that holds that button.
        play->onClick.AddPersistentListener([](Engine::GameObject& self) {
            if (auto* p = self.GetComponentInParent<UINotifyIgnorePlayPopupPresenter>()) p->ClickPlay();
        });
        Engine::UI::Button* quit = Engine::UI::CreateButton(
            root->transform(), kIgnoreQuitButton, RectSpec::At({0.5f, 0.0f}, {140.0f, 60.0f}, {240.0f, 60.0f}), "Quit");
        quit->onClick.AddPersistentListener([](Engine::GameObject& self) {
            if (auto* p = self.GetComponentInParent<UINotifyIgnorePlayPopupPresenter>()) p->ClickQuit();
        });
        return root;
    }});
}

}  // namespace VeldmarkStudio::Brannock
