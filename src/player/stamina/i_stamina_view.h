#pragma once
// Where the stamina gauge is shown: the player's head-up display takes the maximum once and every
// new value after a tick.
namespace VeldmarkStudio::Brannock::Stamina {

class IStaminaView {
public:
    virtual ~IStaminaView() = default;
    virtual void UpdateMaxStamina(int maxStamina) = 0;
    virtual void UpdateStamina(int stamina) = 0;
};

}  // namespace VeldmarkStudio::Brannock::Stamina
