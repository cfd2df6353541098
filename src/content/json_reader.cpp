#include "content/json_reader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace VeldmarkStudio::Brannock::Content::Detail {

bool ReadJsonFile(const std::filesystem::path& directory, const std::string& file, Json& out,
                  std::vector<ContentError>& errors) {
    const std::filesystem::path path = directory / file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back({file, "", "", "cannot read " + path.string()});
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        out = Json::parse(text.str());
    } catch (const Json::exception& e) {
        errors.push_back({file, "", "", std::string("not valid JSON: ") + e.what()});
        return false;
    }
    if (!out.is_object()) {
        errors.push_back({file, "", "", "expected an object at the top"});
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
        out += name;
        out += '"';
    }
    return out;
}

RecordReader::RecordReader(std::vector<ContentError>& errors, std::string file, std::string record, const Json& object)
    : errors_(errors), file_(std::move(file)), record_(std::move(record)), object_(object) {
    if (!object_.is_object()) Fail("", "expected an object, got " + object_.dump());
}

bool RecordReader::Has(std::string_view key) const { return object_.is_object() && object_.contains(key); }

const Json* RecordReader::Take(std::string_view key, bool required) {
    seen_.emplace(key);
    if (!object_.is_object()) return nullptr;
    const auto it = object_.find(key);
    if (it == object_.end()) {
        if (required) Fail(key, "missing");
        return nullptr;
    }
    return &*it;
}

void RecordReader::Fail(std::string_view field, std::string message) {
    errors_.push_back({file_, record_, std::string(field), std::move(message)});
}

bool RecordReader::Get(std::string_view key, bool& out, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return false;
    if (!v->is_boolean()) {
        Fail(key, "expected true or false, got " + v->dump());
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool RecordReader::Get(std::string_view key, std::int32_t& out, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return false;
    if (!v->is_number_integer()) {
        Fail(key, "expected a whole number, got " + v->dump());
        return false;
    }
    const auto raw = v->get<std::int64_t>();
    if (raw < std::numeric_limits<std::int32_t>::min() || raw > std::numeric_limits<std::int32_t>::max()) {
        Fail(key, "number out of range: " + v->dump());
        return false;
    }
    out = static_cast<std::int32_t>(raw);
    return true;
}

bool RecordReader::Get(std::string_view key, float& out, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return false;
    if (!v->is_number()) {
        Fail(key, "expected a number, got " + v->dump());
        return false;
    }
    const double raw = v->get<double>();
    if (!std::isfinite(static_cast<float>(raw))) {
        Fail(key, "number out of range: " + v->dump());
        return false;
    }
    out = static_cast<float>(raw);
    return true;
}

bool RecordReader::Get(std::string_view key, std::string& out, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return false;
    if (!v->is_string()) {
        Fail(key, "expected a text, got " + v->dump());
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool RecordReader::Get(std::string_view key, std::vector<std::int32_t>& out, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return false;
    if (!v->is_array()) {
        Fail(key, "expected a list of whole numbers, got " + v->dump());
        return false;
    }
    std::vector<std::int32_t> values;
    for (const Json& e : *v) {
        if (!e.is_number_integer() || e.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
            e.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            Fail(key, "expected a list of whole numbers, found " + e.dump());
            return false;
        }
        values.push_back(static_cast<std::int32_t>(e.get<std::int64_t>()));
    }
    out = std::move(values);
    return true;
}

bool RecordReader::Get(std::string_view key, std::vector<std::string>& out, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return false;
    if (!v->is_array()) {
        Fail(key, "expected a list of texts, got " + v->dump());
        return false;
    }
    std::vector<std::string> values;
    for (const Json& e : *v) {
        if (!e.is_string()) {
            Fail(key, "expected a list of texts, found " + e.dump());
            return false;
        }
        values.push_back(e.get<std::string>());
    }
    out = std::move(values);
    return true;
}

bool RecordReader::Get(std::string_view key, Engine::Vector3& out, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return false;
    if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() || !(*v)[2].is_number()) {
        Fail(key, "expected [x, y, z], got " + v->dump());
        return false;
    }
    out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    return true;
}

bool RecordReader::Get(std::string_view key, Engine::Color& out, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return false;
    const bool shape = v->is_array() && (v->size() == 3 || v->size() == 4);
    bool numbers = shape;
    if (shape) {
        for (const Json& e : *v) numbers = numbers && e.is_number() && e.get<double>() >= 0.0 && e.get<double>() <= 1.0;
    }
    if (!numbers) {
        Fail(key, "expected [r, g, b] or [r, g, b, a] with channels from 0 to 1, got " + v->dump());
        return false;
    }
    out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), v->size() == 4 ? (*v)[3].get<float>() : 1.0f};
    return true;
}

const Json* RecordReader::Array(std::string_view key, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return nullptr;
    if (!v->is_array()) {
        Fail(key, "expected a list, got " + v->dump());
        return nullptr;
    }
    return v;
}

const Json* RecordReader::Object(std::string_view key, bool required) {
    const Json* v = Take(key, required);
    if (v == nullptr) return nullptr;
    if (!v->is_object()) {
        Fail(key, "expected an object, got " + v->dump());
        return nullptr;
    }
    return v;
}

void RecordReader::Finish() {
    if (!object_.is_object()) return;
    for (const auto& [key, value] : object_.items()) {
        if (seen_.find(key) == seen_.end()) Fail(key, "unknown field");
    }
}

}  // namespace VeldmarkStudio::Brannock::Content::Detail
