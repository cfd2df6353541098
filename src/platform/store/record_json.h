#pragma once
// Saved records as JSON texts, and loading them from the store without ever losing a save.
//
// A record lists its public fields, in declaration order, with a static member template:
//     template <class Self, class V> static void Fields(Self& self, V& v) {
//         v("GambleComboCount", self.GambleComboCount);
//         v("SelectedGun", self.SelectedGun);
//     }
// Field types: bool, 32/64-bit integers, float, double, std::string, enums (as their integer),
// std::vector of any of these, and nested records (objects). Elements of vectors must be
// default-constructible.
//
// Writing emits the keys in that order, compact, floats in their shortest round-trip form
// (0.5, 1.0, 1.43). Reading leaves fields whose key is missing as they were, ignores keys it
// does not know, and fails on a wrong type, an out-of-range number (infinities and numbers a
// float cannot hold included), text that is not JSON, a NUL byte anywhere in the text, or arrays
// and objects nested deeper than JsonNesting::kMaxDepth, naming the field (as "List[2].PlayTime");
// on failure the record is left untouched. A record holding a NaN or an infinity is not written
// at all: JSON has no such numbers, and writing null in their place would make the record
// unreadable on the next start.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/store/store.h"

namespace Engine {

namespace Json {

struct ReadResult {
    bool ok = true;
    std::string error;  // names the record's field, empty when ok
    explicit operator bool() const { return ok; }
};

struct WriteResult {
    bool ok = true;
    std::string text;   // the record's JSON, empty when not ok
    std::string error;  // names the field that could not be written, empty when ok
    explicit operator bool() const { return ok; }
};

namespace Detail {

// Builds one JSON document depth-first: keys and values in the order they are given.
class Writer {
public:
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);
    void Bool(bool value);
    void Int(std::int64_t value);
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);
    // The document; empty when a number could not be written.
    [[nodiscard]] std::string Text() const;
    // True once a NaN or an infinity was given; the error names its field.
    [[nodiscard]] bool Failed() const;
    [[nodiscard]] const std::string& Error() const;

private:
    struct Impl;
    Impl* impl_;
};

// Walks a parsed JSON document with a cursor, collecting the first error with the field path.
class Reader {
public:
    Reader();
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    // Parses the text and puts the cursor on its root; false (with the error kept) when it is not
    // JSON, holds a NUL byte, or nests past JsonNesting::kMaxDepth (checked before parsing, so no
    // text can exhaust the stack).
    bool Parse(std::string_view text);
    [[nodiscard]] bool IsObject() const;
    [[nodiscard]] bool IsArray() const;
    [[nodiscard]] std::size_t ArraySize() const;
    // Moves the cursor into the member or element; false (cursor unchanged) when it is absent.
    bool EnterKey(std::string_view key);
    bool EnterIndex(std::size_t index);
    void Leave();
    // Each false when the value under the cursor has another type.
    bool GetBool(bool& out) const;
    bool GetInt(std::int64_t& out) const;  // integers only, within int64
    bool GetDouble(double& out) const;     // any number
    bool GetString(std::string& out) const;
    // Records the first failure, prefixed with the path of the cursor.
    void Fail(std::string_view what);
    [[nodiscard]] bool Failed() const { return failed_; }
    [[nodiscard]] ReadResult Result() const { return ReadResult{!failed_, error_}; }

private:
    struct Impl;
    Impl* impl_;
    bool failed_ = false;
    std::string error_;
};

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

struct FieldProbe {
    template <class F> void operator()(const char*, F&) {}
};

template <class T>
concept Record = requires(T& t, FieldProbe& probe) { T::Fields(t, probe); };

template <class T> inline constexpr bool kUnsupported = false;

template <class T> void WriteValue(Writer& w, const T& value);
template <class T> void ReadValue(Reader& r, T& value);

struct WriteVisitor {
    Writer& w;
    template <class F> void operator()(const char* name, const F& field) {
        w.Key(name);
        WriteValue(w, field);
    }
};

struct ReadVisitor {
    Reader& r;
    template <class F> void operator()(const char* name, F& field) {
        if (r.Failed() || !r.EnterKey(name)) return;
        ReadValue(r, field);
        r.Leave();
    }
};

template <class T>
void WriteValue(Writer& w, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        w.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        w.Int(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        w.Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        w.Double(value);
    } else if constexpr (std::is_integral_v<T> && (std::is_signed_v<T> || sizeof(T) < 8)) {
        w.Int(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.String(value);
    } else if constexpr (IsVector<T>::value) {
        w.BeginArray();
        for (const auto& element : value) WriteValue(w, static_cast<const typename T::value_type&>(element));
        w.EndArray();
    } else if constexpr (Record<T>) {
        w.BeginObject();
        WriteVisitor visitor{w};
        T::Fields(value, visitor);
        w.EndObject();
    } else {
        static_assert(kUnsupported<T>, "this field type cannot be saved");
    }
}

template <class T>
[[nodiscard]] constexpr bool FitsIn(std::int64_t raw) {
    if constexpr (std::is_signed_v<T>) {
        return raw >= std::numeric_limits<T>::min() && raw <= std::numeric_limits<T>::max();
    } else {
        return raw >= 0 && static_cast<std::uint64_t>(raw) <= std::numeric_limits<T>::max();
    }
}

template <class T>
void ReadInteger(Reader& r, T& value) {
    std::int64_t raw = 0;
    if (!r.GetInt(raw)) return r.Fail("expected an integer");
    if (!FitsIn<T>(raw)) return r.Fail("integer out of range");
    value = static_cast<T>(raw);
}

template <class T>
void ReadValue(Reader& r, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!r.GetBool(value)) r.Fail("expected true or false");
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadInteger(r, raw);
        if (!r.Failed()) value = static_cast<T>(raw);
    } else if constexpr (std::is_floating_point_v<T>) {
        double raw = 0;
        if (!r.GetDouble(raw)) return r.Fail("expected a number");
        // A number that reads must also write back: an infinity would be saved as null.
        if (!std::isfinite(raw)) return r.Fail("number out of range");
        if constexpr (std::is_same_v<T, float>) {
            // The largest float's shortest text ("3.4028235e+38") is a little above it; anything
            // up to half a step past it rounds to it, anything further to infinity.
            constexpr double kLargest = std::numeric_limits<float>::max();
            constexpr double kHalfStep = 0x1p103;
            if (std::fabs(raw) >= kLargest + kHalfStep) return r.Fail("number out of range");
            if (std::fabs(raw) > kLargest) raw = std::copysign(kLargest, raw);
        }
        value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(r, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!r.GetString(value)) r.Fail("expected a string");
    } else if constexpr (IsVector<T>::value) {
        if (!r.IsArray()) return r.Fail("expected an array");
        T elements;
        const std::size_t count = r.ArraySize();
        elements.reserve(count);
        for (std::size_t i = 0; i < count && !r.Failed(); ++i) {
            r.EnterIndex(i);
            typename T::value_type element{};
            ReadValue(r, element);
            r.Leave();
            elements.push_back(std::move(element));
        }
        if (!r.Failed()) value = std::move(elements);
    } else if constexpr (Record<T>) {
        if (!r.IsObject()) return r.Fail("expected an object");
        ReadVisitor visitor{r};
        T::Fields(value, visitor);
    } else {
        static_assert(kUnsupported<T>, "this field type cannot be read");
    }
}

}  // namespace Detail

