/*
 * Turns JSON text into typed values and collects faults in the caller's error list instead of
 * stopping at the first one. ReadJsonFile produces the root object, from a text given on this
 * thread or from disk, and RecordReader then reads one object of it. The typed getters go through
 * Take, which notes the key as asked for, and Finish reports the keys left over, so it has to come
 * after the last read. Readers keep references to the JSON and the error list, and both must
 * outlive them.
 */
#include "content/json_reader.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/json/json_text.h"

namespace VeldmarkStudio::Brannock::Content::Detail {

namespace {

// %g drops trailing zeros, so a bound shows as 0.01 or 60, but from a million up it switches to
// exponent form: 1000000 shows as 1e+06.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string RangeText(Range<std::int32_t> r) { return "from " + std::to_string(r.min) + " to " + std::to_string(r.max); }
std::string RangeText(Range<float> r) {
    return "from " + Number(static_cast<double>(r.min)) + " to " + Number(static_cast<double>(r.max));
}

// A finite number of the JSON value inside `range` (doubles are compared before they are narrowed,
// so 1e300 never turns into infinity on the way).
bool InRange(const Json& v, Range<float> range, float& out) {
    if (!v.is_number()) return false;
    const double raw = v.get<double>();
    if (!std::isfinite(raw) || raw < static_cast<double>(range.min) || raw > static_cast<double>(range.max)) return false;
    out = static_cast<float>(raw);
    return true;
}

bool InRange(const Json& v, Range<std::int32_t> range, std::int32_t& out) {
    std::int64_t raw = 0;
    // The bounds are tested in 64 bits, before the cast: 3000000000 is refused here instead of
    // wrapping to a negative 32-bit number.
    if (!WholeNumber(v, raw) || raw < range.min || raw > range.max) return false;
    out = static_cast<std::int32_t>(raw);
    return true;
}

}  // namespace

std::string Shown(const Json& value) { return Engine::JsonText::Excerpt(value.dump()); }

std::string Quoted(std::string_view text) { return "\"" + Engine::JsonText::Excerpt(text, 60) + "\""; }

bool WholeNumber(const Json& value, std::int64_t& out) {
    // Unsigned comes first because is_number_integer is also true for unsigned values, and reading
    // 9223372036854775808 as signed would wrap. A number written 2.0 is stored as floating point
    // and fails both tests.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (!value.is_number_integer()) return false;
    out = value.get<std::int64_t>();
    return true;
}

namespace {

// Set by ScopedFileTexts for the length of one load on this thread.
thread_local const std::map<std::string, std::string, std::less<>>* givenFileTexts = nullptr;

// The result points into the map of the active ScopedFileTexts. Without a scope, or without an
// entry of that name, it is nullptr and ReadJsonFile goes to disk.
const std::string* GivenText(std::string_view file) {
    if (givenFileTexts == nullptr) return nullptr;
    const auto it = givenFileTexts->find(file);
    return it != givenFileTexts->end() ? &it->second : nullptr;
}

}  // namespace

// Stores the address of the map, not a copy, so the map must outlive this object. The earlier
// pointer is kept so that scopes can nest.
ScopedFileTexts::ScopedFileTexts(const std::map<std::string, std::string, std::less<>>& texts)
    : previous_(givenFileTexts) {
    givenFileTexts = &texts;
}

// Putting back the previous pointer is right only when scopes on a thread end in reverse order of
// their creation, as local variables do.
ScopedFileTexts::~ScopedFileTexts() { givenFileTexts = previous_; }

// The checks run from cheap to costly, and each failure adds one error and returns false. Use
// `out` only after true: when the top value is not an object, it has already been overwritten.
bool ReadJsonFile(const std::filesystem::path& directory, const std::string& file, Json& out,
                  std::vector<ContentError>& errors) {
    std::string text;
    if (const std::string* given = GivenText(file)) {
        text = *given;
    } else if (const std::string why = Engine::JsonText::ReadFile(directory / file, text); !why.empty()) {
        // The message built below already says "cannot read" with the path, so the same words at
        // the start of the reason are cut off.
        constexpr std::string_view kCannot = "cannot be read: ";
        const std::string reason = why.starts_with(kCannot) ? why.substr(kCannot.size()) : why;
        errors.push_back({file, "", "", "cannot read " + (directory / file).string() + ": " + reason});
        return false;
    }
    // A text of nothing but JSON whitespace counts as empty and gets a plainer message than the
    // parser would give.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        errors.push_back({file, "", "", "the file is empty"});
        return false;
    }
    // Refused before parsing: the copies and dumps of a value walk it recursively.
    if (const auto deep = Engine::JsonText::FindNestingFault(text)) {
        errors.push_back({file, "", deep->field, deep->message});
        return false;
    }
    try {
        out = Json::parse(text);
    } catch (const Json::exception& e) {
        errors.push_back({file, "", "", "not valid JSON: " + Engine::JsonText::Excerpt(e.what(), 160)});
        return false;
    }
    if (!out.is_object()) {
        errors.push_back({file, "", "", "expected an object at the top, got " + Shown(out)});
        return false;
    }
    return true;
}

