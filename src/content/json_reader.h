#pragma once
// Internal to the content loader: reading one JSON record field by field, collecting every fault
// with its file, record and field, and flagging keys no reader asked for (usually a typo).
#include <cstdint>
#include <filesystem>
#include <limits>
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

// Reads a whole file; on failure records the fault and returns false.
bool ReadJsonFile(const std::filesystem::path& directory, const std::string& file, Json& out,
                  std::vector<ContentError>& errors);

// A record name for messages: `cards[9] "Pistol"`.
[[nodiscard]] std::string RecordName(std::string_view list, std::size_t index, std::string_view name = {});

class RecordReader {
public:
    RecordReader(std::vector<ContentError>& errors, std::string file, std::string record, const Json& object);

    [[nodiscard]] const std::string& File() const { return file_; }
    [[nodiscard]] const std::string& Record() const { return record_; }
    void SetRecord(std::string record) { record_ = std::move(record); }

    [[nodiscard]] bool Has(std::string_view key) const;
    // Each leaves `out` as it is when the key is missing (an error when `required`) or bad.
    bool Get(std::string_view key, bool& out, bool required = false);
    bool Get(std::string_view key, std::int32_t& out, bool required = false);
    bool Get(std::string_view key, float& out, bool required = false);
    bool Get(std::string_view key, std::string& out, bool required = false);
    bool Get(std::string_view key, std::vector<std::int32_t>& out, bool required = false);
    bool Get(std::string_view key, std::vector<std::string>& out, bool required = false);
    bool Get(std::string_view key, Engine::Vector3& out, bool required = false);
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
            Fail(key, "unknown value \"" + v->get<std::string>() + "\"");
            return false;
        }
        if (v->is_number_integer()) {
            // Out of the enumeration's range it would wrap onto some other value.
            using Underlying = std::underlying_type_t<E>;
            using Limits = std::numeric_limits<Underlying>;
            const bool huge = v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(Limits::max());
            const std::int64_t wide = huge ? 0 : v->get<std::int64_t>();
            if (huge || wide < static_cast<std::int64_t>(Limits::min()) || wide > static_cast<std::int64_t>(Limits::max())) {
                Fail(key, "unknown value " + v->dump());
                return false;
            }
            const auto raw = static_cast<E>(static_cast<Underlying>(wide));
            E check{};
            if (parse(name(raw), check)) {
                out = raw;
                return true;
            }
            Fail(key, "unknown value " + v->dump());
            return false;
        }
        Fail(key, "expected a name, got " + v->dump());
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
