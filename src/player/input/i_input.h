#pragma once
// Two-axis inputs the movers, the camera follow and stamina read: the on-screen stick, the
// accelerometer, or whatever drives a character.
namespace VeldmarkStudio::Common {

class IInput {
public:
    virtual ~IInput() = default;
    // Each in -1..1; 0 while nothing steers.
    [[nodiscard]] virtual float Horizontal() const = 0;
    [[nodiscard]] virtual float Vertical() const = 0;
};

// An input a character driver polls: ReadInput() takes the current values into the axes.
class ICharacterInput {
public:
    virtual ~ICharacterInput() = default;
    [[nodiscard]] virtual float Horizontal() const = 0;
    [[nodiscard]] virtual float Vertical() const = 0;
    virtual void ReadInput() = 0;
};

}  // namespace VeldmarkStudio::Common
