/*
 * Reads the outside services' settings from the content directory; a failure adds one line to the
 * fault list and a config still comes back, so the caller can carry on.
 */
#include "services_config.h"

#include "platform/ads/ads_service.h"
#include "platform/json/json_text.h"
#include "platform/store/record_json.h"

namespace Brannock::App {

ServicesConfig LoadServicesConfig(const std::filesystem::path& contentDir, std::vector<std::string>& faults) {
    ServicesConfig config;
    std::string text;
    // On a read fault the config returned is the untouched default, with an empty key.
    if (const std::string fault = Engine::JsonText::ReadFile(contentDir / kServicesConfigFile, text); !fault.empty()) {
        faults.push_back(std::string(kServicesConfigFile) + ": " + fault);
        return config;
    }
    if (const Engine::Json::ReadResult read = Engine::Json::FromText(text, config); !read.ok) {
        faults.push_back(std::string(kServicesConfigFile) + ": " + read.error);
        return config;
    }
    if (!Engine::Ads::IsValidAppKey(config.advertising.appKey)) {
        // The key is configuration, not a secret, but a wrong one is quoted only by its length.
        faults.push_back(std::string(kServicesConfigFile) + ": advertising.appKey: needs 8 hexadecimal characters, got " +
                         std::to_string(config.advertising.appKey.size()) + " characters");
        // Cleared so that a caller need only test for an empty key and cannot pass a malformed one
        // on.
        config.advertising.appKey.clear();
    }
    return config;
}

}  // namespace Brannock::App
