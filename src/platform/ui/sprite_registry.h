#pragma once
// Named pictures. Content names each sprite either by an image file or as a generated picture
// (a coloured rectangle, rounded rectangle or circle, optionally with a glyph or short text
// on it), always with its own pixel size, so every screen is readable before artwork exists.
// The renderer turns the definitions into textures; the widgets only carry the names.
//
// Content file layout (JSON):
//   {"sprites": [
//     {"name": "Button", "width": 160, "height": 48, "shape": "roundedRect", "color": "#3A7BD5",
//      "radius": 12, "glyph": "OK", "glyphColor": "#FFFFFF", "borderColor": "#1B3F73", "border": 2},
//     {"name": "Logo", "file": "images/logo.png"}]}      (size read from the file when not given)
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace Engine {
class World;
}

namespace Engine::UI {

using SpriteId = std::int32_t;
inline constexpr SpriteId kNoSprite = -1;

enum class SpriteSource : std::uint8_t { File, Generated };
enum class SpriteShape : std::uint8_t { Rectangle, RoundedRectangle, Circle };

struct SpriteDef {
    std::string name;
    SpriteSource source = SpriteSource::Generated;
    std::string file;                 // absolute path of the image (File)
    Vector2 size{64.0f, 64.0f};       // native pixel size
    SpriteShape shape = SpriteShape::RoundedRectangle;
    Color color = Color::white();
    float cornerRadius = 8.0f;        // pixels (RoundedRectangle)
    Color borderColor = Color::clear();
    float borderWidth = 0.0f;         // pixels
    std::string glyph;                // UTF-8 text drawn centred on the shape
    Color glyphColor = Color::black();
    float glyphScale = 0.6f;          // glyph height as a share of the sprite's height
};

class SpriteRegistry {
public:
    SpriteRegistry() = default;
    ~SpriteRegistry();
    SpriteRegistry(const SpriteRegistry&) = delete;
    SpriteRegistry& operator=(const SpriteRegistry&) = delete;

    // The world's registry, created on first use.
    static SpriteRegistry& Install(World& world);
    // The current world's registry, or nullptr.
    [[nodiscard]] static SpriteRegistry* Current();

    // Adds a sprite, or replaces the one of the same name (keeping its id).
    SpriteId Register(SpriteDef def);
    [[nodiscard]] SpriteId Find(std::string_view name) const;
    // The definition of an id, or nullptr.
    [[nodiscard]] const SpriteDef* Get(SpriteId id) const;
    [[nodiscard]] const SpriteDef* FindDef(std::string_view name) const { return Get(Find(name)); }
    [[nodiscard]] int count() const { return static_cast<int>(sprites_.size()); }
    [[nodiscard]] const std::vector<SpriteDef>& sprites() const { return sprites_; }
    // Changes whenever a sprite is added or replaced.
    [[nodiscard]] std::uint64_t version() const { return version_; }

    // Reads a content file of sprite records (layout above); `baseDir` resolves relative image
    // paths, which must stay inside it. Bad records log an error naming the record and the field,
    // keep the bad text (cut short) in the message and fall back to a safe default; each error is
    // also added to `faults` when given. A text that is not a sprite list (empty, cut off, binary,
    // nested too deep) is one fault and registers nothing. Returns the number of sprites registered.
    int LoadJson(std::string_view jsonText, std::string_view sourceName, const std::string& baseDir,
                 std::vector<std::string>* faults = nullptr);
    // The same from a file; a missing or unreadable file is a fault and registers nothing.
    int LoadFile(const std::string& path, std::vector<std::string>* faults = nullptr);

private:
    std::vector<SpriteDef> sprites_;
    std::unordered_map<std::string, SpriteId> byName_;
    std::uint64_t version_ = 1;
};

// Resolves `name`, a path written in a content file, against `baseDir`, the folder it must stay
// in: an absolute path, one that climbs out with "..", or a link leading outside is refused.
// Returns an empty text and sets `resolved` when the path is good, else why it is refused.
[[nodiscard]] std::string ResolveInsideFolder(const std::filesystem::path& baseDir, std::string_view name,
                                              std::filesystem::path& resolved);

// Reads "#RGB", "#RRGGBB", "#RRGGBBAA" or one of the common colour names (red, green, blue,
// white, black, yellow, cyan, magenta, orange, grey/gray, purple, brown, lime, navy, teal,
// maroon, olive, silver, aqua). False (and `out` untouched) for anything else.
[[nodiscard]] bool ParseHtmlColor(std::string_view text, Color& out);

}  // namespace Engine::UI
