/*
 * Hands out three shared events as function-local statics, each created on its first call, so
 * subscribers need not depend on static initialisation order across files.
 */
#include "cards/card_upgrade_events.h"

namespace VeldmarkStudio::Brannock {

Engine::Event<CardSetting*>& CardUpgradeEvents::UpgradingEvent() {
    static Engine::Event<CardSetting*> event;
    return event;
}

Engine::Event<CardSetting*>& CardUpgradeEvents::UpgradeComplateEvent() {
    static Engine::Event<CardSetting*> event;
    return event;
}

Engine::Event<>& CardUpgradeEvents::ConfirmUpgradeComplatedEvent() {
    static Engine::Event<> event;
    return event;
}

}  // namespace VeldmarkStudio::Brannock
