#pragma once
// A recorded run: what it needs to start the same way (seed, scene, stage count, whether the bot
// played, the screen size and the saves it started from) and, frame by frame, every raw event
// the input seam received. Played back from the same start, the run goes the same way, so a
// fault seen once in a window becomes a file anyone can run again.
//
// The file is JSON, versioned. A record comes from outside the program like a save does: reading
// never crashes on any bytes, and every fault names the field it is in.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_event.h"

namespace Brannock::App::Autoplay {

inline constexpr std::string_view kRecordFormat = "brannock input record";
inline constexpr int kRecordVersion = 2;
// The oldest version still read (it has no device clock: a replay of it starts at the time it is
// played back).
inline constexpr int kOldestRecordVersion = 1;

struct RecordedEvent {
    std::int64_t frame = 0;  // the latch the event arrived in (0: the run's first frame)
    Engine::InputEvent event;
};

struct InputRecord {
    std::uint32_t seed = 0;
    std::string scene;        // empty: the title
    int stages = 0;           // 0: no stage limit
    int frames = 0;           // frames the recorded run lasted
    bool autoplay = false;    // the bot played (its touches are in `events` like a person's)
    int screenWidth = 1280;
    int screenHeight = 720;
    // Saved records at the start, by store key: a replay starts from these, not from whatever
    // saves the machine that replays it has.
    std::map<std::string, std::string> saves;
    // The device clock at the first frame, as UTC ticks, and the time zone's offset from UTC then
    // (ticks): the run's clock starts there and follows its frames, so research timers and energy
    // come out the same when it is played back. No clock: the replay starts at its own time.
    bool hasClock = false;
    std::int64_t clockUtcTicks = 0;
    std::int64_t clockOffsetTicks = 0;
    std::vector<RecordedEvent> events;  // in arrival order; frames never decrease
};

struct RecordReadResult {
    InputRecord record;
    std::string error;  // "field: what is wrong"; empty when the record is good
    [[nodiscard]] bool ok() const { return error.empty(); }
};

// The record as JSON text.
[[nodiscard]] std::string WriteRecord(const InputRecord& record);
// Reads a record from JSON text; any text, never throws.
[[nodiscard]] RecordReadResult ReadRecord(std::string_view text);

// Files: false with the reason in `error` when the file cannot be written or read.
bool SaveRecordFile(const std::string& path, const InputRecord& record, std::string& error);
[[nodiscard]] RecordReadResult LoadRecordFile(const std::string& path);

}  // namespace Brannock::App::Autoplay
