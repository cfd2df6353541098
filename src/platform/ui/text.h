#pragma once
// A text label. With rich text on (the default), colour markup such as
//   "Start at <color=#ff9911ff>10%</color> HP."
// is split into runs: the visible text has the tags removed and each run says which bytes of it
// share one style. <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB> and colour names are read,
// <b>, <i> and <size=N> mark their runs; tags nest. A tag the parser does not know stays visible,
// as does a closing tag without its opening one; an opening tag without its closing one styles
// the rest of the text. Parsing happens when the text changes, never while drawing.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/ui/graphic.h"

namespace Engine::UI {

enum class TextAnchor : std::uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextRun {
    std::uint32_t start = 0;   // byte offset in visibleText()
    std::uint32_t length = 0;  // bytes
    bool colored = false;      // when set, color replaces the text's colour (its alpha multiplies)
    Color color = Color::white();
    bool bold = false;
    bool italic = false;
    int size = 0;              // font size from <size=N>, 0 for the text's own
};

class Text final : public Graphic {
public:
    Text();
    explicit Text(std::string_view text, int fontSize = 14, Color c = Color(0.196f, 0.196f, 0.196f, 1.0f));
    Text(const Text& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // The text as set, markup included.
    [[nodiscard]] const std::string& text() const { return text_; }
    void SetText(std::string_view value);
    // The text as shown (markup removed) and its style runs, covering it from start to end.
    [[nodiscard]] std::string_view visibleText() const { return visible_; }
    [[nodiscard]] std::span<const TextRun> runs() const { return runs_; }

    [[nodiscard]] int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
    [[nodiscard]] TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    [[nodiscard]] bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool value);
    // Wrap at the rectangle's width (true) or let lines run past it.
    [[nodiscard]] bool wrap() const { return wrap_; }
    void SetWrap(bool value) { wrap_ = value; }
    [[nodiscard]] float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float value) { lineSpacing_ = value; }

private:
    void Parse();

    std::string text_;
    std::string visible_;
    std::vector<TextRun> runs_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
};

}  // namespace Engine::UI