// The record as one compact JSON object, or an error naming a field that holds a NaN or an infinity.
template <class R>
[[nodiscard]] WriteResult Write(const R& record) {
    static_assert(Detail::Record<R>, "a saved record lists its fields with a static Fields template");
    Detail::Writer writer;
    Detail::WriteValue(writer, record);
    if (writer.Failed()) return WriteResult{false, {}, writer.Error()};
    return WriteResult{true, writer.Text(), {}};
}

// The record as one compact JSON object; empty when Write would fail.
template <class R>
[[nodiscard]] std::string ToText(const R& record) {
    return Write(record).text;
}

// Reads a JSON object into the record; on failure the record is unchanged and the error names the field.
template <class R>
[[nodiscard]] ReadResult FromText(std::string_view text, R& record) {
    static_assert(Detail::Record<R>, "a saved record lists its fields with a static Fields template");
    Detail::Reader reader;
    if (!reader.Parse(text)) return reader.Result();
    R copy = record;
    Detail::ReadValue(reader, copy);
    if (reader.Failed()) return reader.Result();
    record = std::move(copy);
    return ReadResult{};
}

}  // namespace Json

enum class LoadOutcome {
    Missing,    // no such key: the record is unchanged; the caller usually saves its default
    Loaded,     // read from the store
    Recovered,  // the stored text could not be read: it was set aside and the record is unchanged
    Held,       // the stored text could not be read nor set aside: it stays under the key, which
                // SaveRecord refuses to overwrite until a backup of it is written; the record is unchanged
};

