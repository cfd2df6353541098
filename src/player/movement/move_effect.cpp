#include "player/movement/move_effect.h"

#include "platform/audio/audio.h"
#include "platform/runtime/engine.h"
#include "player/input/joystick_input.h"
#include "pooling/pool_controller.h"
#include "pooling/pool_manager.h"

namespace VeldmarkStudio::Brannock::Player {

void MoveEffect::Start() {
    if (PoolManager* pools = PoolManager::Instance; pools != nullptr && !Template.empty()) {
        (void)pools->MakePool(Template, nullptr, PoolSize);
        pool_ = pools->FindPool(Template);
        TakeTemplateRotation();
    }
    StartCoroutine(StateMachine(), "StateMachine");
}

Engine::Routine MoveEffect::StateMachine() {
    for (;;) {
        if (state == State::Stop) {
            co_await StopRoutine();
        } else {
            co_await MoveRoutine();
        }
    }
}

void MoveEffect::ReadPower() {
    const Common::JoystickInput* input = Common::JoystickInput::Instance;
    moveVector = input != nullptr ? input->GetJoystickInput() : Engine::Vector2{};
    movePower = moveVector.x * moveVector.x + moveVector.y * moveVector.y;
}

Engine::Routine MoveEffect::StopRoutine() {
    for (;;) {
        co_await Engine::Wait::Seconds(StopPollSeconds);
        ReadPower();
        if (movePower > MinPower) {
            state = State::Move;
            co_return;
        }
    }
}

Engine::Routine MoveEffect::MoveRoutine() {
    for (;;) {
        ReadPower();
        if (movePower <= MinPower) {
            state = State::Stop;
            co_return;
        }
        Step();
        co_await Engine::Wait::Seconds(StepSeconds);
    }
}

void MoveEffect::TakeTemplateRotation() {
    // A puff is laid the way its template is built (a flat decal may be turned onto the ground),
    // so the rotation is read once off a fresh copy rather than assumed.
    if (pool_ == nullptr || pool_->Count() == 0) return;
    if (const Engine::GameObject* copy = pool_->ObjectPool.front().get()) templateRotation_ = copy->transform()->localRotation();
}

void MoveEffect::Step() {
    ++steps;
    const Engine::Vector3 at = transform()->position();
    // The pool may have gone with its scene objects; take it again by name then.
    if (pool_ != nullptr && !pool_->HasRoot()) pool_ = nullptr;
    if (pool_ == nullptr && PoolManager::Instance != nullptr && !Template.empty()) {
        pool_ = PoolManager::Instance->FindPool(Template);
        TakeTemplateRotation();
    }
    if (pool_ != nullptr) (void)pool_->Spawn(at, templateRotation_);
    Engine::Audio::FireCustomEvent("CustomEvent_PlayerFootsteps", at);
    Engine::Audio::FireCustomEvent("SFX_Holster", at);
}

}  // namespace VeldmarkStudio::Brannock::Player
