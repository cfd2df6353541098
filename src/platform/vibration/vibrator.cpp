/*
 * Plays single buzzes and wait/buzz patterns on a rumble device that may be null. Starting a
 * pattern copies it into a fixed buffer; later Tick calls, fed with elapsed seconds, walk its
 * segments and start each buzz on entry. A pattern length of zero means no pattern is running.
 */
#include "platform/vibration/vibrator.h"

#include <algorithm>

namespace Engine {

Vibrator::Vibrator(std::unique_ptr<IRumbleDevice> device) : device_(std::move(device)) {}

bool Vibrator::HasVibrator() { return device_ != nullptr && device_->Available(); }

void Vibrator::Vibrate(std::int64_t milliseconds) {
    patternLength_ = 0;
    if (milliseconds <= 0 || !HasVibrator()) return;
    device_->Rumble(milliseconds);
}

void Vibrator::Vibrate(std::span<const std::int64_t> pattern, int repeat) {
    Cancel();
    patternLength_ = std::min(pattern.size(), kMaxPattern);
    for (std::size_t i = 0; i < patternLength_; ++i) pattern_[i] = std::max<std::int64_t>(0, pattern[i]);
    // Checked against the length after cutting to kMaxPattern; an index outside it, or a negative
    // one, plays the pattern once.
    repeat_ = repeat >= 0 && static_cast<std::size_t>(repeat) < patternLength_ ? repeat : -1;
    segment_ = 0;
    if (patternLength_ == 0) return;
    EnterSegment();
    Tick(0.0f);  // a pattern that starts without a wait buzzes at once
}

void Vibrator::Cancel() {
    const bool wasRunning = patternLength_ > 0;
    patternLength_ = 0;
    // A one-shot buzz leaves the pattern length at zero, so the device is stopped even when no
    // pattern was running.
    if (device_ != nullptr && (wasRunning || device_->Available())) device_->Stop();
}

void Vibrator::EnterSegment() {
    segmentLeftMs_ = static_cast<double>(pattern_[segment_]);
    // Odd entries buzz, even entries wait.
    if (segment_ % 2 == 1 && pattern_[segment_] > 0 && HasVibrator()) device_->Rumble(pattern_[segment_]);
}

void Vibrator::Tick(float realSeconds) {
    if (patternLength_ == 0) return;
    double leftMs = static_cast<double>(realSeconds) * 1000.0;
    // Bounded: a pattern of zero durations that repeats must not spin.
    for (std::size_t guard = 0; guard < 4 * kMaxPattern && patternLength_ > 0; ++guard) {
        if (segmentLeftMs_ > leftMs) {
            segmentLeftMs_ -= leftMs;
            return;
        }
        // Leftover time carries into the next segment: with {0, 100, 50}, a 120 ms tick from the
        // start of the buzz leaves 30 ms of the wait.
        leftMs -= segmentLeftMs_;
        ++segment_;
        if (segment_ >= patternLength_) {
            if (repeat_ < 0) {
                patternLength_ = 0;
                return;
            }
            segment_ = static_cast<std::size_t>(repeat_);
        }
        EnterSegment();
    }
}

}  // namespace Engine
