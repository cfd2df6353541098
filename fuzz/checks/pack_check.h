#pragma once
// What the content pack fuzzer checks for one input: the text stands in for one file of the
// shipped pack (the other files as shipped), and the whole pack is read and validated. Every fault
// must name its file and say what is wrong; nothing may crash or hang.
//
// An input is the file's name on the first line, then its text ("cards.json\n{...}"), so one
// corpus covers every file of the pack.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Brannock::Fuzz {

// The files of the pack that the loader reads, by name.
[[nodiscard]] std::span<const std::string_view> PackFiles();

struct PackReport {
    bool used = false;  // the first line named a pack file
    bool accepted = false;
    std::vector<std::string> errors;  // the loader's faults, one line each
    std::string violation;            // the first broken property, empty when all hold
};

// `input` is "<file name>\n<text>".
[[nodiscard]] PackReport CheckPackInput(std::string_view input);
// The same with the parts apart.
[[nodiscard]] PackReport CheckPackFile(std::string_view file, std::string_view text);

}  // namespace Brannock::Fuzz
