/*
 * Builds and walks the JSON trees behind the record templates, and decides what becomes of a
 * stored text that cannot be used. Writer and Reader each keep a stack of pointers into one
 * document beside a stack of path pieces, so an error can name its field. The functions after them
 * copy a bad text to a backup key through PlayerPrefs and mark the original key in HeldRecords
 * when that copy fails. MaySaveOver consults the mark before a save and tries the backup again.
 */
#include "platform/store/record_json.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/json/json_nesting.h"
#include "platform/json/json_text.h"
#include "platform/log/log.h"
#include "platform/store/held_records.h"

namespace Engine::Json::Detail {

using Document = nlohmann::ordered_json;

// `open` and `names` grow and shrink together, one entry per unfinished container. The pointers in
// `open` stay valid because only the innermost container receives values: an outer one cannot move
// its elements until the inner one is closed.
struct Writer::Impl {
    Document root;
    std::vector<Document*> open;     // containers being filled, innermost last
    std::vector<std::string> names;  // the field path of each open container, as in read errors
    std::string key;                 // pending member name of the innermost object
    // Tells the first value, which becomes the root, from later ones, which go into the innermost
    // open container.
    bool started = false;
    std::string error;  // the first field holding a number JSON cannot express

    // The path of the value about to be placed ("Stats[1].PlayTime").
    [[nodiscard]] std::string NextPath() const {
        if (open.empty()) return {};
        const Document& parent = *open.back();
        const std::string& outer = names.back();
        // The array's current size is the index the next value will get: with one element already
        // in "Stats" this gives "Stats[1]".
        if (parent.is_array()) return outer + "[" + std::to_string(parent.size()) + "]";
        return outer.empty() ? key : outer + "." + key;
    }

    void Open(Document container) {
        // The path has to be taken before Place, which appends to a parent array and so moves the
        // next index on by one.
        std::string path = NextPath();
        open.push_back(&Place(std::move(container)));
        names.push_back(std::move(path));
    }

    void Close() {
        open.pop_back();
        names.pop_back();
    }

    void Number(double value) {
        // Only the first bad number is named. The value is placed all the same, so the indexes in
        // later paths stay right and the caller can finish its walk; Text() then returns nothing.
        if (!std::isfinite(value) && error.empty()) {
            const std::string path = NextPath();
            error = (path.empty() ? std::string("the record") : "field \"" + path + "\"") + ": not a finite number";
        }
        Place(value);
    }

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
        // Adds the member when it is new; a repeated key replaces the earlier value and keeps its
        // position.
        Document& slot = parent[key];
        slot = std::move(value);
        return slot;
    }
};

Writer::Writer() : impl_(new Impl) {}
Writer::~Writer() { delete impl_; }

void Writer::BeginObject() { impl_->Open(Document::object()); }
void Writer::EndObject() { impl_->Close(); }
void Writer::BeginArray() { impl_->Open(Document::array()); }
void Writer::EndArray() { impl_->Close(); }
void Writer::Key(std::string_view key) { impl_->key.assign(key); }
void Writer::Bool(bool value) { impl_->Place(value); }
void Writer::Int(std::int64_t value) { impl_->Place(value); }
void Writer::Double(double value) { impl_->Number(value); }
void Writer::String(std::string_view value) { impl_->Place(std::string(value)); }

void Writer::Float(float value) {
    // Widening 1.43f directly would print 1.4299999475479126; going through the float's own
    // shortest text keeps what the player set.
    double widened = static_cast<double>(value);
    // A NaN or an infinity skips the text step and reaches Number as it is, to be reported there.
    // For 1.43f the buffer holds "1.43", which reads back as the double 1.43. to_chars writes no
    // terminator, so printed.ptr marks the end.
    if (std::isfinite(value)) {
        char buffer[32];
        const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value);
        std::from_chars(buffer, printed.ptr, widened);
    }
    impl_->Number(widened);
}

