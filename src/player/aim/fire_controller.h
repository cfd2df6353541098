#pragma once
// Development input: V starts firing, B stops it (hang a launcher's StartFiring / StopFiring on
// the events, or use it as the gun's start and stop source).
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "player/weapons/weapon_interfaces.h"

namespace VeldmarkStudio::Brannock {

class FireController final : public Engine::Component, public IStart, public IStop {
public:
    Engine::Event<> startEvent;
    Engine::Event<> endEvent;

    [[nodiscard]] Engine::Event<>& StartEvent() override { return startEvent; }
    [[nodiscard]] Engine::Event<>& StopEvent() override { return endEvent; }

protected:
    void Update() override;
};

}  // namespace VeldmarkStudio::Brannock
