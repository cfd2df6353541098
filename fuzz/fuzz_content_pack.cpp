// libFuzzer harness: one file of the content pack, named on the first line of the input, replaced
// by the rest of the input; the whole pack is read (see checks/pack_check.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "checks/pack_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const Brannock::Fuzz::PackReport report = Brannock::Fuzz::CheckPackInput(input);
    if (!report.violation.empty()) {
        std::fprintf(stderr, "content pack property broken: %s\n", report.violation.c_str());
        __builtin_trap();
    }
    return 0;
}
