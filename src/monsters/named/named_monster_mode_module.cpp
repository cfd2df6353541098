/*
 * Runs a two-state timer: Tick adds up game time, flips currentMode when the phase is over and
 * tells the state machine. The next Tick sees the difference from privousMode, raises the event
 * and restarts the clock.
 */
#include "monsters/named/named_monster_mode_module.h"

#include <algorithm>

#include "monsters/finite_state_machine.h"
#include "platform/runtime/time.h"

namespace VeldmarkStudio::Brannock {

void NamedMonsterModeModule::Tick() { Tick(Engine::Time::deltaTime()); }

void NamedMonsterModeModule::Tick(float step) {
    if (currentMode != privousMode) {
        activateModeEvent.Invoke(currentMode);
        privousMode = currentMode;
        deltaTime = 0.0f;
        if (currentMode == Mode::Normal) {
            // The shortened time is stored back, so the cuts add up: with 20, a minimum of 10 and
            // a decrease of 2, the calms last 18, 14, then 10.
            normalModeTime = std::max(normalModeMinTime, normalModeTime - decreaseValue * static_cast<float>(angerModeCount));
        }
    }
    if (currentMode == Mode::Anger) {
        deltaTime += step;
        if (deltaTime >= angerModeTime) {
            angerModeCount += 1;
            currentMode = Mode::Normal;
            if (finiteStateMachine != nullptr) finiteStateMachine->SetIsAngry(false);
        }
    } else if (currentMode == Mode::Normal) {
        deltaTime += step;
        if (deltaTime >= normalModeTime) {
            currentMode = Mode::Anger;
            if (finiteStateMachine != nullptr) finiteStateMachine->SetIsAngry(true);
        }
    } else {
        privousMode = currentMode;
    }
}

}  // namespace VeldmarkStudio::Brannock
