#pragma once
// Internal to the content loader: reading one JSON record field by field, collecting every fault
// with its file, record and field, and flagging keys no reader asked for (usually a typo).
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/content_loader.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace VeldmarkStudio::Brannock::Content::Detail {

using Json = nlohmann::ordered_json;

// The values a numeric field may take, both ends included.
template <class T>
struct Range {
    T min;
    T max;
};

// A bad value as error texts quote it: its JSON text, cut short.
[[nodiscard]] std::string Shown(const Json& value);

// A text as error texts quote it: in double quotes, cut short.
[[nodiscard]] std::string Quoted(std::string_view text);

// A whole number of the JSON value that fits 64 bits; false for any other value (a fraction, a
// number past 64 bits, a text). Unsigned values past the signed range never wrap to negatives.
[[nodiscard]] bool WholeNumber(const Json& value, std::int64_t& out);

// Reads a whole file of the pack; on failure records the fault (the file is missing, unreadable,
// not a file, empty, nested too deep or not JSON) and returns false. `file` is one of the pack's
// own file names (loaders.h), never a path read from the pack.
bool ReadJsonFile(const std::filesystem::path& directory, const std::string& file, Json& out,
                  std::vector<ContentError>& errors);

// While it lives, ReadJsonFile takes these texts (LoadOptions::fileTexts) instead of the files of
// those names.
class ScopedFileTexts {
public:
    explicit ScopedFileTexts(const std::map<std::string, std::string, std::less<>>& texts);
    ~ScopedFileTexts();
    ScopedFileTexts(const ScopedFileTexts&) = delete;
    ScopedFileTexts& operator=(const ScopedFileTexts&) = delete;

private:
    const std::map<std::string, std::string, std::less<>>* previous_;
};

// A record name for messages: `cards[9] "Pistol"`.
[[nodiscard]] std::string RecordName(std::string_view list, std::size_t index, std::string_view name = {});

class RecordReader {
public:
    RecordReader(std::vector<ContentError>& errors, std::string file, std::string record, const Json& object);

    [[nodiscard]] const std::string& File() const { return file_; }
    [[nodiscard]] const std::string& Record() const { return record_; }
    void SetRecord(std::string record) { record_ = std::move(record); }

    [[nodiscard]] bool Has(std::string_view key) const;
    // Each leaves `out` as it is when the key is missing (an error when `required`) or bad. Every
    // number is read with the range a designer may use; the rest is refused with the bad value.
    bool Get(std::string_view key, bool& out, bool required = false);
    bool Get(std::string_view key, std::int32_t& out, Range<std::int32_t> range, bool required = false);
    bool Get(std::string_view key, float& out, Range<float> range, bool required = false);
    bool Get(std::string_view key, std::string& out, bool required = false);
    // A list of at most `maxCount` whole numbers, each in `each`.
    bool Get(std::string_view key, std::vector<std::int32_t>& out, Range<std::int32_t> each, std::size_t maxCount,
             bool required = false);
    bool Get(std::string_view key, std::vector<std::string>& out, bool required = false);
    // [x, y, z], each coordinate in `each`.
    bool Get(std::string_view key, Engine::Vector3& out, Range<float> each, bool required = false);
    bool Get(std::string_view key, Engine::Color& out, bool required = false);

    // An enumeration written as its name (or its number, when that names a value).
    template <class E, class Parse, class Name>
    bool GetEnum(std::string_view key, E& out, Parse parse, Name name, bool required = false) {
        const Json* v = Take(key, required);
        if (v == nullptr) return false;
        if (v->is_string()) {
            E parsed{};
            if (parse(v->get<std::string>(), parsed)) {
                out = parsed;
                return true;
            }
            Fail(key, "unknown value " + Shown(*v));
            return false;
        }
        if (v->is_number_integer()) {
            // Out of the enumeration's range it would wrap onto some other value.
            using Underlying = std::underlying_type_t<E>;
            using Limits = std::numeric_limits<Underlying>;
            std::int64_t wide = 0;
            if (!WholeNumber(*v, wide) || wide < static_cast<std::int64_t>(Limits::min()) ||
                wide > static_cast<std::int64_t>(Limits::max())) {
                Fail(key, "unknown value " + Shown(*v));
                return false;
            }
            const auto raw = static_cast<E>(static_cast<Underlying>(wide));
            E check{};
            if (parse(name(raw), check)) {
                out = raw;
                return true;
            }
            Fail(key, "unknown value " + Shown(*v));
            return false;
        }
        Fail(key, "expected a name, got " + Shown(*v));
        return false;
    }

    // The array under the key (nullptr, with an error when required, when absent or not an array).
    const Json* Array(std::string_view key, bool required = false);
    // The object under the key.
    const Json* Object(std::string_view key, bool required = false);

    void Fail(std::string_view field, std::string message);
    // Reports keys of the record that no Get asked for.
    void Finish();

private:
    const Json* Take(std::string_view key, bool required);

    std::vector<ContentError>& errors_;
    std::string file_;
    std::string record_;
    const Json& object_;
    std::set<std::string, std::less<>> seen_;
};

}  // namespace VeldmarkStudio::Brannock::Content::Detail
