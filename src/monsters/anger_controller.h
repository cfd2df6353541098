#pragma once
// A named monster's own reaction to anger (faster, an effect, for some a shorter attack delay);
// one component per named monster on its template. The monster switches it from its mode module.
namespace VeldmarkStudio::Brannock {

class IFiniteStateMachine;

class IAngerController {
public:
    virtual ~IAngerController() = default;
    virtual void SetActiveAnger(bool value) = 0;
    [[nodiscard]] virtual IFiniteStateMachine* FSM() const = 0;
    virtual void SetFSM(IFiniteStateMachine* fsm) = 0;
};

}  // namespace VeldmarkStudio::Brannock
