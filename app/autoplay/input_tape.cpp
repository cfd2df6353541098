#include "autoplay/input_tape.h"

namespace Brannock::App::Autoplay {

void InputRecorder::OnLatch(std::int64_t latch, std::vector<Engine::InputEvent>& events) {
    for (const Engine::InputEvent& e : events) events_.push_back({latch, e});
    frames_ = latch + 1;
}

void InputPlayer::OnLatch(std::int64_t latch, std::vector<Engine::InputEvent>& events) {
    events.clear();
    // Events of frames already passed cannot be delivered any more; a good record has none.
    while (next_ < events_.size() && events_[next_].frame < latch) ++next_;
    while (next_ < events_.size() && events_[next_].frame == latch) events.push_back(events_[next_++].event);
}

}  // namespace Brannock::App::Autoplay