std::string RecordName(std::string_view list, std::size_t index, std::string_view name) {
    std::string out(list);
    out += '[';
    out += std::to_string(index);
    out += ']';
    if (!name.empty()) {
        out += " \"";
        out += Engine::JsonText::Excerpt(name, 60);
        out += '"';
    }
    return out;
}

// A value that is not an object is reported once, here. After that Take returns nullptr without a
// word, so required fields don't each add a "missing" error.
RecordReader::RecordReader(std::vector<ContentError>& errors, std::string file, std::string record, const Json& object)
    : errors_(errors), file_(std::move(file)), record_(std::move(record)), object_(object) {
    if (!object_.is_object()) Fail("", "expected an object, got " + Shown(object_));
}

// Does not mark the key as seen, so a key that is merely tested with Has is still reported by
// Finish.
bool RecordReader::Has(std::string_view key) const { return object_.is_object() && object_.contains(key); }

const Json* RecordReader::Take(std::string_view key, bool required) {
    // Noted before the lookup and whatever the outcome, so a key with a bad value gets its own
    // error but is not also called unknown.
    seen_.emplace(key);
    if (!object_.is_object()) return nullptr;
    const auto it = object_.find(key);
    if (it == object_.end()) {
        if (required) Fail(key, "missing");
        return nullptr;
    }
    return &*it;
}

// Records the fault and lets reading go on; callers use it for their own rules too, even after
// Finish.
void RecordReader::Fail(std::string_view field, std::string message) {
    errors_.push_back({file_, record_, std::string(field), std::move(message)});
}

