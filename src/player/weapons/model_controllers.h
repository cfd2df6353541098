#pragma once
// Displays that show one gun or ammunition model at a time, and the relays that animation clips
// call (their events are bound in the scene).
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
}

namespace VeldmarkStudio::Brannock {

class GunModelController final : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::GameObject>> Models;
    // Shows Models[index] alone.
    void Change(int index);
};

class AmmoModelController final : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::GameObject>> Models;
    void Change(int index);
};

class ReloadEndEventListener final : public Engine::Component {
public:
    Engine::Event<> ReloadEndEvent;
    void ReloadEnd() { ReloadEndEvent.Invoke(); }
};

class AnimatorEventListener final : public Engine::Component {
public:
    Engine::Event<> reloadEndEvent;
    void ReloadEnd() { reloadEndEvent.Invoke(); }
};

class AnimationEvent final : public Engine::Component {
public:
    Engine::Event<> AttackEndEvent;
    void AttackEnd() { AttackEndEvent.Invoke(); }
};

}  // namespace VeldmarkStudio::Brannock
