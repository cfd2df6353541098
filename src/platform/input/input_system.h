#pragma once
// The world's input state. Every frame has one frozen view of the input: the first read in a
// frame (or, failing that, the system's own update) latches it, folding every event pushed since
// the previous latch into held keys and buttons, this frame's down/up edges, touches with their
// phases, the sensors and the analog axes. Everything read in one frame therefore agrees.
//
// Feeding it (the window does this with SDL events, tests and bots through a source):
//   InputSystem& input = InputSystem::Install(world);
//   input.PushEvent(InputEvent::Touch(InputEventType::TouchBegan, finger, {x, Screen::height() - sdlY}));
//   input.PushEvent(InputEvent::Key(KeyCode::W, true));
//   input.PushEvent(InputEvent::Analog(AnalogAxis::LeftStickX, sdlValue / 32767.0f));
// A window should switch off the platform's own touch-to-mouse emulation: this system makes the
// first touch act as mouse button 0 itself (simulateMouseWithTouches).
#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/input/key_code.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/runtime/world.h"

namespace Engine {

class InputSystem;
class Joystick;

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{};
    Vector2 deltaPosition{};  // movement since the previous frame
};

struct Gyroscope {
    bool enabled = false;
    Quaternion attitude{};
    Vector3 rotationRate{};  // rad/s
};

// Something that delivers events when a frame latches (scripted input, a bot, a replay).
class IInputSource {
public:
    virtual ~IInputSource() = default;
    // Pushes the events due in the frame being latched.
    virtual void Pump(InputSystem& input) = 0;
};

// Sees each frame's raw events after the sources pumped and before they are folded, and may
// change them: a recorder copies them, a replay puts the recorded ones in their place.
class IInputTap {
public:
    virtual ~IInputTap() = default;
    // `latch` counts the frames latched before this one (0 for the first).
    virtual void OnLatch(std::int64_t latch, std::vector<InputEvent>& events) = 0;
};

// Tells whether a screen point is over user-interface that takes pointers (the UI event system
// registers one), so an on-screen joystick does not start under a button.
class IPointerBlocker {
public:
    virtual ~IPointerBlocker() = default;
    [[nodiscard]] virtual bool IsPointerOverUi(Vector2 screenPoint) const = 0;
};

class InputSystem final : public IWorldSystem {
public:
    static constexpr int kMaxTouches = 10;
    // Runs before every other system (its update only latches a frame nobody read).
    static constexpr int kSystemOrder = -100;

    explicit InputSystem(World& world);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The world's input system, created on first use.
    static InputSystem& Install(World& world);
    // The current world's input system, or nullptr when it has none.
    [[nodiscard]] static InputSystem* Current();

    // Queues an event for the next latch (main thread only).
    void PushEvent(const InputEvent& event);
    // Sources are pumped at every latch, in the order they were added.
    void AddSource(IInputSource* source);
    void RemoveSource(IInputSource* source);
    void SetPointerBlocker(const IPointerBlocker* blocker) { blocker_ = blocker; }
    // One tap at most; nullptr removes it.
    void SetTap(IInputTap* tap) { tap_ = tap; }
    [[nodiscard]] const IPointerBlocker* pointerBlocker() const { return blocker_; }

    // Latches the current frame unless that already happened.
    void EnsureLatched();

    // Keys.
    [[nodiscard]] bool GetKey(KeyCode key);
    [[nodiscard]] bool GetKeyDown(KeyCode key);
    [[nodiscard]] bool GetKeyUp(KeyCode key);
    [[nodiscard]] bool anyKey();
    [[nodiscard]] bool anyKeyDown();

