#pragma once
// The screen feedback the field items and the bag use but do not own: the pick-up's flight to
// its counter, the full-screen gain flash and the big "COIN"/"XP"/"GEM" messages. The stage
// assembly installs the real pieces here; without them a pick-up completes where it lies and no
// message shows, so the items and the bag still work (and are tested) on their own.
#include <functional>

#include "platform/runtime/event.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

// A pick-up's flight to its on-screen counter.
class IFlyToScreen {
public:
    virtual ~IFlyToScreen() = default;
    virtual void Move() = 0;  // starts (or restarts) the flight
    // Raised every frame while the pick-up is close to its target, until it is destroyed.
    [[nodiscard]] virtual Engine::Event<>& MoveCompleteEvent() = 0;
};

// The full-screen flash shown when a pick-up's value arrives.
class IGainFlash {
public:
    virtual ~IGainFlash() = default;
    virtual void Show() = 0;
};

// The big on-screen messages: `type` 2 coin, 3 XP, 4 gem; `endValue` is the pulse's end scale.
class IBigMessages {
public:
    virtual ~IBigMessages() = default;
    virtual void Show(int value, int type, float endValue) = 0;
};

struct ProgressionHooks {
    // Adds the fly-to-screen component to `item`, flying to `target`; null when none is installed.
    std::function<IFlyToScreen*(Engine::GameObject& item, Engine::Transform* target)> AddFlyToScreen;
    IBigMessages* BigMessages = nullptr;
    [[nodiscard]] static ProgressionHooks& Current();
};

}  // namespace VeldmarkStudio::Brannock
