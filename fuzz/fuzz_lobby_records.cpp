// libFuzzer harness: see checks/lobby_record_check.h for what one input is and what must hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "checks/lobby_record_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Brannock::Fuzz::LobbyRecordReport report = Brannock::Fuzz::CheckLobbyRecordText(text);
    if (!report.violation.empty()) {
        std::fprintf(stderr, "lobby_records property broken: %s\n", report.violation.c_str());
        __builtin_trap();
    }
    return 0;
}
