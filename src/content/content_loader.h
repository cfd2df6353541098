#pragma once
// Reading and validating a content pack. Every fault names the file, the record and the field
// ("maps.json: maps[1] \"3.Brannock-Harbor\": field \"SpawnRoundIndexByNamedMonster\": the
// named-monster period must be at least 1, got 0"); a pack with any fault is not used.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_pack.h"

namespace VeldmarkStudio::Brannock::Content {

struct ContentError {
    std::string file;    // "cards.json"
    std::string record;  // "cards[9] \"Pistol\"" (empty for a fault of the whole file)
    std::string field;   // "type" (empty for a fault of the whole record)
    std::string message;

    // file: record: field "x": message
    [[nodiscard]] std::string ToString() const;
};

struct LoadOptions {
    // Also run the checks registered with RegisterContentCheck (the stage scenes' among them).
    bool runRegisteredChecks = true;
    // Texts that stand in for files of the pack, by file name ("cards.json"), so a tool (or the
    // fuzzers) can try a file without writing it out; the other files are read from the folder.
    std::map<std::string, std::string, std::less<>> fileTexts{};
};

struct LoadResult {
    ContentPack pack;
    std::vector<ContentError> errors;
    [[nodiscard]] bool ok() const { return errors.empty(); }
    // Every error on its own line.
    [[nodiscard]] std::string Report() const;
    // The same, one text per error (no line breaks).
    [[nodiscard]] std::vector<std::string> ErrorLines() const;
};

// The pack shipped with the build.
[[nodiscard]] std::string DefaultContentDirectory();

// Reads and validates every file of the pack in `directory`.
[[nodiscard]] LoadResult LoadContentPack(const std::filesystem::path& directory, const LoadOptions& options = {});

// For `brannock --check-content`: loads the pack alone; true when it has no fault. `report` gets
// one line per fault, or a one-line summary of what was read.
[[nodiscard]] bool CheckContent(const std::filesystem::path& directory, std::string& report);

// A check that runs after the pack's own validation, with the pack as read (for content that lives
// elsewhere, such as the stage scenes' layouts). It appends its faults to `errors`.
using ContentCheck =
    std::function<void(const ContentPack& pack, const std::filesystem::path& directory, std::vector<ContentError>& errors)>;
// Registers a check under a name; registering the same name again replaces it. The stage scenes'
// check is registered from the start as "stage scenes", so registering it again changes nothing.
void RegisterContentCheck(std::string name, ContentCheck check);
// Removes a check (tests).
void UnregisterContentCheck(std::string_view name);

// Reads (creating when missing) the saved record of every card ("Card_" + name) and every map
// ("Map_" + name), as the lobby's models do at start-up.
void LoadSavedRecords(ContentPack& pack);

}  // namespace VeldmarkStudio::Brannock::Content
