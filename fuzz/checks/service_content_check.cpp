/*
 * Splits one fuzz input into a file name and its text, then checks that text the way its reader in
 * the game would meet it. A services text goes through a real file on disk, because
 * LoadServicesConfig takes a folder; a products text is handed to CheckPackFile and its report is
 * copied over. An input with no newline or another file name comes back with used still false.
 */
#include "checks/service_content_check.h"

#include "checks/check_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "checks/pack_check.h"
#include "platform/ads/ads_service.h"
#include "services_config.h"

namespace Brannock::Fuzz {

namespace {

void CheckServices(std::string_view text, ServiceContentReport& report) {
    // Made once per process and reused for later inputs. The process id in the name keeps fuzzers
    // running side by side from overwriting each other's file.
    static const std::filesystem::path dir = [] {
        std::filesystem::path d = std::filesystem::temp_directory_path() / ("brannock-fuzz-services-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    {
        // The inner block closes the stream, so the text is flushed before LoadServicesConfig
        // reads it.
        std::ofstream out(dir / Brannock::App::kServicesConfigFile, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    std::vector<std::string> faults;
    const Brannock::App::ServicesConfig config = Brannock::App::LoadServicesConfig(dir, faults);
    const std::string& key = config.advertising.appKey;
    report.accepted = faults.empty();
    auto fail = [&](const std::string& what) {
        if (report.violation.empty()) report.violation = "services.json: " + what + " (input " + Quote(text) + ")";
    };
    // Checked even when faults were reported: a fault does not excuse keeping a bad key.
    if (!key.empty() && !Engine::Ads::IsValidAppKey(key)) fail("an invalid key was kept");
    if (faults.empty() && key.empty()) fail("no key and no fault");
    for (const std::string& f : faults) {
        if (f.rfind("services.json: ", 0) != 0) fail("a fault does not name the file: " + Quote(f));
    }
}

}  // namespace

ServiceContentReport CheckServiceContentInput(std::string_view input) {
    ServiceContentReport report;
    const std::size_t newline = input.find('\n');
    if (newline == std::string_view::npos) return report;
    const std::string_view file = input.substr(0, newline);
    const std::string_view text = input.substr(newline + 1);
    if (file == Brannock::App::kServicesConfigFile) {
        report.used = true;
        CheckServices(text, report);
    } else if (file == "products.json") {
        const PackReport pack = CheckPackFile(file, text);
        report.used = pack.used;
        report.accepted = pack.accepted;
        report.violation = pack.violation;
    }
    return report;
}

}  // namespace Brannock::Fuzz
