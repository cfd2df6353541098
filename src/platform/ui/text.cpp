/*
 * Splits marked-up text into the characters to show and a list of runs that carry their style.
 * SetText and SetSupportRichText store the change and call Parse, which walks the text once, hands
 * each bracketed part to ApplyTag and starts a run where the style differs. Tags that are not
 * understood remain visible as written.
 */
#include "platform/ui/text.h"

#include <array>

#include "platform/ui/sprite_registry.h"

namespace Engine::UI {

namespace {
// Limits the open colour tags and size tags separately; a seventeenth of one kind stays in the
// text. Bold and italic only count, so they need no limit.
constexpr int kMaxDepth = 16;

struct Style {
    bool colored = false;
    Color color;
    bool bold = false;
    bool italic = false;
    // Zero means that no size tag is open.
    int size = 0;
    bool operator==(const Style& o) const {
        // The colour counts only when both styles are coloured; otherwise the field holds nothing
        // of use.
        return colored == o.colored && (!colored || color == o.color) && bold == o.bold && italic == o.italic && size == o.size;
    }
};

struct StyleStack {
    std::array<Color, kMaxDepth> colors{};
    int colorDepth = 0;
    int boldDepth = 0;
    int italicDepth = 0;
    std::array<int, kMaxDepth> sizes{};
    int sizeDepth = 0;

    [[nodiscard]] Style Current() const {
        Style s;
        s.colored = colorDepth > 0;
        if (s.colored) s.color = colors[static_cast<std::size_t>(colorDepth - 1)];
        s.bold = boldDepth > 0;
        s.italic = italicDepth > 0;
        s.size = sizeDepth > 0 ? sizes[static_cast<std::size_t>(sizeDepth - 1)] : 0;
        return s;
    }
};

std::string_view Unquote(std::string_view v) {
    // Quotes are removed only as a matching pair; a lone quote stays and makes the value
    // unreadable to the caller.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

bool ParseSize(std::string_view v, int& out) {
    v = Unquote(v);
    // Four digits cap the size at 9999, so the sum below cannot overflow. Signs, units and zero
    // are refused.
    if (v.empty() || v.size() > 4) return false;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n <= 0) return false;
    out = n;
    return true;
}

// Applies one tag's contents (without the angle brackets) to the stack; false when it is not
// a tag we read, so it stays in the text as written.
bool ApplyTag(std::string_view tag, StyleStack& st) {
    if (!tag.empty() && tag.front() == '/') {
        const std::string_view name = tag.substr(1);
        // Each kind closes on its own, so tags may overlap, as in "<b><i></b></i>". A closing tag
        // with nothing open is refused and stays visible.
        if (name == "color" && st.colorDepth > 0) return --st.colorDepth, true;
        if (name == "b" && st.boldDepth > 0) return --st.boldDepth, true;
        if (name == "i" && st.italicDepth > 0) return --st.italicDepth, true;
        if (name == "size" && st.sizeDepth > 0) return --st.sizeDepth, true;
        return false;
    }
    if (tag.starts_with("color=")) {
        Color c;
        // Both tests come before the push, so a refused tag leaves the stack unchanged.
        if (st.colorDepth >= kMaxDepth || !ParseHtmlColor(Unquote(tag.substr(6)), c)) return false;
        st.colors[static_cast<std::size_t>(st.colorDepth++)] = c;
        return true;
    }
    if (tag.starts_with("size=")) {
        int n = 0;
        if (st.sizeDepth >= kMaxDepth || !ParseSize(tag.substr(5), n)) return false;
        st.sizes[static_cast<std::size_t>(st.sizeDepth++)] = n;
        return true;
    }
    if (tag == "b") return ++st.boldDepth, true;
    if (tag == "i") return ++st.italicDepth, true;
    return false;
}
}  // namespace

Text::Text() : Graphic(GraphicKind::Text, Color(0.196f, 0.196f, 0.196f, 1.0f)) {}

Text::Text(std::string_view text, int fontSize, Color c) : Graphic(GraphicKind::Text, c), fontSize_(fontSize > 0 ? fontSize : 1) { SetText(text); }

Text::Text(const Text& other)
    : Graphic(other),
      text_(other.text_),
      visible_(other.visible_),
      runs_(other.runs_),
      fontSize_(other.fontSize_),
      alignment_(other.alignment_),
      richText_(other.richText_),
      wrap_(other.wrap_),
      lineSpacing_(other.lineSpacing_) {}

void Text::SetText(std::string_view value) {
    if (value == text_) return;
    text_.assign(value);
    Parse();
}

void Text::SetSupportRichText(bool value) {
    if (value == richText_) return;
    richText_ = value;
    Parse();
}

// With rich text on, "a<b>bc</b>d" gives the visible text "abcd" and three runs by start and
// length: 0 and 1, 1 and 2 in bold, 3 and 1. Both count bytes of the visible text, not of the
// source.
void Text::Parse() {
    visible_.clear();
    runs_.clear();
    if (!richText_) {
        visible_ = text_;
        if (!visible_.empty()) runs_.push_back(TextRun{0, static_cast<std::uint32_t>(visible_.size())});
        return;
    }
    StyleStack st;
    Style current = st.Current();
    bool styleChanged = true;
    std::size_t i = 0;
    while (i < text_.size()) {
        if (text_[i] == '<') {
            const std::size_t close = text_.find('>', i + 1);
            if (close != std::string::npos && ApplyTag(std::string_view(text_).substr(i + 1, close - i - 1), st)) {
                const Style next = st.Current();
                if (!(next == current)) {
                    current = next;
                    styleChanged = true;
                }
                i = close + 1;
                continue;
            }
        }
        // A run is opened only when a character follows, so tags with no text between them leave
        // no empty run.
        if (styleChanged || runs_.empty()) {
            TextRun r;
            r.start = static_cast<std::uint32_t>(visible_.size());
            r.colored = current.colored;
            r.color = current.colored ? current.color : Color::white();
            r.bold = current.bold;
            r.italic = current.italic;
            r.size = current.size;
            runs_.push_back(r);
            styleChanged = false;
        }
        visible_.push_back(text_[i]);
        ++runs_.back().length;
        ++i;
    }
}

}  // namespace Engine::UI
