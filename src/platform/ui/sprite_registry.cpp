/*
 * Keeps sprite definitions in a vector whose indices are the ids, with a map from name to id
 * beside it. Definitions arrive through Register, either from code or from a JSON list: LoadFile
 * reads the text and passes it to LoadJson, which checks each record, resolves image paths through
 * ResolveInsideFolder and colours through ParseHtmlColor, then registers the result. A fault in
 * the whole text stops the load, while a fault in one field costs only that field. Current finds
 * the registry of the current world through a one-entry cache.
 */
#include "platform/ui/sprite_registry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "platform/json/json_text.h"
#include "platform/log/log.h"
#include "platform/runtime/world.h"
#include "platform/ui/quoted.h"

namespace Engine::UI {

namespace {
// The largest side of a generated sprite, in pixels (a texture is made of it).
constexpr double kMaxSpritePixels = 4096.0;

// The two pointers form one cache entry for Current and are set and cleared together; the
// registry's destructor drops them so that they never outlive it.
World* gCachedWorld = nullptr;
SpriteRegistry* gCached = nullptr;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    Color color;
};
// Names must be lower case here, because the lookup lowers only the text it is given.
constexpr NamedColor kNamed[] = {
    {"red", {1, 0, 0, 1}},          {"green", {0, 0.5f, 0, 1}},        {"blue", {0, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},           {"yellow", {1, 1, 0, 1}},
    {"cyan", {0, 1, 1, 1}},         {"aqua", {0, 1, 1, 1}},            {"magenta", {1, 0, 1, 1}},
    {"orange", {1, 0.647f, 0, 1}},  {"grey", {0.5f, 0.5f, 0.5f, 1}},   {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}}, {"brown", {0.647f, 0.165f, 0.165f, 1}}, {"lime", {0, 1, 0, 1}},
    {"navy", {0, 0, 0.5f, 1}},      {"teal", {0, 0.5f, 0.5f, 1}},      {"maroon", {0.5f, 0, 0, 1}},
    {"olive", {0.5f, 0.5f, 0, 1}},  {"silver", {0.753f, 0.753f, 0.753f, 1}},
};

}  // namespace

