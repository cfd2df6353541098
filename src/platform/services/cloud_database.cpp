/*
 * Keeps one JSON tree in memory, backed by a single file and addressed by slash-separated paths.
 * Construction loads the file; an accepted write changes the tree and rewrites the whole file
 * before returning. A read copies the node it finds into a snapshot, so later writes do not alter
 * it, and posts the result to the current world. If loading fails, the store refuses reads and
 * writes from then on.
 */
#include "platform/services/cloud_database.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/json/json_nesting.h"
#include "platform/json/json_text.h"
#include "platform/log/log.h"
#include "platform/runtime/world.h"
#include "platform/services/game_services.h"
#include "platform/services/json_tree.h"

namespace Engine::Services {

struct DataSnapshot::Impl {
    Detail::Tree value;
};

namespace Detail {

// Empty pieces are kept so the validity check sees them: "a//b" gives "a", "", "b".
std::vector<std::string> Segments(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The comparison includes the end so that a trailing slash still yields its last, empty piece:
    // "a/" gives "a" and "".
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        parts.emplace_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// The result points into root, so it holds only while the tree is unchanged. A stored null is
// returned as a node; nullptr means that a step was missing or ran into a non-object.
const Tree* Find(const Tree& root, std::string_view path) {
    const Tree* node = &root;
    for (const std::string& part : Segments(path)) {
        if (!node->is_object()) return nullptr;
        const auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

void Put(Tree& root, std::string_view path, Tree value) {
    Tree* node = &root;
    for (const std::string& part : Segments(path)) {
        // A scalar or array in the way is replaced: putting 1 at "a/b" while "a" holds 5 drops the
        // 5 and leaves {"a":{"b":1}}. Existing objects keep their other keys.
        if (!node->is_object()) *node = Tree::object();
        node = &(*node)[part];
    }
    *node = std::move(value);
}

DataSnapshot MakeSnapshot(Tree value) {
    auto impl = std::make_shared<DataSnapshot::Impl>();
    impl->value = std::move(value);
    return DataSnapshot(std::move(impl));
}

}  // namespace Detail

bool IsValidPath(std::string_view path) {
    if (path.empty()) return false;
    for (const std::string& part : Detail::Segments(path)) {
        if (!IsValidUserId(part)) return false;
    }
    return true;
}

std::optional<DataSnapshot> DataSnapshot::FromJson(std::string_view json) {
    // Depth is checked on the raw text, before the parser builds a tree from it.
    if (JsonNesting::FindExcess(json, JsonNesting::kMaxDepth).has_value()) return std::nullopt;
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
    Detail::Tree value = Detail::Tree::parse(json, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return Detail::MakeSnapshot(std::move(value));
}

// A JSON null counts as absent, which is how a read of a missing path shows up.
bool DataSnapshot::Exists() const { return impl_ != nullptr && !impl_->value.is_null(); }

bool DataSnapshot::HasChild(std::string_view child) const {
    if (impl_ == nullptr) return false;
    const Detail::Tree* node = Detail::Find(impl_->value, child);
    return node != nullptr && !node->is_null();
}

std::optional<double> DataSnapshot::Number(std::string_view child) const {
    if (impl_ == nullptr) return std::nullopt;
    const Detail::Tree* node = Detail::Find(impl_->value, child);
    // Nothing is converted: the string "5" gives no number, while the integer 5 gives 5.0.
    if (node == nullptr || !node->is_number()) return std::nullopt;
    return node->get<double>();
}

std::optional<std::string> DataSnapshot::String(std::string_view child) const {
    if (impl_ == nullptr) return std::nullopt;
    const Detail::Tree* node = Detail::Find(impl_->value, child);
    if (node == nullptr || !node->is_string()) return std::nullopt;
    return node->get<std::string>();
}

std::string DataSnapshot::Json() const { return impl_ == nullptr ? "null" : impl_->value.dump(); }

// ---- The local store.

struct LocalCloudDatabase::Impl {
    std::string file;
    Detail::Tree root = Detail::Tree::object();
    bool damaged = false;  // the file could not be read: leave it alone

    void Load() {
        std::error_code ec;
        // Without a file the root stays an empty object, and the first successful save creates the
        // file.
        if (!std::filesystem::exists(file, ec)) return;
        std::string text;
        if (const std::string fault = JsonText::ReadFile(file, text); !fault.empty()) {
            Debug::LogError(file + ": " + fault + "; the cloud record is not used until it is fixed");
            damaged = true;
            return;
        }
        std::optional<DataSnapshot> parsed = DataSnapshot::FromJson(text);
        if (!parsed.has_value() || !parsed->Exists()) {
            Debug::LogError(file + ": not a JSON document (" + JsonText::Excerpt(text) +
                            "); it is left as it is and the cloud record is not used until it is fixed");
            damaged = true;
            return;
        }
        // FromJson has already parsed this same text, so the throwing form of parse meets no
        // syntax error here.
        root = Detail::Tree::parse(text);
        if (!root.is_object()) root = Detail::Tree::object();
    }

    bool Save() const {
        // The new text goes to a neighbouring file first, so a failed write leaves the previous
        // record whole.
        const std::string temp = file + ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            if (!out) return false;
            out << root.dump(2) << '\n';
            if (!out.flush()) return false;
        }
        // The stream's block has ended and closed it, so the rename moves a finished file.
        std::error_code ec;
        std::filesystem::rename(temp, file, ec);
        if (ec) Debug::LogError(file + ": the cloud record could not be written (" + ec.message() + ")");
        return !ec;
    }

    bool Set(const std::string& path, Detail::Tree value) {
        // Refusing before Put keeps a damaged file from being overwritten with a nearly empty
        // tree.
        if (damaged || !IsValidPath(path)) return false;
        Detail::Put(root, path, std::move(value));
        return Save();
    }
};

LocalCloudDatabase::LocalCloudDatabase(std::string file) : impl_(std::make_unique<Impl>()) {
    impl_->file = std::move(file);
    impl_->Load();
}

LocalCloudDatabase::~LocalCloudDatabase() = default;

void LocalCloudDatabase::Read(std::string path, std::function<void(ReadResult)> done) {
    ReadResult result;
    if (!IsValidPath(path)) {
        result.error = "refused path";
    } else if (impl_->damaged) {
        result.error = impl_->file + " cannot be read";
    } else {
        result.status = ReadStatus::Succeeded;
        const Detail::Tree* node = Detail::Find(impl_->root, path);
        // A missing path still succeeds, with a null snapshot; callers tell the difference through
        // Exists().
        result.snapshot = Detail::MakeSnapshot(node == nullptr ? Detail::Tree() : *node);
    }
    // The action owns the callback and the result and does not refer to this database.
    World::Current().Post([done = std::move(done), result = std::move(result)]() mutable {
        if (done) done(std::move(result));
    });
}

bool LocalCloudDatabase::SetJson(std::string path, std::string json) {
    Detail::Tree value = Detail::Tree::parse(json, nullptr, false);
    // Malformed text leaves both tree and file untouched. The text "null" is accepted, and the
    // path then reads as not existing.
    if (value.is_discarded()) return false;
    return impl_->Set(path, std::move(value));
}

bool LocalCloudDatabase::SetInt(std::string path, std::int32_t value) { return impl_->Set(path, Detail::Tree(value)); }

bool LocalCloudDatabase::SetString(std::string path, std::string value) {
    return impl_->Set(path, Detail::Tree(std::move(value)));
}

}  // namespace Engine::Services
