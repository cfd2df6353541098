/*
 * Turns stick movement into stamina ticks and sends each new value to the view. Awake looks for a
 * view if none was set, Start gives it the maximum, and Update then runs one of two clocks per
 * frame, depending on whether the stick is pushed.
 */
#include "player/stamina/stamina_manager.h"

#include <algorithm>

#include "platform/bars/bars.h"
#include "platform/runtime/engine.h"
#include "player/input/joystick_input.h"

namespace VeldmarkStudio::Brannock::Stamina {

void StaminaManager::Awake() {
    if (PlayerCanvasPresenter == nullptr) {
        Engine::World& world = Engine::World::Current();
        PlayerCanvasPresenter = world.FindObjectOfType<IStaminaView>();
    }
}

void StaminaManager::Start() {
    if (PlayerCanvasPresenter != nullptr) PlayerCanvasPresenter->UpdateMaxStamina(MaxStamina);
}

void StaminaManager::Update() {
    const Common::JoystickInput* input = Common::JoystickInput::Instance;
    if (input == nullptr) return;
    const float h = input->Horizontal();
    const float v = input->Vertical();
    // The squared length saves a square root, so MinPower is squared too: 0.2 means a push of
    // about 0.45.
    power = h * h + v * v;
    const float dt = Engine::Time::deltaTime();
    if (power >= MinPower) {
        downStaminaDeltaTime += dt;
        if (downStaminaDeltaTime >= TickSeconds) {
            DownStamina();
            // Taking one tick off instead of zeroing keeps the overshoot: 0.52 s leaves 0.02 s for
            // the next tick. A long frame still gives one tick, and the rest waits for later
            // frames.
            downStaminaDeltaTime -= TickSeconds;
        }
    } else {
        upStaminaDeltaTime += dt;
        if (upStaminaDeltaTime >= TickSeconds) {
            UpStamina();
            upStaminaDeltaTime -= TickSeconds;
        }
    }
}

void StaminaManager::Reset() {
    Stamina = MaxStamina;
    SetStaminaColor(false);
}

void StaminaManager::SetStaminaColor(bool isLow) {
    if (Engine::BarFilledRenderer* bar = FilledRenderer.get()) bar->SetBarColor(isLow ? LowStaminaColor : StaminaColor);
}

void StaminaManager::UpStamina() {
    // Capped at the maximum: 98 + 7 gives 100.
    Stamina = std::min(Stamina + UpValue, MaxStamina);
    if (PlayerCanvasPresenter != nullptr) PlayerCanvasPresenter->UpdateStamina(Stamina);
}

void StaminaManager::DownStamina() {
    Stamina = std::max(Stamina - DownValue, 0);
    if (PlayerCanvasPresenter != nullptr) PlayerCanvasPresenter->UpdateStamina(Stamina);
}

}  // namespace VeldmarkStudio::Brannock::Stamina
