#pragma once
// Nesting limits for JSON read from outside the program (saves, content packs). Our readers walk
// values recursively, so a value nested thousands of levels deep must be refused before it is
// parsed, with an error a person can act on, instead of overflowing the stack.
#include <cstddef>
#include <optional>
#include <string_view>

namespace Engine::JsonNesting {

// Deep enough for any record or layout a designer writes (a screen layout nests two levels per
// child), shallow enough for every recursive walk over the parsed value.
inline constexpr int kMaxDepth = 128;

struct Excess {
    std::size_t offset = 0;  // byte offset of the bracket that went past the limit
    int depth = 0;           // the depth it opened (maxDepth + 1)
};

// The first place where arrays and objects nest deeper than `maxDepth`, or nothing. Brackets
// inside strings (escapes included) and inside comments do not count; the text need not be valid
// JSON.
[[nodiscard]] std::optional<Excess> FindExcess(std::string_view text, int maxDepth = kMaxDepth);

// When a comment ("// to the end of the line" or "/* ... */", as the layouts allow) starts at byte
// `at` of `text`, outside any string: the offset of its last byte (the line break ending a line
// comment, the end of the text for one never closed). Otherwise `at` itself. A quote or a bracket
// in a comment is no part of the value.
[[nodiscard]] std::size_t CommentEnd(std::string_view text, std::size_t at);

}  // namespace Engine::JsonNesting
