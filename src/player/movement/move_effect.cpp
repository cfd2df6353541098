#include "player/movement/move_effect.h"

#include "platform/audio/audio.h"
#include "platform/runtime/engine.h"
#include "player/input/joystick_input.h"
#include "pooling/pool_manager.h"

namespace VeldmarkStudio::Brannock::Player {

void MoveEffect::Start() {
    if (PoolManager* pools = PoolManager::Instance; pools != nullptr && !Template.empty()) {
        (void)pools->MakePool(Template, nullptr, PoolSize);
        pool_ = pools->FindPool(Template);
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

void MoveEffect::Step() {
    ++steps;
    const Engine::Vector3 at = transform()->position();
    // The pool may have gone with its scene objects; take it again by name then.
    if (pool_ != nullptr && !pool_->HasRoot()) pool_ = nullptr;
    if (pool_ == nullptr && PoolManager::Instance != nullptr && !Template.empty()) pool_ = PoolManager::Instance->FindPool(Template);
    // Templates are built upright, so the puff keeps the template's own (identity) rotation.
    if (pool_ != nullptr) (void)pool_->Spawn(at, Engine::Quaternion::identity());
    Engine::Audio::FireCustomEvent("CustomEvent_PlayerFootsteps", at);
    Engine::Audio::FireCustomEvent("SFX_Holster", at);
}

}  // namespace VeldmarkStudio::Brannock::Player
