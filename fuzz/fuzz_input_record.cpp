// libFuzzer harness: any bytes as a recorded run for --replay (see checks/input_record_check.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "checks/input_record_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Brannock::Fuzz::InputRecordReport report = Brannock::Fuzz::CheckInputRecordText(text);
    if (!report.violation.empty()) {
        std::fprintf(stderr, "input record property broken: %s\n", report.violation.c_str());
        __builtin_trap();
    }
    return 0;
}
