#pragma once
// What the screen layout fuzzer checks for one input: the text is built as a screen in a world of
// its own (as the content check and the title scene do), a few frames run, the draw list is made
// from what was built, and a few buttons are pressed. Every fault must be a line that says
// something; nothing may crash.
#include <string>
#include <string_view>
#include <vector>

namespace Brannock::Fuzz {

struct UiLayoutReport {
    int canvases = 0;
    std::vector<std::string> faults;
    std::string violation;  // the first broken property, empty when all hold
};

[[nodiscard]] UiLayoutReport CheckUiLayoutText(std::string_view text);

}  // namespace Brannock::Fuzz
