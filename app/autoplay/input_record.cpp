/*
 * Turns a recorded run into one line of JSON text and back, and moves that text to and from a
 * file. Writing trusts the record it is given, while reading checks each part and stops at the
 * first fault, with an error that names the field. Both directions share one table that ties every
 * event type to a two-letter tag and a count of numbers, so an event is a short list: frame, tag,
 * values. Reading goes from cheap checks on the raw text to the header fields and last to the
 * events, because the frame count bounds them. A record is taken whole or not at all.
 */
#include "input_record.h"

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/clock/date_time.h"
#include "platform/input/key_code.h"
#include "platform/json/json_nesting.h"
#include "platform/json/json_text.h"

namespace Brannock::App::Autoplay {

namespace {

using Json = nlohmann::ordered_json;
using Engine::InputEvent;
using Engine::InputEventType;

// Bigger than any session a person plays in one go (an hour at 60 fps makes ~216,000 frames and
// a few events per frame); a file past it is not a record.
constexpr std::size_t kMaxRecordBytes = 512u * 1024u * 1024u;
// The largest finger id the reader takes, 1,048,576. Values pass through a double on the way in,
// which holds whole numbers of this size exactly.
constexpr int kMaxFinger = 1 << 20;

// One row of the event table. `numbers` has to equal the count of values EncodeEvent adds for that
// type and the count Event takes out again; if they differ, the reader refuses what the writer
// wrote.
struct Kind {
    InputEventType type;
    const char* tag;
    int numbers;  // after the frame and the tag
};
// The tags are part of the file format: renaming one makes records already saved unreadable. A new
// event type needs a row here, a case in EncodeEvent and a case in Reader::Event.
constexpr std::array<Kind, 14> kKinds{{
    {InputEventType::KeyDown, "kd", 1},
    {InputEventType::KeyUp, "ku", 1},
    {InputEventType::MouseDown, "md", 3},
    {InputEventType::MouseUp, "mu", 3},
    {InputEventType::MouseMove, "mm", 2},
    {InputEventType::MouseWheel, "mw", 2},
    {InputEventType::TouchBegan, "tb", 3},
    {InputEventType::TouchMoved, "tm", 3},
    {InputEventType::TouchEnded, "te", 3},
    {InputEventType::TouchCanceled, "tc", 3},
    {InputEventType::Acceleration, "ac", 3},
    {InputEventType::Gyro, "gy", 7},
    {InputEventType::Analog, "an", 2},
    {InputEventType::FocusLost, "fl", 0},
}};

// The lookup for writing. The pointer leads into the constant table, so it stays valid for the
// whole program; null means the type has no row.
const Kind* KindOf(InputEventType type) {
    for (const Kind& k : kKinds) {
        if (k.type == type) return &k;
    }
    return nullptr;
}
// The lookup for reading. The match is exact, case included, and null lets the caller report an
// unknown kind.
const Kind* KindOf(std::string_view tag) {
    for (const Kind& k : kKinds) {
        if (tag == k.tag) return &k;
    }
    return nullptr;
}

// Builds the list for one event: finger 1 going down at (100.5, 200) in frame 42 becomes
// [42,"tb",1,100.5,200.0]. The order of the pushes is the format, since Event picks the values out
// by position.
Json EncodeEvent(const RecordedEvent& r) {
    const InputEvent& e = r.event;
    const Kind* kind = KindOf(e.type);
    // A type without a row is written as "fl" and matches no case below, so the list still has a
    // shape the reader accepts, but it comes back as FocusLost.
    Json a = Json::array({r.frame, kind != nullptr ? kind->tag : "fl"});
    // Floats go out as doubles, which hold them exactly, so they come back bit for bit.
    const auto f = [&](float v) { a.push_back(static_cast<double>(v)); };
    switch (e.type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: a.push_back(e.code); break;
        case InputEventType::MouseDown:
        case InputEventType::MouseUp:
        case InputEventType::TouchBegan:
        case InputEventType::TouchMoved:
        case InputEventType::TouchEnded:
        case InputEventType::TouchCanceled:
            a.push_back(e.code);
            f(e.position.x);
            f(e.position.y);
            break;
        case InputEventType::MouseMove:
        case InputEventType::MouseWheel:
            f(e.position.x);
            f(e.position.y);
            break;
        case InputEventType::Acceleration:
            f(e.vector.x);
            f(e.vector.y);
            f(e.vector.z);
            break;
        case InputEventType::Gyro:
            f(e.vector.x);
            f(e.vector.y);
            f(e.vector.z);
            f(e.attitude.x);
            f(e.attitude.y);
            f(e.attitude.z);
            f(e.attitude.w);
            break;
        case InputEventType::Analog:
            a.push_back(e.code);
            f(e.value);
            break;
        case InputEventType::FocusLost: break;
    }
    return a;
}

// Reading: each helper sets `error` (naming the field) and returns false on a fault.
class Reader {
public:
    std::string error;

