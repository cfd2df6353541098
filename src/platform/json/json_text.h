#pragma once
// Naming a place in JSON text that could not be parsed, and quoting values briefly: what a reader
// of outside files needs to write an error a person can act on without copying a whole file (or a
// value nested far too deep to walk) into a log line.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_nesting.h"

namespace Engine::JsonText {

// Error texts quote at most this many bytes of a value.
inline constexpr std::size_t kExcerptBytes = 80;

// `text` on one line (control characters, a binary file's bytes among them, shown as '?'), cut at
// a UTF-8 boundary to at most `maxBytes` bytes; a cut text ends in "... (N bytes)" so the reader
// knows how much there was.
[[nodiscard]] std::string Excerpt(std::string_view text, std::size_t maxBytes = kExcerptBytes);

// The fields and list positions that enclose byte `offset` of `text` ("cards[9].zz[0]"), told
// without parsing; past `maxParts` parts it ends in "...". Empty at the top level.
[[nodiscard]] std::string PathAt(std::string_view text, std::size_t offset, std::size_t maxParts = 6);

struct NestingFault {
    std::string field;    // PathAt the first bracket too deep
    std::string message;  // "nested deeper than 128 levels (byte 1234)"
};

// Checks `text` with JsonNesting::FindExcess and describes the first excess, if any.
[[nodiscard]] std::optional<NestingFault> FindNestingFault(std::string_view text, int maxDepth = JsonNesting::kMaxDepth);

// Files read from outside are refused above this size (no content or save file comes near it).
inline constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

// Reads a whole regular file into `text`. Returns an empty text on success, else why it could not
// be read ("is a directory, not a file", "cannot be read: Too many levels of symbolic links", ...).
// Never throws for a filesystem fault.
[[nodiscard]] std::string ReadFile(const std::filesystem::path& path, std::string& text);

}  // namespace Engine::JsonText