std::string Writer::Text() const {
    if (!impl_->error.empty()) return {};
    // An indent of -1 gives one compact line. With `replace`, bytes that are not valid UTF-8
    // become the replacement character; the default handler would throw.
    return impl_->root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool Writer::Failed() const { return !impl_->error.empty(); }
const std::string& Writer::Error() const { return impl_->error; }

// After a successful Parse, `cursor` holds the root plus one pointer per level entered, and `path`
// one piece per level entered. The pointers stay valid because the tree is not changed while it is
// walked. Here() needs a successful Parse first, as `cursor` is empty until then.
struct Reader::Impl {
    Document root;
    std::vector<const Document*> cursor;
    std::vector<std::string> path;

    [[nodiscard]] const Document& Here() const { return *cursor.back(); }
};

Reader::Reader() : impl_(new Impl) {}
Reader::~Reader() { delete impl_; }

bool Reader::Parse(std::string_view text) {
    // The parser stops at a NUL byte as if the text ended there: what follows would be lost
    // without a backup.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        failed_ = true;
        error_ = "not readable as JSON: a NUL byte at byte " + std::to_string(nul);
        return false;
    }
    if (const auto excess = JsonNesting::FindExcess(text)) {
        failed_ = true;
        const std::string where = JsonText::PathAt(text, excess->offset);
        error_ = (where.empty() ? std::string("the record") : "field \"" + where + "\"") + ": nested deeper than " +
                 std::to_string(JsonNesting::kMaxDepth) + " levels (byte " + std::to_string(excess->offset) +
                 "), not read";
        return false;
    }
    try {
        impl_->root = Document::parse(text);
    } catch (const Document::exception& e) {
        failed_ = true;
        // The parser's message quotes the token it stopped in, which can be the rest of the text.
        error_ = "not readable as JSON: " + JsonText::Excerpt(e.what(), 2 * JsonText::kExcerptBytes);
        return false;
    }
    impl_->cursor.assign(1, &impl_->root);
    return true;
}

bool Reader::IsObject() const { return impl_->Here().is_object(); }
bool Reader::IsArray() const { return impl_->Here().is_array(); }
// Means an element count only after IsArray() holds: size() also answers for other types, giving 1
// for a plain number or string.
std::size_t Reader::ArraySize() const { return impl_->Here().size(); }

bool Reader::EnterKey(std::string_view key) {
    const Document& here = impl_->Here();
    // On anything but an object find() returns end(), so no type check is needed. A member holding
    // null is found and entered, and then fails the type check of its field.
    const auto it = here.find(key);
    if (it == here.end()) return false;
    impl_->cursor.push_back(&*it);
    // The dot belongs to the piece, so joining "Stats", "[1]" and ".PlayTime" gives the whole
    // path.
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

// Call once for each Enter that returned true. After a failed one it would drop the parent's level
// instead.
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
    // The parser stores non-negative integers as unsigned, so they are tested first:
    // 9223372036854775807 passes, and one more is refused instead of turning negative. Negative
    // integers take the signed branch below. 1.0 is stored as floating point and is refused.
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
    // Integers count too, so a stored 3 reads as 3.0.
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

// The first failure stays, so errors met while the walk unwinds cannot hide it. The path is that
// of the cursor now, so this must run before Leave().
void Reader::Fail(std::string_view what) {
    if (failed_) return;
    failed_ = true;
    std::string where;
    for (const std::string& piece : impl_->path) where += piece;
    error_ = (where.empty() ? std::string("the record") : "field \"" + where + "\"") + ": " + std::string(what);
}

}  // namespace Engine::Json::Detail