// A leading # commits the text to the hex form, with no fallback to the names. Four digits are
// read too, as red, green, blue and alpha.
bool ParseHtmlColor(std::string_view text, Color& out) {
    if (!text.empty() && text.front() == '#') {
        const std::string_view hex = text.substr(1);
        // All digits are checked before any is converted, so the helpers below never meet the -1
        // that marks a bad digit.
        for (char c : hex) {
            if (HexDigit(c) < 0) return false;
        }
        // Two digits make one channel: "3A" is 3 * 16 + 10 = 58, and 58 / 255 is about 0.227.
        const auto byte = [&](std::size_t i) { return static_cast<float>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
        // Multiplying by 17 equals writing the digit twice: "A" gives 170, the same as "AA", and
        // "F" reaches the full 255.
        const auto nibble = [&](std::size_t i) { return static_cast<float>(HexDigit(hex[i]) * 17) / 255.0f; };
        switch (hex.size()) {
            case 3: out = Color(nibble(0), nibble(1), nibble(2), 1.0f); return true;
            case 4: out = Color(nibble(0), nibble(1), nibble(2), nibble(3)); return true;
            case 6: out = Color(byte(0), byte(2), byte(4), 1.0f); return true;
            case 8: out = Color(byte(0), byte(2), byte(4), byte(6)); return true;
            default: return false;
        }
    }
    for (const NamedColor& n : kNamed) {
        if (n.name.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < text.size() && same; ++i) {
            // The cast matters: tolower is undefined for negative values, which a plain char may
            // hold for non-ASCII bytes.
            same = std::tolower(static_cast<unsigned char>(text[i])) == n.name[i];
        }
        if (same) {
            out = n.color;
            return true;
        }
    }
    return false;
}

SpriteRegistry::~SpriteRegistry() {
    if (gCached == this) {
        gCached = nullptr;
        gCachedWorld = nullptr;
    }
}

SpriteRegistry& SpriteRegistry::Install(World& world) {
    // A second call for the same world returns the registry already there, so ids handed out
    // earlier stay valid.
    if (SpriteRegistry* existing = world.FindService<SpriteRegistry>()) return *existing;
    SpriteRegistry& reg = world.AddService(std::make_unique<SpriteRegistry>());
    gCachedWorld = &world;
    gCached = &reg;
    return reg;
}

SpriteRegistry* SpriteRegistry::Current() {
    World* w = World::CurrentOrNull();
    if (w == nullptr) return nullptr;
    // The service lookup is skipped while the same world stays current. A world without a registry
    // is not cached, so one installed later is still found.
    if (w == gCachedWorld && gCached != nullptr) return gCached;
    SpriteRegistry* r = w->FindService<SpriteRegistry>();
    if (r != nullptr) {
        gCachedWorld = w;
        gCached = r;
    }
    return r;
}

// Ids are positions in sprites_, and nothing is ever removed, so an id stays good for the
// registry's life. The version rises for a replacement as well, even one with identical contents.
SpriteId SpriteRegistry::Register(SpriteDef def) {
    ++version_;
    if (auto it = byName_.find(def.name); it != byName_.end()) {
        sprites_[static_cast<std::size_t>(it->second)] = std::move(def);
        return it->second;
    }
    const auto id = static_cast<SpriteId>(sprites_.size());
    // The name is copied into the map before the definition is moved away on the next line.
    byName_.emplace(def.name, id);
    sprites_.push_back(std::move(def));
    return id;
}

SpriteId SpriteRegistry::Find(std::string_view name) const {
    const auto it = byName_.find(std::string(name));
    return it == byName_.end() ? kNoSprite : it->second;
}

// The pointer leads into the vector: a later Register can overwrite the definition or, when the
// vector grows, leave the pointer dangling. Keep the id rather than the pointer.
const SpriteDef* SpriteRegistry::Get(SpriteId id) const {
    return (id >= 0 && id < static_cast<SpriteId>(sprites_.size())) ? &sprites_[static_cast<std::size_t>(id)] : nullptr;
}

std::string ResolveInsideFolder(const std::filesystem::path& baseDir, std::string_view name, std::filesystem::path& resolved) {
    namespace fs = std::filesystem;
    const fs::path written{std::string(name)};
    if (name.empty()) return "is empty";
    if (written.has_root_path()) return "is an absolute path; paths in the pack are relative to the file naming them";
    // Normalising first folds inner steps: "images/../logo.png" becomes "logo.png" and is
    // accepted, while "images/../../logo.png" becomes "../logo.png" and is refused by its first
    // part.
    const fs::path normal = written.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") return "leads out of the folder of the file naming it";
    const fs::path joined = (baseDir / normal).lexically_normal();
    // A link inside the folder may still point out of it: compare the real places too.
    std::error_code ec;
    // The weak form accepts a path whose last parts do not exist, so a missing image is not
    // refused here.
    const fs::path realBase = fs::weakly_canonical(baseDir, ec);
    if (ec) return "cannot be resolved: " + ec.message();
    const fs::path real = fs::weakly_canonical(joined, ec);
    if (ec) return "cannot be resolved: " + ec.message();
    // Paths are compared part by part, not as text, so a folder "ui2" does not pass as lying
    // inside "ui". The image is inside only if every part of the base was matched.
    const auto [baseEnd, realAt] = std::mismatch(realBase.begin(), realBase.end(), real.begin(), real.end());
    if (baseEnd != realBase.end()) return "leads out of the folder of the file naming it (through a link)";
    (void)realAt;
    resolved = joined;
    return {};
}

int SpriteRegistry::LoadJson(std::string_view jsonText, std::string_view sourceName, const std::string& baseDir,
                             std::vector<std::string>* faults) {
    using nlohmann::json;
    const auto report = [&](std::string line) {
        // Logged before the line is moved into the list, which leaves it empty.
        Debug::LogError(line);
        if (faults != nullptr) faults->push_back(std::move(line));
    };
    const auto shown = [](const json& v) { return JsonText::Excerpt(v.dump()); };
    // Runs on the raw text before parsing, so a text nested too deep never reaches the parser or
    // the dump calls used in messages.
    if (const auto deep = JsonText::FindNestingFault(jsonText)) {
        report(std::string(sourceName) + ": field " + Quote(deep->field) + ": " + deep->message + "; no sprites loaded");
        return 0;
    }
    // The last argument turns exceptions off; broken JSON comes back as a discarded value, tested
    // next.
    const json doc = json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
        const char* what = jsonText.find_first_not_of(" \t\r\n") == std::string_view::npos ? "empty"
                           : doc.is_discarded()                                           ? "not valid JSON"
                                                                                          : "not a sprite list";
        report(std::string(sourceName) + ": " + what + " (expected {\"sprites\": [...]}); no sprites loaded");
        return 0;
    }
    int loaded = 0;
    int index = 0;
    for (const json& rec : doc["sprites"]) {
        // The index starts at 0 and also counts skipped records, so it matches the record's place
        // in the array.
        const std::string where = std::string(sourceName) + ": sprite record " + std::to_string(index++);
        // The order of the tests matters: on a const json, operator[] with a missing key is
        // undefined, so contains must come first.
        if (!rec.is_object() || !rec.contains("name") || !rec["name"].is_string() || rec["name"].get<std::string>().empty()) {
            report(where + ": field \"name\" is missing or not a text; record skipped");
            continue;
        }
        SpriteDef def;
        def.name = rec["name"].get<std::string>();
        const std::string who = std::string(sourceName) + ": sprite " + Quote(JsonText::Excerpt(def.name, 60));

        // Sizes and widths in pixels: a texture is made of them, so they stay within a texture's size.
        const auto number = [&](const char* field, float fallback, double max) {
            if (!rec.contains(field)) return fallback;
            const json& v = rec[field];
            // A number out of range is replaced, not clamped: a width of 5000 exceeds 4096, is
            // reported and becomes 64. The limits themselves are accepted.
            if (v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= max) return v.get<float>();
            char range[64];
            std::snprintf(range, sizeof range, "a number from 0 to %g", max);
            report(who + ": field " + Quote(field) + " has " + shown(v) + ", not " + range + "; using " + std::to_string(fallback));
            return fallback;
        };
        const auto colour = [&](const char* field, Color fallback) {
            if (!rec.contains(field)) return fallback;
            const json& v = rec[field];
            Color c = fallback;
            if (v.is_string() && ParseHtmlColor(v.get<std::string>(), c)) return c;
            report(who + ": field " + Quote(field) + " has " + shown(v) + ", not a colour; using the default");
            return fallback;
        };
        const auto text = [&](const char* field) {
            if (!rec.contains(field)) return std::string();
            const json& v = rec[field];
            if (v.is_string()) return v.get<std::string>();
            report(who + ": field " + Quote(field) + " has " + shown(v) + ", not a text; ignored");
            return std::string();
        };

        // These record whether the field is present, not whether it is good: a bad width falls
        // back to 64 and is not replaced by the image's own width.
        const bool hasWidth = rec.contains("width");
        const bool hasHeight = rec.contains("height");
        def.size = {number("width", 64.0f, kMaxSpritePixels), number("height", 64.0f, kMaxSpritePixels)};
        const std::string file = text("file");
        if (!file.empty()) {
            def.source = SpriteSource::File;
            std::filesystem::path resolved;
            if (const std::string why = ResolveInsideFolder(baseDir, file, resolved); !why.empty()) {
                // Drawn as a plain generated sprite of its size instead.
                report(who + ": field \"file\" names " + Quote(JsonText::Excerpt(file, 60)) + ", which " + why + "; not read");
                // Switching the source back also skips the size probe below. The record's shape
                // and colour fields are not read on this branch, so the defaults of SpriteDef
                // apply.
                def.source = SpriteSource::Generated;
            } else {
                def.file = resolved.string();
            }
            if (def.source == SpriteSource::File && (!hasWidth || !hasHeight)) {
                int w = 0;
                int h = 0;
                int comp = 0;
                // Reads the image's dimensions without decoding its pixels; zero means failure.
                // The sprite is then still registered as a file, with the size it has so far.
                if (stbi_info(def.file.c_str(), &w, &h, &comp) != 0) {
                    if (!hasWidth) def.size.x = static_cast<float>(w);
                    if (!hasHeight) def.size.y = static_cast<float>(h);
                } else {
                    report(who + ": field \"file\" names " + Quote(JsonText::Excerpt(file, 60)) + ", which cannot be read; size " +
                           std::to_string(static_cast<int>(def.size.x)) + "x" + std::to_string(static_cast<int>(def.size.y)));
                }
            }
        } else {
            def.source = SpriteSource::Generated;
            // An absent shape is no fault and quietly means roundedRect.
            const std::string shape = rec.contains("shape") ? text("shape") : std::string("roundedRect");
            if (shape == "rect") {
                def.shape = SpriteShape::Rectangle;
            } else if (shape == "roundedRect") {
                def.shape = SpriteShape::RoundedRectangle;
            } else if (shape == "circle") {
                def.shape = SpriteShape::Circle;
            } else {
                // def.shape is left alone here, since SpriteDef already starts as a rounded
                // rectangle.
                report(who + ": field \"shape\" has " + Quote(JsonText::Excerpt(shape, 60)) +
                       " (known: rect, roundedRect, circle); using roundedRect");
            }
            def.color = colour("color", Color::white());
            // Radius and border stop at 2048, half the largest side.
            def.cornerRadius = number("radius", 8.0f, kMaxSpritePixels / 2.0);
            def.borderColor = colour("borderColor", Color::clear());
            def.borderWidth = number("border", 0.0f, kMaxSpritePixels / 2.0);
            def.glyph = text("glyph");
            def.glyphColor = colour("glyphColor", Color::black());
            def.glyphScale = number("glyphScale", 0.6f, 4.0);
        }
        // A repeated name replaces the earlier sprite yet still adds to the count returned, which
        // can therefore exceed the number of distinct sprites.
        Register(std::move(def));
        ++loaded;
    }
    return loaded;
}

int SpriteRegistry::LoadFile(const std::string& path, std::vector<std::string>* faults) {
    std::string text;
    if (const std::string why = JsonText::ReadFile(path, text); !why.empty()) {
        std::string line = "sprite list " + Quote(path) + " " + why + "; no sprites loaded";
        Debug::LogError(line);
        if (faults != nullptr) faults->push_back(std::move(line));
        return 0;
    }
    // The list's own folder becomes the base for the image paths written in it.
    return LoadJson(text, path, std::filesystem::path(path).parent_path().string(), faults);
}

}  // namespace Engine::UI
