#pragma once
// The stage scene's start-up: 60 frames a second, and the stage manager's first stage once every
// part of the scene has woken.
#include <memory>

#include "platform/runtime/component.h"

namespace VeldmarkStudio::Brannock {

class MainManager final : public Engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;

    MainManager() = default;
    MainManager(const MainManager& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace VeldmarkStudio::Brannock
