#pragma once
// The live monsters of a stage (one per stage scene). ListEmptyEvent reports, from a check every
// 0.5 s once armed, that the field is empty: the round ends on it.
#include <memory>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/routine.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {

class MonsterList : public Engine::Component {
public:
    static MonsterList* Instance;

    MonsterList() = default;
    MonsterList(const MonsterList& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    std::vector<Engine::Transform*> Items;  // transforms of the live monsters
    Engine::Event<> ListEmptyEvent;
    Engine::RoutineHandle checkRoutine;
    Engine::Wait::SecondsWait WFS = Engine::Wait::Seconds(0.5f);

    // Starts (or restarts) the check routine.
    void ActiveEmptyEvent();
    void Add(Engine::Transform* monster);
    // Removes the monster if it is listed (twice is harmless).
    void Remove(Engine::Transform* monster);
    [[nodiscard]] int Count() const { return static_cast<int>(Items.size()); }
    [[nodiscard]] bool IsChecking() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine CheckEmpty();
};

}  // namespace VeldmarkStudio::Brannock