    // Mouse, with the first touch standing in for button 0 while simulateMouseWithTouches.
    [[nodiscard]] bool GetMouseButton(int button);
    [[nodiscard]] bool GetMouseButtonDown(int button);
    [[nodiscard]] bool GetMouseButtonUp(int button);
    [[nodiscard]] Vector2 mousePosition();
    [[nodiscard]] Vector2 mouseScrollDelta();
    [[nodiscard]] bool simulateMouseWithTouches() const { return simulateMouse_; }
    void SetSimulateMouseWithTouches(bool value) { simulateMouse_ = value; }
    // The real mouse alone (what the UI and the joystick use, so a touch is not seen twice).
    [[nodiscard]] bool GetRealMouseButton(int button);
    [[nodiscard]] bool GetRealMouseButtonDown(int button);
    [[nodiscard]] bool GetRealMouseButtonUp(int button);
    [[nodiscard]] Vector2 realMousePosition();

    // How many times the window has lost focus so far (a pause screen compares it with the last count it saw).
    [[nodiscard]] int focusLossCount();

    // Touches of this frame, oldest first; ended and canceled ones are listed for one frame.
    [[nodiscard]] int touchCount();
    [[nodiscard]] const Touch& GetTouch(int index);
    // The touch with this finger id, or nullptr.
    [[nodiscard]] const Touch* FindTouch(int fingerId);

    // Sensors (zero where the device has none).
    [[nodiscard]] Vector3 acceleration();
    [[nodiscard]] const Gyroscope& gyro();
    void SetGyroEnabled(bool value) { gyro_.enabled = value; }
    [[nodiscard]] float GetAnalog(AnalogAxis axis);

    // On-screen joysticks of this world (they register themselves).
    void RegisterJoystick(Joystick* joystick);
    void UnregisterJoystick(Joystick* joystick);
    [[nodiscard]] Joystick* FindJoystick(std::string_view name) const;
    [[nodiscard]] const std::vector<Joystick*>& joysticks() const { return joysticks_; }

    // Frames latched so far (for tests and diagnostics).
    [[nodiscard]] std::int64_t latchCount() const { return latchCount_; }

    void Update(float dt, float unscaledDt) override;

private:
    void Latch();
    void BeginFrameState();
    void Apply(const InputEvent& e, std::vector<InputEvent>& deferred);
    void ApplyTouch(const InputEvent& e, std::vector<InputEvent>& deferred);
    void ReleaseEverything();
    void ComputeEffectiveMouse();
    [[nodiscard]] int TouchIndex(int fingerId) const;
    [[nodiscard]] bool IsDeferred(int fingerId) const;

    World& world_;
    std::vector<IInputSource*> sources_;
    const IPointerBlocker* blocker_ = nullptr;
    IInputTap* tap_ = nullptr;
    std::vector<Joystick*> joysticks_;

    std::vector<InputEvent> queue_;     // pushed since the last latch
    std::vector<InputEvent> carry_;     // held back from the last latch (a tap shorter than a frame)
    std::vector<InputEvent> nextCarry_;
    std::array<int, kMaxTouches> deferredIds_{};
    int deferredCount_ = 0;

    std::int64_t latchedFrame_ = -1;
    std::int64_t latchCount_ = 0;

    std::bitset<kKeyCodeCount> keyHeld_;
    std::bitset<kKeyCodeCount> keyDown_;
    std::bitset<kKeyCodeCount> keyUp_;

    struct Buttons {
        std::array<bool, kMouseButtonCount> held{};
        std::array<bool, kMouseButtonCount> down{};
        std::array<bool, kMouseButtonCount> up{};
    };
    Buttons realMouse_;
    Buttons mouse_;  // real or simulated from the first touch
    Vector2 realMousePosition_{};
    Vector2 mousePosition_{};
    Vector2 scroll_{};
    bool simulateMouse_ = true;

    std::array<Touch, kMaxTouches> touches_{};
    std::array<bool, kMaxTouches> beganThisFrame_{};
    int touchCount_ = 0;
    int focusLosses_ = 0;

    Vector3 acceleration_{};
    Gyroscope gyro_{};
    Gyroscope disabledGyro_{};
    std::array<float, kAnalogAxisCount> analog_{};
};

}  // namespace Engine
