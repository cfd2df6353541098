#pragma once
// The muzzle flash on the gun hand: a light splash projected for one blink (0.05 s) per shot.
// The factory hangs a copy of the flash template under a hand.
#include <string>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine {
class GameObject;
class LightProjector;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class MuzzleFlashFactory final : public Engine::Component {
public:
    std::string Template = "MuzzleFlash";  // the flash template's name

    // A copy of the template under `target`, named "MuzzleFlash", at the flash's initial local
    // placement; null (with an error) when the template is unknown.
    Engine::GameObject* Make(Engine::Transform* target);
};

class MuzzleFlash final : public Engine::Component {
public:
    Engine::Vector3 InitLocalPosition{1.9f, 1.5f, 0.0f};
    Engine::Vector3 InitLocalRotation{90.0f, 90.0f, 0.0f};  // Euler degrees

    MuzzleFlash() = default;
    MuzzleFlash(const MuzzleFlash& other)
        : Component(other), InitLocalPosition(other.InitLocalPosition), InitLocalRotation(other.InitLocalRotation) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    void Blink() { Active(); }
    // Restarts the blink: the projector on, 0.05 s, off.
    void Active();
    void Deactive();
    // Back to the initial local placement.
    void Initialize();
    [[nodiscard]] bool IsLit() const;

protected:
    void Awake() override;

private:
    Engine::Routine BlinkRoutine();

    Engine::Ref<Engine::LightProjector> projector_;
    Engine::RoutineHandle blinkRoutine{};
    bool blinkStarted_ = false;
};

}  // namespace VeldmarkStudio::Brannock
