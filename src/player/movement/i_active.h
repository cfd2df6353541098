#pragma once
// Something the stage switches on and off as a whole: the player's walking, the camera follow.
namespace VeldmarkStudio::Common {

class IActive {
public:
    virtual ~IActive() = default;
    [[nodiscard]] virtual bool Activate() const = 0;
    virtual void SetActivate(bool value) = 0;
};

}  // namespace VeldmarkStudio::Common