namespace Engine::Detail {

namespace {

// The first backup key free for `text`, or the one already holding it.
std::string BackupKeyFor(std::string_view key, std::string_view text) {
    const std::string base = std::string(key) + ".unreadable";
    std::string backup = base;
    // Stops at a free key or at one holding the same text, so a bad text met again on each start
    // does not pile up copies. If the base key holds another text, ".2" is tried next, then ".3".
    for (int n = 2;; ++n) {
        if (!PlayerPrefs::HasKey(backup)) return backup;
        if (PlayerPrefs::GetString(backup) == text) return backup;  // already kept on an earlier start
        backup = base + "." + std::to_string(n);
    }
}

// True when `text` is under `backup` now.
bool WriteBackup(const std::string& backup, std::string_view text) {
    // BackupKeyFor returns a key in use only when it already holds this text, so finding the key
    // present means the copy is done. Pass only a key obtained from it for the same text.
    return PlayerPrefs::HasKey(backup) || PlayerPrefs::SetString(backup, text);
}

// Keeps `text` under its backup key and logs `line` with how the game goes on (`continuing`) and
// where `what` (the text) now is. When the backup fails the text is the only copy of what the
// player had: the key is held, not saved over until a backup is written.
bool KeepAside(std::string_view key, std::string_view text, std::string line, std::string_view continuing, std::string_view what) {
    const std::string backup = BackupKeyFor(key, text);
    const bool kept = WriteBackup(backup, text);
    if (kept) {
        HeldRecords::Release(key);
        line += "continuing with " + std::string(continuing) + ", " + std::string(what) + " is kept under \"" + backup + "\"";
    } else {
        // Hold leaves an existing mark as it is, including whether a refusal was logged.
        HeldRecords::Hold(key);
        line += "keeping its text under \"" + backup + "\" failed, so it stays under \"" + std::string(key) +
                "\" and is not saved over; continuing with " + std::string(continuing) + " in memory";
    }
    Debug::LogError(line);
    return kept;
}

}  // namespace

bool KeepUnreadableRecord(std::string_view key, std::string_view text, std::string_view error) {
    // A record can be any size: quote its start and say how long it is.
    std::string excerpt = JsonText::Excerpt(text, 48);
    // Cuts the excerpt after its three dots. The search runs only for texts over 48 bytes, so a
    // short text that itself contains "... (" is quoted whole.
    if (const std::size_t told = excerpt.rfind("... ("); text.size() > 48 && told != std::string::npos) {
        excerpt.erase(told + 3);  // the length is given just before
    }
    return KeepAside(key, text, "Saved record \"" + std::string(key) + "\" cannot be read (" + std::string(error) + "; " +
                                    std::to_string(text.size()) + " bytes: \"" + excerpt + "\"); ",
                     "a default record", "the unreadable text");
}

// Keys without a mark pass at once. For a marked key the text is fetched again and its backup
// retried on every call, so saving resumes by itself once the store accepts the copy.
bool MaySaveOver(std::string_view key) {
    if (!HeldRecords::IsHeld(key)) return true;
    const std::optional<std::string> text = PlayerPrefs::Store().GetString(key);
    // GetString gives nothing both for an absent key and for a failed fetch; HasKey tells them
    // apart. With the key gone there is no text left to protect, so the mark is dropped.
    if (!text.has_value() && !PlayerPrefs::HasKey(key)) {
        HeldRecords::Release(key);
        return true;
    }
    if (!text.has_value()) {
        // Saves may come often, so the refusal is logged once per mark; a key released and held
        // again logs anew.
        if (HeldRecords::FirstRefusal(key)) {
            Debug::LogError("Saved record \"" + std::string(key) + "\" is not saved: its stored text cannot be read from the " +
                            "store to keep a backup of it (the game plays on from memory)");
        }
        return false;
    }
    const std::string backup = BackupKeyFor(key, *text);
    if (WriteBackup(backup, *text)) {
        // The mark is lifted only after WriteBackup reports success; lifting it earlier would let
        // the save replace the only copy.
        HeldRecords::Release(key);
        Debug::LogWarning("The unreadable text of saved record \"" + std::string(key) + "\" is now kept under \"" +
                          backup + "\"; the record is saved again");
        return true;
    }
    if (HeldRecords::FirstRefusal(key)) {
        Debug::LogError("Saved record \"" + std::string(key) +
                        "\" is not saved: its unreadable text still cannot be kept under \"" + backup +
                        "\", so it stays under \"" + std::string(key) + "\" (the game plays on from memory)");
    }
    return false;
}

// Only logs. The old text survives because SaveRecord returns before it reaches the store.
void LogUnwritableRecord(std::string_view key, std::string_view error) {
    Debug::LogError("Saved record \"" + std::string(key) + "\" is not saved (" + std::string(error) +
                    "); the text stored before is kept");
}

// Releasing a key without a mark does nothing, so each successful load can call this.
void RecordWasRead(std::string_view key) { HeldRecords::Release(key); }

bool KeepOutOfRangeRecord(std::string_view key, std::string_view problems) {
    std::string line = "Saved record \"" + std::string(key) + "\" holds values out of range (" + std::string(problems) + "); ";
    // The text is fetched from the store here, so call this before the corrected record is saved
    // under `key`; afterwards the backup would hold the corrected text.
    const std::optional<std::string> text = PlayerPrefs::Store().GetString(key);
    if (!text.has_value()) {
        Debug::LogError(line + "continuing with the corrected values; the stored text could not be fetched to keep it");
        return false;
    }
    return KeepAside(key, *text, std::move(line), "the corrected values", "the text as it was");
}

LoadOutcome HoldUnfetchedRecord(std::string_view key) {
    // The mark goes when a later load reads the record, or when MaySaveOver can fetch the text and
    // back it up, or finds the key gone.
    HeldRecords::Hold(key);
    Debug::LogError("Saved record \"" + std::string(key) +
                    "\" cannot be fetched from the store; continuing with a default record in memory, and the stored " +
                    "text is not saved over");
    return LoadOutcome::Held;
}

}  // namespace Engine::Detail