    // Only the first fault is kept, so a later one can't hide the cause. It returns false each
    // time, which lets callers report and leave in a single return.
    bool Fail(const std::string& field, const std::string& what) {
        if (error.empty()) error = field + ": " + what;
        return false;
    }

    // Reads a whole number into `out`, which changes only on success. An absent optional key
    // counts as success and leaves the default in place. The caller's `min` and `max` must fit in
    // T, since the cast at the end relies on them.
    template <class T>
    bool Int(const Json& obj, const char* key, T& out, long long min, long long max, bool required) {
        const auto it = obj.find(key);
        if (it == obj.end()) return required ? Fail(key, "missing") : true;
        // The test is on the JSON type, not the value: 3 passes, while 3.0 is a float to the
        // parser and is refused.
        if (!it->is_number_integer()) return Fail(key, "must be a whole number, got " + Engine::JsonText::Excerpt(it->dump()));
        long long v = 0;
        if (it->is_number_unsigned()) {
            const auto u = it->get<unsigned long long>();
            // Without this check 9223372036854775808, one past the signed range, would turn
            // negative in the cast and be reported as a number that isn't in the file.
            if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return Fail(key, "out of range");
            v = static_cast<long long>(u);
        } else {
            v = it->get<long long>();
        }
        if (v < min || v > max) return Fail(key, "must be from " + std::to_string(min) + " to " + std::to_string(max) + ", got " + std::to_string(v));
        out = static_cast<T>(v);
        return true;
    }

