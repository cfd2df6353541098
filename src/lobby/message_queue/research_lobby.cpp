/*
 * Assembles the research part of the lobby: popup templates and card pictures first, then the
 * message queue, then the button that opens the collection. The queue is shared through its static
 * instance, while the button and its components are built anew on each call. The returned struct
 * gives the caller plain pointers to the parts.
 */
#include "lobby/message_queue/research_lobby.h"

#include "cards/research/card_pictures.h"
#include "cards/research/card_upgrade_result_popup.h"
#include "cards/research/research_ui_names.h"
#include "cards/ui_card_presenter.h"
#include "lobby/message_queue/gamble_confirmation.h"
#include "lobby/message_queue/ui_global_messsage_queue_vew_model.h"
#include "platform/runtime/engine.h"
#include "platform/ui/sprite_registry.h"
#include "platform/uikit/popup_opener.h"

namespace VeldmarkStudio::Brannock {

UIGlobalMesssageQueueVewModel* EnsureMessageQueue(Engine::World& world) {
    if (UIGlobalMesssageQueueVewModel* queue = UIGlobalMesssageQueueVewModel::Instance) return queue;
    world.BeginConstruction();
    Engine::GameObject* object = world.CreateGameObject(kMessageQueueObject);
    auto* opener = object->AddComponent<Engine::UI::PopupOpener>();
    // The opener, the result controller and the queue are linked before EndConstruction, so the
    // queue has its popup controller by the time the bracket closes.
    opener->SetTemplateName(ResearchUi::kResultPopupTemplate);
    auto* results = object->AddComponent<CardUpgradeResultPopupController>();
    results->popupOpener = opener;
    auto* queue = object->AddComponent<UIGlobalMesssageQueueVewModel>();
    queue->cardUpgradeResultPopupController = results;
    world.EndConstruction();
    return queue;
}

ResearchLobby BuildResearchLobby(Engine::World& world, Engine::Transform* buttonParent, const Engine::UI::RectSpec& buttonPlace,
                                 const ResearchScreensContent& content) {
    ResearchLobby lobby;
    RegisterCardResearchTemplates(world, content);
    // Without a presenter or its model the pictures are skipped and the rest is still built.
    if (const UICardPresenter* cards = Engine::FindObjectOfType<UICardPresenter>(); cards != nullptr && cards->Model != nullptr) {
        RegisterCardPictures(Engine::UI::SpriteRegistry::Install(world), cards->Model->cardSettings);
    }
    lobby.queue = EnsureMessageQueue(world);
    // Read from the queue, so a later call gets the controller of the existing queue.
    lobby.results = lobby.queue->cardUpgradeResultPopupController.get();
    lobby.openCollection = Engine::UI::CreateButton(buttonParent, ResearchUi::kOpenCollectionButton, buttonPlace, "Cards");
    auto* opener = lobby.openCollection->gameObject()->AddComponent<Engine::UI::PopupOpener>();
    opener->SetTemplateName(ResearchUi::kCollectionPopupTemplate);
    lobby.openCollection->onClick.AddListener([opener] { (void)opener->OpenPopup(); });
    // It opens its popup through an opener of its own, as the one on this button is set to the
    // collection template.
    lobby.openCollection->gameObject()->AddComponent<GambleConfirmation>();
    return lobby;
}

}  // namespace VeldmarkStudio::Brannock
