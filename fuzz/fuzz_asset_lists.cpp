// libFuzzer harness: a sprite list, the audio content or an animator controller, the reader named
// on the first line of the input (see checks/asset_list_check.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "checks/asset_list_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const Brannock::Fuzz::AssetListReport report = Brannock::Fuzz::CheckAssetListInput(input);
    if (!report.violation.empty()) {
        std::fprintf(stderr, "asset list property broken: %s\n", report.violation.c_str());
        __builtin_trap();
    }
    return 0;
}
