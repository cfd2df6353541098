/*
 * Turns a content pack folder into one LoadResult, collecting faults as it goes rather than
 * stopping at the first. The loaders share that result's pack and error list, and the registered
 * checks then run over what was read. Those checks sit in a process-wide table that the register
 * and unregister functions edit, so changes there affect later loads. Callers must look at ok()
 * before using the pack, since a faulty one is still returned.
 */
#include "content/content_loader.h"

#include <map>
#include <system_error>

#include "content/loaders.h"
#include "content/stage_scene_check.h"

#ifndef BRANNOCK_SHIPPED_CONTENT_DIR
#define BRANNOCK_SHIPPED_CONTENT_DIR "content"
#endif

namespace VeldmarkStudio::Brannock::Content {

namespace {

// The stage scenes' check is registered from the start under the name the game registers it with,
// so a pack is checked once whether or not the caller registers it again.
constexpr const char* kStageScenesCheck = "stage scenes";

// Built on first call, so registering from another file's static initialiser works too. The
// transparent std::less<> lets a string_view be looked up without building a string.
std::map<std::string, ContentCheck, std::less<>>& Checks() {
    static std::map<std::string, ContentCheck, std::less<>> checks{{kStageScenesCheck, CheckStageScenes}};
    return checks;
}

}  // namespace

// Empty parts drop out with their separators: file "cards.json" with only the message "bad" gives
// "cards.json: bad".
std::string ContentError::ToString() const {
    std::string out = file;
    if (!record.empty()) out += ": " + record;
    if (!field.empty()) out += ": field \"" + field + "\"";
    out += ": " + message;
    return out;
}

std::string LoadResult::Report() const {
    std::string out;
    for (const ContentError& e : errors) {
        out += e.ToString();
        out += '\n';
    }
    return out;
}

std::vector<std::string> LoadResult::ErrorLines() const {
    std::vector<std::string> lines;
    lines.reserve(errors.size());
    for (const ContentError& e : errors) lines.push_back(e.ToString());
    return lines;
}

std::string DefaultContentDirectory() { return BRANNOCK_SHIPPED_CONTENT_DIR; }

LoadResult LoadContentPack(const std::filesystem::path& directory, const LoadOptions& options) {
    LoadResult result;
    result.pack.directory = directory.string();
    // One fault for a pack that is not there, rather than one per file it should hold.
    std::error_code ec;
    // The error_code overload reports failure without throwing. A missing path may set ec as well,
    // which is why that code is excluded below and ends up as "does not exist".
    const std::filesystem::file_status status = std::filesystem::status(directory, ec);
    if (!std::filesystem::is_directory(status)) {
        const std::string why = std::filesystem::exists(status)                           ? "is not a folder"
                                : ec && ec != std::errc::no_such_file_or_directory ? "cannot be read: " + ec.message()
                                                                                   : "does not exist";
        result.errors.push_back({directory.string(), "", "", "the content pack folder " + why});
        return result;
    }
    // Must stay a named local: a temporary would be destroyed before the first loader runs.
    const Detail::ScopedFileTexts givenTexts(options.fileTexts);
    // Referenced records first: cards before the maps that offer them, guns and projectiles
    // before the monsters that throw, monsters before the schedules.
    Detail::LoadCards(directory, result.pack, result.errors);
    Detail::LoadGuns(directory, result.pack, result.errors);
    Detail::LoadProjectiles(directory, result.pack, result.errors);
    Detail::LoadMonsters(directory, result.pack, result.errors);
    Detail::LoadMaps(directory, result.pack, result.errors);
    Detail::LoadItems(directory, result.pack, result.errors);
    Detail::LoadProducts(directory, result.pack, result.errors);
    Detail::LoadPlayer(directory, result.pack, result.errors);
    Detail::LoadResearchSlots(directory, result.pack, result.errors);
    if (options.runRegisteredChecks) {
        // Runs in name order, even after loader faults, so a check must cope with an incomplete
        // pack. It must not unregister itself here, as that would erase the entry being iterated.
        for (const auto& [name, check] : Checks()) check(result.pack, directory, result.errors);
    }
    return result;
}

// Uses the default options, so registered checks count too; `report` is overwritten either way.
bool CheckContent(const std::filesystem::path& directory, std::string& report) {
    const LoadResult result = LoadContentPack(directory);
    if (!result.ok()) {
        report = result.Report();
        return false;
    }
    const ContentPack& p = result.pack;
    report = "content pack " + directory.string() + ": " + std::to_string(p.cards.size()) + " cards, " +
             std::to_string(p.monsters.size()) + " monsters, " + std::to_string(p.maps.size()) + " maps, " +
             std::to_string(p.guns.size()) + " guns, " + std::to_string(p.projectiles.size()) + " projectiles, " +
             std::to_string(p.items.size()) + " field items, " + std::to_string(p.products.size()) +
             " products: no faults\n";
    return true;
}

void RegisterContentCheck(std::string name, ContentCheck check) { Checks()[std::move(name)] = std::move(check); }

void UnregisterContentCheck(std::string_view name) {
    // An unknown name is ignored.
    const auto it = Checks().find(name);
    if (it != Checks().end()) Checks().erase(it);
}

// Entries are dereferenced untested, so the pack must hold no null card or map.
void LoadSavedRecords(ContentPack& pack) {
    for (const auto& card : pack.cards) card->Load();
    for (const auto& map : pack.maps) map->Load();
}

}  // namespace VeldmarkStudio::Brannock::Content
