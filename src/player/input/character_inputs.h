#pragma once
// Inputs for character drivers: the "Move" stick copied on request, axes set by whoever drives an
// AI, and steering by tilting the device.
#include <memory>

#include "platform/runtime/component.h"
#include "player/input/i_input.h"

namespace VeldmarkStudio::Brannock {

// ReadInput() copies the axes of the joystick named "Move".
class ControllerInput final : public Common::ICharacterInput {
public:
    [[nodiscard]] float Horizontal() const override { return horizontal_; }
    [[nodiscard]] float Vertical() const override { return vertical_; }
    void SetHorizontal(float value) { horizontal_ = value; }
    void SetVertical(float value) { vertical_ = value; }
    void ReadInput() override;

private:
    float horizontal_ = 0.0f;
    float vertical_ = 0.0f;
};

// Axes set from outside; ReadInput() leaves them alone.
class AiInput final : public Common::ICharacterInput {
public:
    [[nodiscard]] float Horizontal() const override { return horizontal_; }
    [[nodiscard]] float Vertical() const override { return vertical_; }
    void SetHorizontal(float value) { horizontal_ = value; }
    void SetVertical(float value) { vertical_ = value; }
    void ReadInput() override {}

private:
    float horizontal_ = 0.0f;
    float vertical_ = 0.0f;
};

}  // namespace VeldmarkStudio::Brannock

namespace VeldmarkStudio::Common {

// Every physics step: Horizontal = the device's sideways acceleration x 5; Vertical stays 0.
class Accelerometer final : public Engine::Component, public IInput {
public:
    [[nodiscard]] float Horizontal() const override { return _horizontal; }
    [[nodiscard]] float Vertical() const override { return _vertical; }
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void FixedUpdate() override;

private:
    float _horizontal = 0.0f;
    float _vertical = 0.0f;
};

}  // namespace VeldmarkStudio::Common
