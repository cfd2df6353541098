#pragma once
// A character on display (a lobby card): every 5 s it alternates between a random trigger of
// AnimationList and standing idle, starting with a trigger.
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine {
class Animator;
}

namespace VeldmarkStudio::Brannock {

class AnimationPlayer final : public Engine::Component {
public:
    static constexpr float Period = 5.0f;

    Engine::Ref<Engine::Animator> animator;
    std::vector<std::string> AnimationList;
    bool bAutoPlay = true;
    Engine::RoutineHandle autoPlayRoutine;
    bool bIdle = false;
    int TestIndex = 0;  // not read

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;

private:
    Engine::Routine AutoPlay();
};

}  // namespace VeldmarkStudio::Brannock
