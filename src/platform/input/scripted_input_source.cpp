/*
 * Queues scripted input against a count of pumps and hands it to the input system when that count
 * comes round. The helpers end in Schedule, which keeps the queue sorted by due frame so that Pump
 * can take events off its front. Finger and mouse positions are remembered when a call is made,
 * not when its event is delivered, so a gesture's calls belong in the order they are to play.
 */
#include "platform/input/scripted_input_source.h"

#include <algorithm>

namespace Engine {

ScriptedInputSource::ScriptedInputSource() {
    pending_.reserve(64);
    fingers_.reserve(InputSystem::kMaxTouches);
}

// The relative frame becomes an absolute pump number: after 3 pumps, frame 2 is stored as 5 and
// goes out in the sixth Pump. A negative frame counts as 0.
void ScriptedInputSource::Schedule(int framesFromNext, const InputEvent& event) {
    const std::int64_t at = pumps_ + (framesFromNext < 0 ? 0 : framesFromNext);
    // Stable: after every event already due in that frame.
    const auto it = std::upper_bound(pending_.begin(), pending_.end(), at,
                                     [](std::int64_t a, const Timed& t) { return a < t.at; });
    pending_.insert(it, Timed{at, event});
}

void ScriptedInputSource::Pump(InputSystem& input) {
    std::size_t due = 0;
    // The queue is sorted, so the due events form a prefix and the first later one ends the loop.
    while (due < pending_.size() && pending_[due].at <= pumps_) {
        input.PushEvent(pending_[due].event);
        ++due;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
    // Counted only after delivery, so frame 0 means this pump for events queued before it and the
    // next pump for those queued after.
    ++pumps_;
}

Vector2 ScriptedInputSource::LastPosition(int finger) const {
    for (const FingerPos& f : fingers_) {
        if (f.finger == finger) return f.position;
    }
    // A finger that was never placed gets a default position, not an error.
    return {};
}

void ScriptedInputSource::RememberPosition(int finger, Vector2 p) {
    for (FingerPos& f : fingers_) {
        if (f.finger == finger) {
            f.position = p;
            return;
        }
    }
    fingers_.push_back({finger, p});
}

void ScriptedInputSource::KeyTap(KeyCode key, int frame) {
    KeyDown(key, frame);
    KeyUp(key, frame + 1);
}

void ScriptedInputSource::TouchBegin(int finger, Vector2 position, int frame) {
    RememberPosition(finger, position);
    Schedule(frame, InputEvent::Touch(InputEventType::TouchBegan, finger, position));
}

void ScriptedInputSource::TouchMove(int finger, Vector2 position, int frame) {
    RememberPosition(finger, position);
    Schedule(frame, InputEvent::Touch(InputEventType::TouchMoved, finger, position));
}

void ScriptedInputSource::TouchEnd(int finger, int frame) {
    // The position is looked up now: a move already scheduled for a later frame than this end
    // still supplies it.
    Schedule(frame, InputEvent::Touch(InputEventType::TouchEnded, finger, LastPosition(finger)));
}

void ScriptedInputSource::TouchCancel(int finger, int frame) {
    Schedule(frame, InputEvent::Touch(InputEventType::TouchCanceled, finger, LastPosition(finger)));
}

void ScriptedInputSource::Tap(Vector2 position, int finger, int frame) {
    TouchBegin(finger, position, frame);
    TouchEnd(finger, frame + 1);
}

void ScriptedInputSource::Drag(int finger, Vector2 from, Vector2 to, int moveFrames, int frame) {
    TouchBegin(finger, from, frame);
    // At least one move keeps the division below defined and makes the drag reach its target.
    const int n = moveFrames < 1 ? 1 : moveFrames;
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // From x 100 to 220 in 6 moves, x steps by 20: 120 in the first frame after the press, 220
        // in the sixth, and the lift comes in the seventh.
        TouchMove(finger, from + (to - from) * t, frame + i);
    }
    TouchEnd(finger, frame + n + 1);
}

void ScriptedInputSource::MouseMove(Vector2 position, int frame) {
    mouse_ = position;
    Schedule(frame, InputEvent::MouseMove(position));
}

void ScriptedInputSource::MouseDown(int button, Vector2 position, int frame) {
    mouse_ = position;
    Schedule(frame, InputEvent::MouseButton(button, true, position));
}

void ScriptedInputSource::MouseUp(int button, int frame) {
    Schedule(frame, InputEvent::MouseButton(button, false, mouse_));
}

void ScriptedInputSource::Click(Vector2 position, int frame) {
    MouseDown(0, position, frame);
    MouseUp(0, frame + 1);
}

}  // namespace Engine
