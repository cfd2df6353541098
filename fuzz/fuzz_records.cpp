// libFuzzer harness: any bytes as the text of every saved record (see checks/record_check.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "checks/record_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Brannock::Fuzz::RecordReport report = Brannock::Fuzz::CheckRecordText(text);
    if (!report.violation.empty()) {
        std::fprintf(stderr, "record property broken: %s\n", report.violation.c_str());
        __builtin_trap();
    }
    return 0;
}