namespace Detail {
// Logs the failure and keeps `text` under a backup key (see LoadRecord); false (and the key held,
// see HeldRecords) when the backup could not be written.
bool KeepUnreadableRecord(std::string_view key, std::string_view text, std::string_view error);
// True when a save may replace the text under `key`: always, unless the key holds the only copy
// of an unreadable text, which is then backed up first (false, logged once, when that fails again).
bool MaySaveOver(std::string_view key);
// The record is not saved: `error` names the field that JSON cannot hold.
void LogUnwritableRecord(std::string_view key, std::string_view error);
// Forgets any mark on `key`: its text was read.
void RecordWasRead(std::string_view key);
// A record read from `key` held values its reader had to correct (`problems` names each field, the
// value read and the one used instead): logs that, and keeps the stored text under a backup key as
// for an unreadable one, so saving the corrected record loses nothing; false (the key held) when
// the backup could not be written.
bool KeepOutOfRangeRecord(std::string_view key, std::string_view problems);
// Logs that the store holds `key` but could not give its text, and holds the key; LoadOutcome::Held.
LoadOutcome HoldUnfetchedRecord(std::string_view key);
}  // namespace Detail

// Reads the record saved under `key` into `record`, which the caller passes holding its defaults.
// A stored text that cannot be read never costs the player's progress: an error naming the key
// and field is logged and the text is copied to "<key>.unreadable" (or, when that holds another
// text already, to the first free "<key>.unreadable.2", ".3", ...; a text kept before is not
// copied twice). The log line quotes only the start of the text and its length. The text under
// `key` itself is left for the caller to overwrite with its default record, except when the
// backup could not be written (LoadOutcome::Held): then the text stays the only copy and
// SaveRecord leaves it in place until a later attempt to back it up succeeds.
template <class R>
LoadOutcome LoadRecord(std::string_view key, R& record) {
    if (!PlayerPrefs::HasKey(key)) return LoadOutcome::Missing;
    const std::optional<std::string> stored = PlayerPrefs::Store().GetString(key);
    // The store failed to hand the text over (an I/O error): nothing is known about it, so it is
    // not backed up as an empty text and not saved over either.
    if (!stored.has_value()) return Detail::HoldUnfetchedRecord(key);
    const std::string& text = *stored;
    const Json::ReadResult result = Json::FromText(text, record);
    if (result.ok) {
        Detail::RecordWasRead(key);
        return LoadOutcome::Loaded;
    }
    return Detail::KeepUnreadableRecord(key, text, result.error) ? LoadOutcome::Recovered : LoadOutcome::Held;
}

// Writes the record under `key`; false (logged) when the store refused, when a field holds a NaN
// or an infinity (the stored text stays as it was), or while the key holds an unreadable text
// that could not be backed up yet.
template <class R>
bool SaveRecord(std::string_view key, const R& record) {
    const Json::WriteResult written = Json::Write(record);
    if (!written.ok) {
        Detail::LogUnwritableRecord(key, written.error);
        return false;
    }
    return Detail::MaySaveOver(key) && PlayerPrefs::SetString(key, written.text);
}

// Loads the record a model keeps under `key`, seeding the store on a first start: the stored text
// is read over `blank` (what fields missing from it keep) and, when read, replaces `record`; with
// no record yet, or one just set aside as unreadable, `record` as it is in memory is saved; when
// the unreadable text is held, `record` plays on unchanged and nothing is saved. Returns how the
// read went, for a caller that checks what it loaded.
template <class R>
LoadOutcome LoadOrSeedRecord(std::string_view key, R& record, R blank = R{}) {
    const LoadOutcome outcome = LoadRecord(key, blank);
    switch (outcome) {
        case LoadOutcome::Loaded:
            record = std::move(blank);
            break;
        case LoadOutcome::Missing:
        case LoadOutcome::Recovered:
            (void)SaveRecord(key, record);
            break;
        case LoadOutcome::Held:
            break;
    }
    return outcome;
}

}  // namespace Engine
