#pragma once
// The services' configuration in the content pack ("services.json"): settings the outside
// services need that must never be constants in code.
#include <filesystem>
#include <string>
#include <vector>

namespace Brannock::App {

inline constexpr const char* kServicesConfigFile = "services.json";

struct ServicesConfig {
    class Advertising {
    public:
        std::string appKey;  // 8 hexadecimal characters
        template <class Self, class V>
        static void Fields(Self& self, V& v) {
            v("appKey", self.appKey);
        }
    };
    Advertising advertising;
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("advertising", self.advertising);
    }
};

// Reads `<contentDir>/services.json`; each fault (naming the file and field) goes to `faults`
// and leaves the field empty, so the service it configures is not started.
[[nodiscard]] ServicesConfig LoadServicesConfig(const std::filesystem::path& contentDir, std::vector<std::string>& faults);

}  // namespace Brannock::App
