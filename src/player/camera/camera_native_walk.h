#pragma once
// A gentle walking bob of the play camera: a looping animation on its own object, run while the
// stage plays and stopped (level again) for the stage introduction.
#include <memory>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class Animator;
}

namespace VeldmarkStudio::Brannock {

class CameraNativeWalk final : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> mAnimator;

    void Run();
    void Stop();

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock
