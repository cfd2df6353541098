#include "platform/store/record_json.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace Engine::Json::Detail {

using Document = nlohmann::ordered_json;

struct Writer::Impl {
    Document root;
    std::vector<Document*> open;  // containers being filled, innermost last
    std::string key;              // pending member name of the innermost object
    bool started = false;

    Document& Place(Document value) {
        if (!started) {
            started = true;
            root = std::move(value);
            return root;
        }
        Document& parent = *open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return parent.back();
        }
        Document& slot = parent[key];
        slot = std::move(value);
        return slot;
    }
};

Writer::Writer() : impl_(new Impl) {}
Writer::~Writer() { delete impl_; }

void Writer::BeginObject() { impl_->open.push_back(&impl_->Place(Document::object())); }
void Writer::EndObject() { impl_->open.pop_back(); }
void Writer::BeginArray() { impl_->open.push_back(&impl_->Place(Document::array())); }
void Writer::EndArray() { impl_->open.pop_back(); }
void Writer::Key(std::string_view key) { impl_->key.assign(key); }
void Writer::Bool(bool value) { impl_->Place(value); }
void Writer::Int(std::int64_t value) { impl_->Place(value); }
void Writer::Double(double value) { impl_->Place(value); }
void Writer::String(std::string_view value) { impl_->Place(std::string(value)); }

void Writer::Float(float value) {
    // Widening 1.43f directly would print 1.4299999475479126; going through the float's own
    // shortest text keeps what the player set.
    char buffer[32];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = static_cast<double>(value);
    std::from_chars(buffer, printed.ptr, widened);
    impl_->Place(widened);
}

std::string Writer::Text() const {
    return impl_->root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

struct Reader::Impl {
    Document root;
    std::vector<const Document*> cursor;
    std::vector<std::string> path;

    [[nodiscard]] const Document& Here() const { return *cursor.back(); }
};

Reader::Reader() : impl_(new Impl) {}
Reader::~Reader() { delete impl_; }

bool Reader::Parse(std::string_view text) {
    try {
        impl_->root = Document::parse(text);
    } catch (const Document::exception& e) {
        failed_ = true;
        error_ = std::string("not readable as JSON: ") + e.what();
        return false;
    }
    impl_->cursor.assign(1, &impl_->root);
    return true;
}

bool Reader::IsObject() const { return impl_->Here().is_object(); }
bool Reader::IsArray() const { return impl_->Here().is_array(); }
std::size_t Reader::ArraySize() const { return impl_->Here().size(); }

bool Reader::EnterKey(std::string_view key) {
    const Document& here = impl_->Here();
    const auto it = here.find(key);
    if (it == here.end()) return false;
    impl_->cursor.push_back(&*it);
    impl_->path.emplace_back(impl_->path.empty() ? std::string(key) : "." + std::string(key));
    return true;
}

bool Reader::EnterIndex(std::size_t index) {
    const Document& here = impl_->Here();
    if (!here.is_array() || index >= here.size()) return false;
    impl_->cursor.push_back(&here[index]);
    impl_->path.emplace_back("[" + std::to_string(index) + "]");
    return true;
}

void Reader::Leave() {
    impl_->cursor.pop_back();
    impl_->path.pop_back();
}

bool Reader::GetBool(bool& out) const {
    const Document& here = impl_->Here();
    if (!here.is_boolean()) return false;
    out = here.get<bool>();
    return true;
}

bool Reader::GetInt(std::int64_t& out) const {
    const Document& here = impl_->Here();
    if (here.is_number_unsigned()) {
        const auto raw = here.get<std::uint64_t>();
        if (raw > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(raw);
        return true;
    }
    if (!here.is_number_integer()) return false;
    out = here.get<std::int64_t>();
    return true;
}

bool Reader::GetDouble(double& out) const {
    const Document& here = impl_->Here();
    if (!here.is_number()) return false;
    out = here.get<double>();
    return true;
}

bool Reader::GetString(std::string& out) const {
    const Document& here = impl_->Here();
    if (!here.is_string()) return false;
    out = here.get<std::string>();
    return true;
}

void Reader::Fail(std::string_view what) {
    if (failed_) return;
    failed_ = true;
    std::string where;
    for (const std::string& piece : impl_->path) where += piece;
    error_ = (where.empty() ? std::string("the record") : "field \"" + where + "\"") + ": " + std::string(what);
}

}  // namespace Engine::Json::Detail

namespace Engine::Detail {

std::string KeepUnreadableRecord(std::string_view key, std::string_view text, std::string_view error) {
    const std::string base = std::string(key) + ".unreadable";
    std::string backup = base;
    for (int n = 2;; ++n) {
        if (!PlayerPrefs::HasKey(backup)) break;
        if (PlayerPrefs::GetString(backup) == text) break;  // already kept on an earlier start
        backup = base + "." + std::to_string(n);
    }
    std::string line = "Saved record \"" + std::string(key) + "\" cannot be read (" + std::string(error) +
                       "); continuing with a default record";
    if (PlayerPrefs::HasKey(backup) || PlayerPrefs::SetString(backup, text)) {
        line += ", the unreadable text is kept under \"" + backup + "\"";
    } else {
        line += ", and keeping its text under \"" + backup + "\" failed";
    }
    Debug::LogError(line);
    return backup;
}

}  // namespace Engine::Detail
