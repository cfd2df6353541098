#pragma once
// Input played from a script, for tests and bots: each call queues events for a coming frame
// (frame 0 is the next frame to latch), and the source hands them over as those frames latch.
//
//   ScriptedInputSource script;
//   InputSystem::Install(world).AddSource(&script);
//   script.Tap({640, 360});            // finger down next frame, up the frame after
//   script.Drag(1, {100, 100}, {220, 100}, 6);
//   world.StepFrames(10);
#include <cstdint>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/input/input_system.h"

namespace Engine {

class ScriptedInputSource final : public IInputSource {
public:
    ScriptedInputSource();

    // An event for the frame `framesFromNext` frames after the next one to latch.
    void Schedule(int framesFromNext, const InputEvent& event);
    void Push(const InputEvent& event) { Schedule(0, event); }

    void KeyDown(KeyCode key, int frame = 0) { Schedule(frame, InputEvent::Key(key, true)); }
    void KeyUp(KeyCode key, int frame = 0) { Schedule(frame, InputEvent::Key(key, false)); }
    // Down in `frame`, up in the frame after.
    void KeyTap(KeyCode key, int frame = 0);

    void TouchBegin(int finger, Vector2 position, int frame = 0);
    void TouchMove(int finger, Vector2 position, int frame = 0);
    // Ends where the finger last was.
    void TouchEnd(int finger, int frame = 0);
    void TouchCancel(int finger, int frame = 0);
    // A finger down at `position` in `frame` and up in the next.
    void Tap(Vector2 position, int finger = 0, int frame = 0);
    // Finger down at `from` in `frame`, moved evenly to `to` over the next `moveFrames` frames,
    // lifted in the frame after the last move.
    void Drag(int finger, Vector2 from, Vector2 to, int moveFrames, int frame = 0);

    void MouseMove(Vector2 position, int frame = 0);
    void MouseDown(int button, Vector2 position, int frame = 0);
    void MouseUp(int button, int frame = 0);
    // Primary button down at `position` in `frame` and up in the next.
    void Click(Vector2 position, int frame = 0);

    void SetAcceleration(Vector3 g, int frame = 0) { Schedule(frame, InputEvent::Acceleration(g)); }
    void SetGyro(Vector3 rotationRate, Quaternion attitude, int frame = 0) {
        Schedule(frame, InputEvent::Gyro(rotationRate, attitude));
    }
    void SetAnalog(AnalogAxis axis, float value, int frame = 0) { Schedule(frame, InputEvent::Analog(axis, value)); }

    // True when every scripted event has been handed over.
    [[nodiscard]] bool idle() const { return pending_.empty(); }
    // Frames latched since the source was created.
    [[nodiscard]] std::int64_t framesPumped() const { return pumps_; }

    void Pump(InputSystem& input) override;

private:
    struct Timed {
        std::int64_t at;
        InputEvent event;
    };
    [[nodiscard]] Vector2 LastPosition(int finger) const;
    void RememberPosition(int finger, Vector2 p);

    std::vector<Timed> pending_;  // ordered by frame, then by scheduling order
    std::int64_t pumps_ = 0;
    struct FingerPos {
        int finger;
        Vector2 position;
    };
    std::vector<FingerPos> fingers_;
    Vector2 mouse_{};
};

}  // namespace Engine
