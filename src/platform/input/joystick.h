#pragma once
// On-screen joysticks, addressed by name ("Move" steers the player). A press (touch or primary
// mouse button) that starts inside the stick's screen area takes the stick; dragging it reports
// two axes in -1..1, with a dead zone near the centre and full deflection at the radius.
// Releasing reports (0, 0) in the very frame the release is seen. While nothing holds it, the
// keyboard (WASD and arrows) and a game controller's left stick drive the same axes.
//
// The stick is updated when the frame's input latches, before any component's Update, so every
// reader of a frame sees the same values. Reading by name scans a handful of entries; code that
// reads every frame can keep the pointer from Find() instead.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/rect.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"

namespace Engine {

class InputSystem;

class Joystick final : public Component {
public:
    explicit Joystick(std::string name = "Move");
    ~Joystick() override;

    // Horizontal / vertical axis of the named joystick (0 when there is none).
    [[nodiscard]] static float GetHorizontalAxis(std::string_view name);
    [[nodiscard]] static float GetVerticalAxis(std::string_view name);
    // True while a finger or the mouse holds the named joystick.
    [[nodiscard]] static bool GetJoystickState(std::string_view name);
    // Stops the named joystick: it lets go, reads (0, 0) and ignores input until enabled.
    // An unknown name logs a warning.
    static void DisableJoystick(std::string_view name);
    static void EnableJoystick(std::string_view name);
    // The named joystick of the current world, or nullptr.
    [[nodiscard]] static Joystick* Find(std::string_view name);

    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // This frame's axes (reading latches the frame's input first, like every input read).
    [[nodiscard]] float horizontalAxis() const { return axes().x; }
    [[nodiscard]] float verticalAxis() const { return axes().y; }
    [[nodiscard]] Vector2 axes() const;
    // Held by a finger or the mouse (keyboard and controller do not count).
    [[nodiscard]] bool isHeld() const;
    [[nodiscard]] bool isDisabled() const { return disabled_; }
    void Disable();
    void Enable() { disabled_ = false; }

    // Where a press may take the stick, as fractions of the screen (x, y, width, height; y up).
    [[nodiscard]] Rect area() const { return area_; }
    void SetArea(Rect normalized) { area_ = normalized; }
    // The same in screen pixels (for a layout that places the stick with the user interface).
    void SetScreenArea(Rect pixels);
    // Full deflection distance, as a fraction of the screen height.
    [[nodiscard]] float radius() const { return radius_; }
    void SetRadius(float fractionOfScreenHeight) { radius_ = fractionOfScreenHeight > 1e-4f ? fractionOfScreenHeight : 1e-4f; }
    // Share of the radius (0..1) around the centre that reads as no deflection.
    [[nodiscard]] float deadZone() const { return deadZone_; }
    void SetDeadZone(float fraction);
    // Floating: the stick's centre jumps to where the press started; fixed: it stays at restPosition.
    [[nodiscard]] bool floating() const { return floating_; }
    void SetFloating(bool value) { floating_ = value; }
    // Resting centre as fractions of the screen (defaults to the area's centre).
    [[nodiscard]] Vector2 restPosition() const;
    void SetRestPosition(Vector2 normalized) {
        restPosition_ = normalized;
        hasRestPosition_ = true;
    }
    [[nodiscard]] bool keyboardInput() const { return keyboard_; }
    void SetKeyboardInput(bool value) { keyboard_ = value; }
    [[nodiscard]] bool controllerInput() const { return controller_; }
    void SetControllerInput(bool value) { controller_ = value; }

    // For drawing: the stick's centre and knob in screen pixels and its radius in pixels.
    [[nodiscard]] Vector2 centerPixels() const;
    [[nodiscard]] Vector2 knobPixels() const;
    [[nodiscard]] float radiusPixels() const;

    // Copies the settings, not the hold (for Instantiate of an existing object).
    Joystick(const Joystick& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class InputSystem;
    static constexpr int kNoPointer = -1000;
    static constexpr int kMousePointer = -1;

    void Process(InputSystem& input);
    void Release();
    [[nodiscard]] bool TryCapture(InputSystem& input);
    [[nodiscard]] bool ClaimedByOther(const InputSystem& input, int pointerId) const;
    [[nodiscard]] Vector2 Shape(Vector2 deflection) const;

    std::string name_;
    Rect area_{0.0f, 0.0f, 0.5f, 1.0f};
    float radius_ = 0.1f;
    float deadZone_ = 0.1f;
    bool floating_ = true;
    bool keyboard_ = true;
    bool controller_ = true;
    Vector2 restPosition_{};
    bool hasRestPosition_ = false;

    InputSystem* input_ = nullptr;
    bool disabled_ = false;
    int pointerId_ = kNoPointer;
    Vector2 center_{};  // pixels, while held
    Vector2 knob_{};    // pixels, while held
    Vector2 axes_{};
};

}  // namespace Engine
