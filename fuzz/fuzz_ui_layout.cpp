// libFuzzer harness: any bytes as a screen layout (see checks/ui_layout_check.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "checks/ui_layout_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto report = Brannock::Fuzz::CheckUiLayoutText(text);
    // The message goes out before the trap, because the trap ends the process; libFuzzer then
    // reports a crash and saves the input. Returning 0 lets fuzzing go on.
    if (!report.violation.empty()) {
        std::fprintf(stderr, "ui layout property broken: %s\n", report.violation.c_str());
        __builtin_trap();
    }
    return 0;
}
