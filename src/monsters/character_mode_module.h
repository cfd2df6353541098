#pragma once
// A named monster's swing between calm and anger, ticked by the state machine every frame while
// the monster lives.
#include <cstdint>

#include "platform/runtime/event.h"

namespace VeldmarkStudio::Brannock {

class ICharacterModeModule {
public:
    enum class Mode : std::int32_t { Normal = 0, Anger = 1 };
    using ModeEvent = Engine::Event<Mode>;

    virtual ~ICharacterModeModule() = default;
    // Fired with the new mode at the tick after it changed.
    [[nodiscard]] virtual ModeEvent& ActivateModeEvent() = 0;
    virtual void Tick() = 0;
};

}  // namespace VeldmarkStudio::Brannock
