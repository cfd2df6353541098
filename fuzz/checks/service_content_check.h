#pragma once
// What the services content fuzzer checks for one input "<file>\n<text>": "services.json" is read
// as the game reads it at start-up, "products.json" as part of the content pack (the other files
// as shipped). A services file either gives a valid advertising key or leaves it empty with a
// fault naming the file. The pack's own properties are the
// pack fuzzer's (checks/pack_check.h).
#include <string>
#include <string_view>

namespace Brannock::Fuzz {

struct ServiceContentReport {
    bool used = false;
    bool accepted = false;
    std::string violation;
};

[[nodiscard]] ServiceContentReport CheckServiceContentInput(std::string_view input);

}  // namespace Brannock::Fuzz
