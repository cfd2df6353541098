#pragma once
// The player's stamina, 0..100: ticked every 0.5 s of game time, a drain tick while the "Move"
// stick is pushed (power h^2 + v^2 of at least MinPower) and a recovery tick while it rests. The
// two clocks keep their own remainders, so moving and resting in turn loses no time on either.
// The player controller reads Stamina every frame and turns tired at 25 or less.
//
// A drain tick takes DownValue off (never below 0): without it the gauge could only ever rise and
// the tired state would never be reached.
#include <memory>

#include "platform/math/color.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "player/stamina/i_stamina_view.h"

namespace Engine {
class BarFilledRenderer;
}

namespace VeldmarkStudio::Brannock::Stamina {

class StaminaManager final : public Engine::Component {
public:
    // The head-up display's gauge; looked up in the scene when created if not set. May stay null.
    IStaminaView* PlayerCanvasPresenter = nullptr;
    int MaxStamina = 100;
    int Stamina = 100;
    int DownValue = 1;
    int UpValue = 7;
    float MinPower = 0.2f;
    Engine::Ref<Engine::BarFilledRenderer> FilledRenderer;
    Engine::Color StaminaColor{0.98f, 0.82f, 0.25f, 1.0f};
    Engine::Color LowStaminaColor{0.95f, 0.30f, 0.22f, 1.0f};
    float power = 0.0f;
    float downStaminaDeltaTime = 0.0f;
    float upStaminaDeltaTime = 0.0f;

    static constexpr float TickSeconds = 0.5f;

    // Full again, in the normal colour.
    void Reset();
    void SetStaminaColor(bool isLow);
    void DownStamina();
    void UpStamina();

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace VeldmarkStudio::Brannock::Stamina