    // Checks one list and decodes it into `out`, which is written only at the end, so a refused
    // event leaves it untouched. `previousFrame` is the frame of the event before it, and `frames`
    // is the record's length.
    bool Event(const Json& a, std::size_t index, std::int64_t previousFrame, int frames, RecordedEvent& out) {
        const std::string field = "events[" + std::to_string(index) + "]";
        if (!a.is_array() || a.size() < 2) return Fail(field, "must be a list [frame, kind, ...]");
        if (!a[0].is_number_integer()) return Fail(field + ".frame", "must be a whole number");
        // Positive numbers parse as unsigned; one past the signed range is no frame.
        const long long frame = a[0].is_number_unsigned() && a[0].get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                                    ? -1
                                    : a[0].get<long long>();
        // Frames count from 0, so a record of 600 frames takes events in 0 to 599. With no
        // positive length, the largest int is the limit.
        const long long limit = frames > 0 ? frames - 1 : std::numeric_limits<int>::max();
        if (frame < 0 || frame > limit) return Fail(field + ".frame", "must be from 0 to " + std::to_string(limit));
        // Equal frames are fine, as several events can fall in one frame; their order in the list
        // is then their order in time.
        if (frame < previousFrame) return Fail(field + ".frame", "goes back in time (" + std::to_string(frame) + " after " + std::to_string(previousFrame) + ")");
        if (!a[1].is_string()) return Fail(field + ".kind", "must be a text");
        const Kind* kind = KindOf(a[1].get_ref<const std::string&>());
        if (kind == nullptr) return Fail(field + ".kind", "unknown kind " + Engine::JsonText::Excerpt(a[1].dump()));
        // The count must match exactly: a "tb" event has 3 values, so its list has 5 entries. This
        // is also what makes the indexing below stay inside the list.
        if (a.size() != static_cast<std::size_t>(kind->numbers) + 2) {
            return Fail(field, std::string("a '") + kind->tag + "' event has " + std::to_string(kind->numbers) + " values after its kind, got " +
                                   std::to_string(a.size() - 2));
        }
        // Seven places, for the longest kind in the table, "gy". A kind with more values needs a
        // bigger array.
        std::array<double, 7> v{};
        for (int i = 0; i < kind->numbers; ++i) {
            const Json& n = a[static_cast<std::size_t>(i) + 2];
            if (!n.is_number()) return Fail(field + "[" + std::to_string(i + 2) + "]", "must be a number");
            v[static_cast<std::size_t>(i)] = n.get<double>();
            if (!std::isfinite(v[static_cast<std::size_t>(i)]) || std::fabs(v[static_cast<std::size_t>(i)]) > 1e7) {
                return Fail(field + "[" + std::to_string(i + 2) + "]", "out of range");
            }
        }
        InputEvent e;
        e.type = kind->type;
        // Checks a value that stands for an id and, when it passes, stores it in `e.code` as well.
        // Since the values were read as doubles, 2.0 is accepted as 2 and 2.5 is refused.
        const auto whole = [&](double x, int min, int max, const char* what) {
            if (x != std::floor(x) || x < min || x > max) {
                return Fail(field + "." + what, "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
            }
            e.code = static_cast<int>(x);
            return true;
        };
        const auto fl = [&](int i) { return static_cast<float>(v[static_cast<std::size_t>(i)]); };
        switch (kind->type) {
            case InputEventType::KeyDown:
            case InputEventType::KeyUp:
                // Key codes start at 1 here, so code 0 is refused, unlike buttons, fingers and
                // axes, which start at 0.
                if (!whole(v[0], 1, Engine::kKeyCodeCount - 1, "key")) return false;
                break;
            case InputEventType::MouseDown:
            case InputEventType::MouseUp:
                if (!whole(v[0], 0, Engine::kMouseButtonCount - 1, "button")) return false;
                e.position = {fl(1), fl(2)};
                break;
            case InputEventType::TouchBegan:
            case InputEventType::TouchMoved:
            case InputEventType::TouchEnded:
            case InputEventType::TouchCanceled:
                if (!whole(v[0], 0, kMaxFinger, "finger")) return false;
                e.position = {fl(1), fl(2)};
                break;
            case InputEventType::MouseMove:
            case InputEventType::MouseWheel: e.position = {fl(0), fl(1)}; break;
            case InputEventType::Acceleration: e.vector = {fl(0), fl(1), fl(2)}; break;
            // The first three values are the vector and the next four the attitude as x, y, z, w,
            // in the order EncodeEvent pushes them. Changing the order on one side alone would
            // raise no error, because the count still matches.
            case InputEventType::Gyro:
                e.vector = {fl(0), fl(1), fl(2)};
                e.attitude = Engine::Quaternion(fl(3), fl(4), fl(5), fl(6));
                break;
            case InputEventType::Analog:
                if (!whole(v[0], 0, Engine::kAnalogAxisCount - 1, "axis")) return false;
                e.value = fl(1);
                break;
            case InputEventType::FocusLost: break;
        }
        out.frame = frame;
        out.event = e;
        return true;
    }
};

}  // namespace

// Gives compact JSON with the keys in the order they are set here, ending in a newline. Nothing is
// range-checked on this side, so values outside the reader's limits are written but won't load.
std::string WriteRecord(const InputRecord& record) {
    Json root;
    root["format"] = kRecordFormat;
    root["version"] = kRecordVersion;
    root["seed"] = record.seed;
    root["scene"] = record.scene;
    root["stages"] = record.stages;
    root["frames"] = record.frames;
    root["autoplay"] = record.autoplay;
    root["screen"] = Json::array({record.screenWidth, record.screenHeight});
    Json saves = Json::object();
    for (const auto& [key, value] : record.saves) saves[key] = value;
    root["saves"] = std::move(saves);
    // The key is left out when the run had no clock, and its absence is how the reader tells.
    if (record.hasClock) root["clock"] = Json{{"utcTicks", record.clockUtcTicks}, {"offsetTicks", record.clockOffsetTicks}};
    Json events = Json::array();
    for (const RecordedEvent& e : record.events) events.push_back(EncodeEvent(e));
    root["events"] = std::move(events);
    // With `replace`, bytes in a text that aren't valid UTF-8 become the replacement character;
    // the default handler would throw and lose the whole record.
    std::string out = root.dump(-1, ' ', false, Json::error_handler_t::replace);
    return out + "\n";
}

// Each check relies on the ones before it, so their order matters: size and nesting before the
// parse, format and version before the fields, `frames` before the events. Unknown keys are
// ignored.
RecordReadResult ReadRecord(std::string_view text) {
    RecordReadResult result;
    Reader r;
    // The one way out, for success and failure alike. On a fault the record is reset, so no caller
    // sees one that is half filled.
    const auto done = [&]() {
        result.error = r.error;
        if (!result.ok()) result.record = InputRecord{};
        return result;
    };
    if (text.size() > kMaxRecordBytes) {
        r.Fail("record", "too big (" + std::to_string(text.size()) + " bytes)");
        return done();
    }
    // Looks at the raw text, before the parser builds anything from it. A depth of 8 leaves room
    // to spare: the deepest part of a record is root, event list, event, which is 3.
    if (const auto excess = Engine::JsonNesting::FindExcess(text, 8)) {
        r.Fail(Engine::JsonText::PathAt(text, excess->offset).empty() ? "record" : Engine::JsonText::PathAt(text, excess->offset),
               "nested too deep");
        return done();
    }
    // Exceptions are turned off, so bad text comes back as a discarded value, tested next.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        r.Fail("record", "not JSON");
        return done();
    }
    if (!root.is_object()) {
        r.Fail("record", "must be an object");
        return done();
    }
    InputRecord& rec = result.record;
    const auto format = root.find("format");
    if (format == root.end() || !format->is_string() || format->get_ref<const std::string&>() != kRecordFormat) {
        r.Fail("format", std::string("must be \"") + std::string(kRecordFormat) + "\"");
        return done();
    }
    // Read as any positive number first and compared with the supported range after, so a newer
    // record gets a message naming the versions this game reads.
    int version = 0;
    if (!r.Int(root, "version", version, 1, std::numeric_limits<int>::max(), true)) return done();
    if (version < kOldestRecordVersion || version > kRecordVersion) {
        r.Fail("version", "this game reads versions " + std::to_string(kOldestRecordVersion) + " to " + std::to_string(kRecordVersion) +
                              ", got " + std::to_string(version));
        return done();
    }
    if (!r.Int(root, "seed", rec.seed, 0, std::numeric_limits<std::uint32_t>::max(), true)) return done();
    if (!r.Int(root, "stages", rec.stages, 0, 1000000, false)) return done();
    if (!r.Int(root, "frames", rec.frames, 1, std::numeric_limits<int>::max(), true)) return done();
    if (const auto it = root.find("scene"); it != root.end()) {
        if (!it->is_string()) {
            r.Fail("scene", "must be a text");
            return done();
        }
        rec.scene = it->get<std::string>();
    }
    if (const auto it = root.find("autoplay"); it != root.end()) {
        if (!it->is_boolean()) {
            r.Fail("autoplay", "must be true or false");
            return done();
        }
        rec.autoplay = it->get<bool>();
    }
    if (const auto it = root.find("screen"); it != root.end()) {
        // The size is tested before the elements are touched, so a shorter list never gets
        // indexed.
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() || !(*it)[1].is_number_integer()) {
            r.Fail("screen", "must be [width, height]");
            return done();
        }
        // A number past the signed range turns negative here and so falls to the lower limit
        // below.
        const long long w = (*it)[0].get<long long>();
        const long long h = (*it)[1].get<long long>();
        if (w < 64 || w > 16384 || h < 64 || h > 16384) {
            r.Fail("screen", "sizes must be from 64 to 16384 pixels");
            return done();
        }
        rec.screenWidth = static_cast<int>(w);
        rec.screenHeight = static_cast<int>(h);
    }
    if (const auto it = root.find("saves"); it != root.end()) {
        if (!it->is_object()) {
            r.Fail("saves", "must be an object of texts");
            return done();
        }
        for (const auto& [key, value] : it->items()) {
            if (!value.is_string()) {
                r.Fail("saves." + Engine::JsonText::Excerpt(key), "must be a text");
                return done();
            }
            rec.saves[key] = value.get<std::string>();
        }
    }
    if (const auto it = root.find("clock"); it != root.end()) {
        if (!it->is_object()) {
            r.Fail("clock", "must be {\"utcTicks\": n, \"offsetTicks\": n}");
            return done();
        }
        // Any instant of the calendar, and a time zone within a day of UTC.
        if (!r.Int(*it, "utcTicks", rec.clockUtcTicks, 0, Engine::DateTime::MaxTicks, true) ||
            !r.Int(*it, "offsetTicks", rec.clockOffsetTicks, -Engine::TimeSpan::TicksPerDay, Engine::TimeSpan::TicksPerDay, true)) {
            // Int knows only the inner key, so the prefix turns "utcTicks: missing" into
            // "clock.utcTicks: missing". Once a clock is present, both of its numbers are
            // required.
            r.error = "clock." + r.error;
            return done();
        }
        rec.hasClock = true;
    }
    const auto events = root.find("events");
    if (events == root.end() || !events->is_array()) {
        r.Fail("events", events == root.end() ? "missing" : "must be a list");
        return done();
    }
    rec.events.reserve(events->size());
    // Starts at 0, the lowest frame allowed, so the first event can't be said to go back in time.
    std::int64_t previous = 0;
    for (std::size_t i = 0; i < events->size(); ++i) {
        RecordedEvent e;
        // One bad event refuses the whole record; skipping it would make the replay drift from the
        // run it came from.
        if (!r.Event((*events)[i], i, previous, rec.frames, e)) return done();
        previous = e.frame;
        rec.events.push_back(e);
    }
    return done();
}

// Replaces whatever is at `path`. The old content is gone once the file opens, so a failed write
// doesn't bring it back.
bool SaveRecordFile(const std::string& path, const InputRecord& record, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    out << WriteRecord(record);
    // Closed before the last check because the stream buffers: a full disk may show only when the
    // rest is flushed.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Puts the path before any fault from ReadRecord, giving for example "run.json: events[3].frame:
// must be from 0 to 599". The file is opened as binary so the text arrives byte for byte.
RecordReadResult LoadRecordFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        RecordReadResult r;
        r.error = path + ": cannot be read";
        return r;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    RecordReadResult r = ReadRecord(buffer.str());
    if (!r.ok()) r.error = path + ": " + r.error;
    return r;
}

}  // namespace Brannock::App::Autoplay
