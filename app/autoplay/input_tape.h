#pragma once
// The two ends of an input record at the seam: the recorder copies every frame's raw events as
// they arrive (a person's and the bot's alike), the player puts the recorded events of each frame
// in place of whatever arrived live, so a replay cannot be disturbed by a mouse moved over its
// window.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "autoplay/input_record.h"
#include "platform/input/input_system.h"

namespace Brannock::App::Autoplay {

class InputRecorder final : public Engine::IInputTap {
public:
    void OnLatch(std::int64_t latch, std::vector<Engine::InputEvent>& events) override;
    [[nodiscard]] const std::vector<RecordedEvent>& events() const { return events_; }
    [[nodiscard]] std::int64_t frames() const { return frames_; }

private:
    std::vector<RecordedEvent> events_;
    std::int64_t frames_ = 0;
};

class InputPlayer final : public Engine::IInputTap {
public:
    explicit InputPlayer(std::vector<RecordedEvent> events) : events_(std::move(events)) {}
    void OnLatch(std::int64_t latch, std::vector<Engine::InputEvent>& events) override;
    // Every recorded event has been handed over.
    [[nodiscard]] bool finished() const { return next_ >= events_.size(); }

private:
    std::vector<RecordedEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace Brannock::App::Autoplay
