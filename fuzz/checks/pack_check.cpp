/*
 * Replaces one file of the shipped content pack with the input text and has the content loader
 * read the whole pack. The shipped texts are read from disk once and then copied for each input,
 * so one input cannot affect the next. A rejected pack is a normal result; only a fault without a
 * file or a message is a violation.
 */
#include "checks/pack_check.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "content/content_loader.h"

#ifndef BRANNOCK_CONTENT_DIR
#error "BRANNOCK_CONTENT_DIR names the shipped content pack"
#endif

namespace Brannock::Fuzz {

namespace {

namespace Content = VeldmarkStudio::Brannock::Content;

// Both the shipped texts and PackFiles come from this list, so a name missing here can never be
// replaced by an input. The count must follow the list: too small does not compile, too large
// leaves empty names.
constexpr std::array<std::string_view, 9> kFiles{"cards.json",    "monsters.json", "maps.json",
                                                 "guns.json",     "projectiles.json", "items.json",
                                                 "products.json", "player.json",   "research_slots.json"};

// The shipped texts, read once: every input changes one file and keeps the others.
const std::map<std::string, std::string, std::less<>>& ShippedTexts() {
    // Runs on the first call only. The transparent comparison lets a string_view be looked up
    // without building a string.
    static const auto texts = [] {
        std::map<std::string, std::string, std::less<>> out;
        for (const std::string_view file : kFiles) {
            std::ifstream in(std::filesystem::path(BRANNOCK_CONTENT_DIR) / file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            out.emplace(std::string(file), text.str());
        }
        return out;
    }();
    return texts;
}

}  // namespace

std::span<const std::string_view> PackFiles() { return kFiles; }

PackReport CheckPackInput(std::string_view input) {
    // Only the first newline parts the name from the text; later ones belong to the text. Input
    // without a newline gives an empty report with used still false.
    const std::size_t newline = input.find('\n');
    if (newline == std::string_view::npos) return {};
    return CheckPackFile(input.substr(0, newline), input.substr(newline + 1));
}

PackReport CheckPackFile(std::string_view file, std::string_view text) {
    PackReport report;
    const auto& known = ShippedTexts();
    // This test is also what allows the find below to be used without checking its result.
    if (!known.contains(file)) return report;
    report.used = true;

    Content::LoadOptions options;
    // The stage scenes and screens have harnesses of their own; here only the pack's files count.
    options.runRegisteredChecks = false;
    options.fileTexts = known;
    options.fileTexts.find(file)->second.assign(text);
    const Content::LoadResult result = Content::LoadContentPack(BRANNOCK_CONTENT_DIR, options);
    report.accepted = result.ok();
    report.errors = result.ErrorLines();
    for (const Content::ContentError& e : result.errors) {
        if (e.file.empty() || e.message.empty()) {
            report.violation = "a fault without its file or message: \"" + e.ToString() + "\"";
            break;
        }
    }
    return report;
}

}  // namespace Brannock::Fuzz
