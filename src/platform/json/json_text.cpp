/*
 * Loads a JSON file under a size limit and words what is wrong with a text for a person to read.
 * ReadFile answers with a phrase, empty on success. FindNestingFault takes an offset from the
 * depth scan and has PathAt rescan the text up to it, turning the byte position into a path of
 * keys and indexes.
 */
#include "platform/json/json_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

namespace Engine::JsonText {

// The limit applies to the excerpt, not to the size note added after a cut. A two-byte character
// across the limit is dropped whole: "aé" with a limit of 2 gives "a... (3 bytes)".
std::string Excerpt(std::string_view text, std::size_t maxBytes) {
    std::string out;
    const bool cut = text.size() > maxBytes;
    std::size_t end = cut ? maxBytes : text.size();
    // Never split a UTF-8 sequence: step back over continuation bytes.
    while (cut && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;
    out.reserve(end + 24);
    for (std::size_t i = 0; i < end; ++i) {
        const char c = text[i];
        // One log line per fault: control characters (a binary file's bytes) are shown as '?'.
        out += (static_cast<unsigned char>(c) < 0x20u || c == 0x7F) ? '?' : c;
    }
    if (cut) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

// Keeps a stack of the containers open at the offset, each with its latest key or element index.
// Stopping after the second key in {"a":[1,{"b": gives a[1].b. Mismatched brackets are tolerated,
// as either closer pops the top entry.
std::string PathAt(std::string_view text, std::size_t offset, std::size_t maxParts) {
    struct Frame {
        bool object = false;
        bool expectKey = false;
        std::size_t index = 0;
        std::string key;
    };
    constexpr std::size_t kKeyBytes = 40;
    std::vector<Frame> frames;
    bool inString = false;
    bool escaped = false;
    bool capturing = false;
    std::string key;
    const std::size_t end = offset < text.size() ? offset : text.size();
    for (std::size_t i = 0; i < end; ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
                // The backslash is dropped and the character after it is kept as it stands, so an
                // escaped quote joins the key without ending it.
                continue;
            } else if (c == '"') {
                inString = false;
                if (capturing) frames.back().key = key;
                continue;
            }
            if (capturing && key.size() < kKeyBytes) key += c;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                // Only a string in key position is captured; a string value leaves the stored key
                // alone.
                capturing = !frames.empty() && frames.back().object && frames.back().expectKey;
                key.clear();
                break;
            case '/':
                i = JsonNesting::CommentEnd(text, i);
                break;
            case ':':
                if (!frames.empty() && frames.back().object) frames.back().expectKey = false;
                break;
            case ',':
                if (frames.empty()) break;
                if (frames.back().object) frames.back().expectKey = true;
                else ++frames.back().index;
                break;
            case '{':
                frames.push_back({true, true, 0, {}});
                break;
            case '[':
                frames.push_back({false, false, 0, {}});
                break;
            case '}':
            case ']':
                if (!frames.empty()) frames.pop_back();
                break;
            default:
                break;
        }
    }
    std::string path;
    std::size_t parts = 0;
    for (const Frame& f : frames) {
        if (parts == maxParts) {
            path += "...";
            break;
        }
        if (f.object) {
            // An object whose first key has not been read adds nothing and does not use up a part.
            if (f.key.empty()) continue;
            if (!path.empty()) path += '.';
            path += Excerpt(f.key, kKeyBytes);
        } else {
            path += '[' + std::to_string(f.index) + ']';
        }
        ++parts;
    }
    return path;
}

std::optional<NestingFault> FindNestingFault(std::string_view text, int maxDepth) {
    const std::optional<JsonNesting::Excess> excess = JsonNesting::FindExcess(text, maxDepth);
    if (!excess) return std::nullopt;
    // For {"a":[[ with a limit of 2, the bracket at byte 6 is one too many and the path reads
    // a[0], since PathAt stops before that bracket.
    return NestingFault{PathAt(text, excess->offset),
                        "nested deeper than " + std::to_string(maxDepth) + " levels (byte " + std::to_string(excess->offset) +
                            "); the file is not read"};
}

// Returns an empty string on success, otherwise the reason, with the text left empty. An empty
// file is a success too, so callers must test the returned string, not the text.
std::string ReadFile(const std::filesystem::path& path, std::string& text) {
    text.clear();
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec) {
        return ec == std::errc::no_such_file_or_directory ? std::string("does not exist") : "cannot be read: " + ec.message();
    }
    if (std::filesystem::is_directory(status)) return "is a directory, not a file";
    // Checked before opening, because fopen on a pipe could block waiting for a writer.
    if (!std::filesystem::is_regular_file(status)) return "is not a regular file";
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return "cannot be read: " + ec.message();
    // Refused before the buffer is sized, so an oversized file costs no memory.
    if (size > kMaxFileBytes) {
        return "is " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxFileBytes) + " a file may have";
    }
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // The C standard does not oblige fopen to set errno, so it is cleared first and a zero
    // afterwards is reported as a general input/output error.
    errno = 0;
    const std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::string("cannot be read: ") + std::strerror(errno != 0 ? errno : EIO);
    text.resize(static_cast<std::size_t>(size));
    const std::size_t got = text.empty() ? 0 : std::fread(text.data(), 1, text.size(), file.get());
    if (std::ferror(file.get()) != 0) {
        text.clear();
        return "cannot be read: input/output error";
    }
    // The file may have changed size since it was measured: keep what was read, and any rest.
    text.resize(got);
    char more[4096];
    while (std::size_t n = std::fread(more, 1, sizeof more, file.get())) {
        // Tested before appending, so the text never exceeds the limit even while the file keeps
        // growing.
        if (text.size() + n > kMaxFileBytes) {
            text.clear();
            return "grew past the " + std::to_string(kMaxFileBytes) + " bytes a file may have while it was read";
        }
        text.append(more, n);
    }
    return {};
}

}  // namespace Engine::JsonText
