#pragma once
// What the lobby adds for card research: the popup templates, the card pictures, the message
// queue (one for the run, with the opener of the result popup) and the button that opens the
// collection. The lobby's UICardPresenter (with its model's cards) must exist before the call.
#include "cards/research/research_screens_builder.h"
#include "platform/ui/ui_builder.h"

namespace Engine {
class Transform;
class World;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class CardUpgradeResultPopupController;
class UIGlobalMesssageQueueVewModel;

inline constexpr const char* kMessageQueueObject = "Global Message Queue";

struct ResearchLobby {
    UIGlobalMesssageQueueVewModel* queue = nullptr;
    CardUpgradeResultPopupController* results = nullptr;
    Engine::UI::Button* openCollection = nullptr;
};

// The queue is made on the first call of the run and kept across scenes; later calls find it.
[[nodiscard]] UIGlobalMesssageQueueVewModel* EnsureMessageQueue(Engine::World& world);

// Everything above; the collection button goes under `buttonParent` at `buttonPlace`.
ResearchLobby BuildResearchLobby(Engine::World& world, Engine::Transform* buttonParent, const Engine::UI::RectSpec& buttonPlace,
                                 const ResearchScreensContent& content);

}  // namespace VeldmarkStudio::Brannock
