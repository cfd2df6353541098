#pragma once
// A named monster's swing between calm and anger: calm for normalModeTime, angry for
// angerModeTime, and after every fit the next calm is shorter by decreaseValue times the fits so
// far, down to normalModeMinTime. The switch is announced (ActivateModeEvent) at the tick after
// it happens; the state machine's IsAngry follows at once.
#include "monsters/character_mode_module.h"
#include "monsters/monster_module_makers.h"

namespace VeldmarkStudio::Brannock {

class IFiniteStateMachine;

class NamedMonsterModeModule final : public ICharacterModeModule {
public:
    explicit NamedMonsterModeModule(const NamedModeParts& parts)
        : normalModeTime(parts.normalModeTime), normalModeMinTime(parts.normalModeMinTime),
          angerModeTime(parts.angerModeTime), decreaseValue(parts.decreaseValue),
          finiteStateMachine(parts.finiteStateMachine) {}

    [[nodiscard]] ModeEvent& ActivateModeEvent() override { return activateModeEvent; }
    // Once per frame while the monster lives, with the frame's game time.
    void Tick() override;
    // The same with an explicit step (what Tick uses).
    void Tick(float deltaTimeStep);

    [[nodiscard]] Mode CurrentMode() const { return currentMode; }

    // Fields in declaration order.
    ModeEvent activateModeEvent;
    float normalModeTime;
    float normalModeMinTime;
    float angerModeTime;
    float decreaseValue;
    int angerModeCount = 0;
    Mode currentMode = Mode::Normal;
    Mode privousMode = Mode::Normal;
    float deltaTime = 0.0f;
    IFiniteStateMachine* finiteStateMachine;
};

}  // namespace VeldmarkStudio::Brannock