// False means absent or bad alike; a caller that must tell the two apart asks Has.
bool RecordReader::Get(std::string_view key, bool& out, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return false;
    if (!v->is_boolean()) {
        Fail(key, "expected true or false, got " + Shown(*v));
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool RecordReader::Get(std::string_view key, std::int32_t& out, Range<std::int32_t> range, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return false;
    if (!InRange(*v, range, out)) {
        Fail(key, "expected a whole number " + RangeText(range) + ", got " + Shown(*v));
        return false;
    }
    return true;
}

bool RecordReader::Get(std::string_view key, float& out, Range<float> range, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return false;
    if (!InRange(*v, range, out)) {
        Fail(key, "expected a number " + RangeText(range) + ", got " + Shown(*v));
        return false;
    }
    return true;
}

bool RecordReader::Get(std::string_view key, std::string& out, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return false;
    if (!v->is_string()) {
        Fail(key, "expected a text, got " + Shown(*v));
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool RecordReader::Get(std::string_view key, std::vector<std::int32_t>& out, Range<std::int32_t> each,
                       std::size_t maxCount, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return false;
    if (!v->is_array()) {
        Fail(key, "expected a list of whole numbers, got " + Shown(*v));
        return false;
    }
    // The count is tested before memory is reserved for the entries.
    if (v->size() > maxCount) {
        Fail(key, "at most " + std::to_string(maxCount) + " entries, found " + std::to_string(v->size()));
        return false;
    }
    // Entries gather in a local list that replaces `out` only once all have passed, so a bad third
    // entry does not leave two new values behind. Reading stops at the first bad entry.
    std::vector<std::int32_t> values;
    values.reserve(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        std::int32_t value = 0;
        if (!InRange((*v)[i], each, value)) {
            Fail(key, "entry " + std::to_string(i) + ": expected a whole number " + RangeText(each) + ", got " + Shown((*v)[i]));
            return false;
        }
        values.push_back(value);
    }
    out = std::move(values);
    return true;
}

bool RecordReader::Get(std::string_view key, std::vector<std::string>& out, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return false;
    if (!v->is_array()) {
        Fail(key, "expected a list of texts, got " + Shown(*v));
        return false;
    }
    std::vector<std::string> values;
    for (const Json& e : *v) {
        if (!e.is_string()) {
            Fail(key, "expected a list of texts, found " + Shown(e));
            return false;
        }
        values.push_back(e.get<std::string>());
    }
    out = std::move(values);
    return true;
}

bool RecordReader::Get(std::string_view key, Engine::Vector3& out, Range<float> each, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return false;
    float c[3] = {0.0f, 0.0f, 0.0f};
    // The order matters: && stops at the first false, so the entries are indexed only once the
    // value is known to be an array of three. [1, 2] fails on its size.
    const bool good = v->is_array() && v->size() == 3 && InRange((*v)[0], each, c[0]) && InRange((*v)[1], each, c[1]) &&
                      InRange((*v)[2], each, c[2]);
    if (!good) {
        Fail(key, "expected [x, y, z], each " + RangeText(each) + ", got " + Shown(*v));
        return false;
    }
    out = {c[0], c[1], c[2]};
    return true;
}

bool RecordReader::Get(std::string_view key, Engine::Color& out, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return false;
    constexpr Range<float> kChannel{0.0f, 1.0f};
    // Alpha starts at 1, so [0.2, 0.4, 0.6] gives an opaque color.
    float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    bool good = v->is_array() && (v->size() == 3 || v->size() == 4);
    // `good` in the loop condition skips values of the wrong shape and ends the loop at the first
    // bad channel. The size test above keeps i within the four elements of c.
    for (std::size_t i = 0; good && i < v->size(); ++i) good = InRange((*v)[i], kChannel, c[i]);
    if (!good) {
        Fail(key, "expected [r, g, b] or [r, g, b, a] with channels from 0 to 1, got " + Shown(*v));
        return false;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// The list itself is returned unread. The caller checks its entries, usually with a new
// RecordReader for each, since Finish on this reader looks at its own keys and not at nested ones.
const Json* RecordReader::Array(std::string_view key, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return nullptr;
    if (!v->is_array()) {
        Fail(key, "expected a list, got " + Shown(*v));
        return nullptr;
    }
    return v;
}

const Json* RecordReader::Object(std::string_view key, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return nullptr;
    if (!v->is_object()) {
        Fail(key, "expected an object, got " + Shown(*v));
        return nullptr;
    }
    return v;
}

// Compares the object's keys with those noted by Take. A key read after this call would already
// have been reported as unknown.
void RecordReader::Finish() {
    if (!object_.is_object()) return;
    for (const auto& [key, value] : object_.items()) {
        if (seen_.find(key) == seen_.end()) Fail(Engine::JsonText::Excerpt(key, 60), "unknown field");
    }
}

}  // namespace VeldmarkStudio::Brannock::Content::Detail
