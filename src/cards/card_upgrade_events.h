#pragma once
// The research notifications the lobby's message queue listens to. They live with the cards so
// that the card rules can raise them before (and without) the queue: the queue exposes these same
// events as its own statics (UpgradingEvent, UpgradeComplateEvent, ConfirmUpgradeComplatedEvent).
#include "platform/runtime/event.h"

namespace VeldmarkStudio::Brannock {

class CardSetting;

struct CardUpgradeEvents {
    // A timed research started (the queue counts it as a busy research slot).
    static Engine::Event<CardSetting*>& UpgradingEvent();
    // A research finished (a timer ran out, or a gem research or gamble was paid).
    static Engine::Event<CardSetting*>& UpgradeComplateEvent();
    // The player confirmed a research result.
    static Engine::Event<>& ConfirmUpgradeComplatedEvent();
};

}  // namespace VeldmarkStudio::Brannock
