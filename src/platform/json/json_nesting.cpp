/*
 * Measures bracket depth on the raw bytes, without parsing or recursion, so the check itself needs
 * no more stack for deeper input. FindExcess steps over strings itself and leaves comments to
 * CommentEnd.
 */
#include "platform/json/json_nesting.h"

namespace Engine::JsonNesting {

std::size_t CommentEnd(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size() || text[at] != '/') return at;
    if (text[at + 1] == '/') {
        // The parser ends a line comment at either line break.
        const std::size_t end = text.find_first_of("\n\r", at + 2);
        return end == std::string_view::npos ? text.size() - 1 : end;
    }
    if (text[at + 1] == '*') {
        const std::size_t end = text.find("*/", at + 2);
        return end == std::string_view::npos ? text.size() - 1 : end + 1;
    }
    return at;
}

std::optional<Excess> FindExcess(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '/':
                i = CommentEnd(text, i);
                break;
            case '[':
            case '{':
                // Tested after counting: with a limit of 2, "[[[" yields offset 2 and depth 3.
                if (++depth > maxDepth) return Excess{i, depth};
                break;
            case ']':
            case '}':
                // Unbalanced closers are the parser's to report; never let them lower the floor.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

}  // namespace Engine::JsonNesting
