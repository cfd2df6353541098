/*
 * Reads stage scene files from JSON into plain layout structs, collecting the faults it finds and
 * reading on where it can. Loading goes from folder to file to text; LayoutReader then takes the
 * sections in a fixed order, because objects refer to kits, kits to materials and materials to
 * colours. Objects begin as drafts in which a kit is overlaid with the object's own fields, and
 * only the merged result is checked as a whole. Reader holds the error list and palette that these
 * steps share, and ValidateStageScenes compares the finished layouts with what the maps need.
 */
#include "content/scene_layout.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/json/json_text.h"
#include "platform/math/quaternion.h"

namespace VeldmarkStudio::Brannock::Content {

using json = nlohmann::json;
using Engine::Color;
using Engine::Vector3;

// The words are the ones the reader accepts for "role", so a message shows an author exactly what
// can be typed in the file.
std::string_view ToString(LayoutRole role) {
    switch (role) {
        case LayoutRole::Ground: return "ground";
        case LayoutRole::Prop: return "prop";
        case LayoutRole::Barrier: return "barrier";
        case LayoutRole::Decor: return "decor";
    }
    return "decor";
}

// Spelled and capitalised as the "propType" field expects it.
std::string_view ToString(PropKind kind) {
    switch (kind) {
        case PropKind::Objects: return "Objects";
        case PropKind::Bush: return "Bush";
        case PropKind::House: return "House";
        case PropKind::Metal: return "Metal";
    }
    return "Objects";
}

// Returns null for an unknown name. The pointer leads into the materials list and lasts only until
// that list changes.
const MaterialLayout* SceneLayout::FindMaterial(std::string_view materialName) const {
    for (const MaterialLayout& m : materials) {
        if (m.name == materialName) return &m;
    }
    return nullptr;
}

std::string SceneLayoutError::ToString() const {
    // Empty parts are left out. With file "scenes/dock.json", object "scene", field "name" and
    // message "missing" the text is: scenes/dock.json: scene: field "name": missing.
    std::string out = file;
    if (!object.empty()) out += ": " + object;
    if (!field.empty()) out += ": field \"" + field + "\"";
    out += ": " + message;
    return out;
}

// The pointer leads into the layouts vector, so adding another layout can invalidate it.
const SceneLayout* SceneLayoutSet::Find(std::string_view sceneName) const {
    for (const SceneLayout& l : layouts) {
        if (l.name == sceneName) return &l;
    }
    return nullptr;
}

namespace {

// ------------------------------------------------------------------ reading helpers

// The JSON text of a bad value, short enough for a log line.
std::string Shown(const json& v) { return Engine::JsonText::Excerpt(v.dump()); }

std::string Quoted(std::string_view s) { return "\"" + Engine::JsonText::Excerpt(s, 60) + "\""; }

// Every coordinate, offset and size of a stage lies within this many units of the origin: far
// beyond any stage, near enough that float arithmetic on it stays exact to a centimetre.
constexpr double kCoordinateLimit = 10000.0;
// Objects in one scene, "repeat" copies included.
constexpr std::size_t kMaxObjects = 20000;

// A finite number within [min, max], compared before it is narrowed to float.
bool NumberIn(const json& v, double min, double max, float& out) {
    // On failure `out` keeps its old value, so callers must look at the result. The range is
    // tested on the double because a value such as 1e300 does not fit in a float.
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max) return false;
    out = static_cast<float>(d);
    return true;
}

std::string Indexed(std::string_view list, std::size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

std::string FormatVector(Vector3 v) {
    std::ostringstream s;
    // Uses the stream's default precision of six significant digits, which is enough for a message
    // but not for storing the value.
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

// Where in the file a value sits: the object it belongs to and the path of fields inside it.
struct Where {
    // A label for messages, such as objects[2] "Crate", not a path that can be looked up.
    std::string object;
    // Either empty or ending in a dot, so Field can append a key directly: "parts[0]." and "size"
    // give "parts[0].size".
    std::string prefix;

    [[nodiscard]] std::string Field(std::string_view key) const { return prefix + std::string(key); }
    // Steps one level deeper for the same object: an empty prefix and the key "repeat" give the
    // prefix "repeat.".
    [[nodiscard]] Where Sub(std::string_view key) const { return {object, prefix + std::string(key) + "."}; }
};

struct ColorValue {
    Color color;
    bool paint = false;  // "paint": the object's own paint colour
};

// A painted part cannot get its tint while the parts are read, because the paint may come from the
// kit, the object or a repeat cycle. The flag carries the request on to Finish.
struct DraftPart {
    PartLayout part;
    bool paint = false;
};

// Unset is kept apart from None so that Merge can tell a draft that says nothing from one that
// wants no collider. In the end Unset gives ground, props and barriers the bounds of their parts,
// and decor no collider.
enum class ColliderMode { Unset, Parts, None, Box };

// An object as written, before its kit and its own fields are merged.
struct Draft {
    // In this struct an empty optional means that the field was absent or refused, and Merge then
    // leaves the kit's value alone.
    std::optional<LayoutRole> role;
    std::optional<PropKind> propType;
    std::optional<std::string> material;
    ColliderMode colliderMode = ColliderMode::Unset;
    // Has a meaning only in Box mode.
    BoxLayout box;
    // An empty list still counts as given and replaces the kit's parts.
    std::optional<std::vector<DraftPart>> parts;
    std::optional<ColorValue> paint;
};

// Typed access to JSON fields. A getter returns an empty optional for a bad value after recording
// the fault, so the caller can keep its default and go on. An absent field is recorded as a fault
// only where it is required.
class Reader {
public:
    // Only the address of the error list is kept, so the list must outlive the reader.
    Reader(std::string file, std::vector<SceneLayoutError>& errors) : file_(std::move(file)), errors_(&errors) {}

    void Fail(const Where& w, std::string_view key, std::string message) {
        if (muted_) return;
        // With an empty key the fault is about the whole object, and the prefix is left out as
        // well.
        errors_->push_back({file_, w.object, key.empty() ? std::string() : w.Field(key), std::move(message)});
    }
    // Copies made by "repeat" share their faults with the first copy, which already reported them.
    void SetMuted(bool muted) { muted_ = muted; }

    // Unknown fields are reported: a misspelt key would otherwise be silently ignored.
    void CheckKeys(const json& o, std::initializer_list<std::string_view> allowed, const Where& w) {
        // Expects an object: the iterator's key() throws on an array, which is why callers go
        // through RequireObject first.
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string& key = it.key();
            // A "note" is accepted on every record checked here and then ignored, so files can
            // carry remarks for their authors.
            if (key == "note") continue;
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                Fail(w, key, "unknown field (misspelt?)");
            }
        }
    }

    // Null means that the field is absent or that `o` is not an object. A field written as null is
    // present, so the getters refuse it for its type and do not treat it as missing. The pointer
    // leads into the parsed tree.
    [[nodiscard]] static const json* Get(const json& o, std::string_view key) {
        if (!o.is_object()) return nullptr;
        auto it = o.find(std::string(key));
        return it == o.end() ? nullptr : &*it;
    }

    bool RequireObject(const json& v, const Where& w, std::string_view key) {
        if (v.is_object()) return true;
        Fail(w, key, "expected an object { ... }, got " + Shown(v));
        return false;
    }

    std::optional<std::string> String(const json& o, std::string_view key, const Where& w, bool required) {
        const json* v = Get(o, key);
        if (v == nullptr) {
            if (required) Fail(w, key, "missing");
            return std::nullopt;
        }
        // Empty text is a fault even where the field is optional; leaving the field out is the way
        // to ask for the default.
        if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
            Fail(w, key, "expected a non-empty text, got " + Shown(*v));
            return std::nullopt;
        }
        return v->get<std::string>();
    }

    std::optional<float> Number(const json& o, std::string_view key, const Where& w, float min, float max) {
        const json* v = Get(o, key);
        if (v == nullptr) return std::nullopt;
        // Tested before the range so that the message can differ: text is told that a number is
        // expected, while a number out of range is told the limits.
        if (!v->is_number()) {
            Fail(w, key, "expected a number, got " + Shown(*v));
            return std::nullopt;
        }
        float f = 0.0f;
        if (!NumberIn(*v, min, max, f)) {
            std::ostringstream s;
            s << "expected a number from " << min << " to " << max << ", got " << Shown(*v);
            Fail(w, key, s.str());
            return std::nullopt;
        }
        return f;
    }

    std::optional<int> Integer(const json& o, std::string_view key, const Where& w, int min, int max) {
        const json* v = Get(o, key);
        if (v == nullptr) return std::nullopt;
        // Unsigned values past the signed range are refused, never wrapped.
        const bool whole = v->is_number_integer() && !(v->is_number_unsigned() && v->get<unsigned long long>() > 1ull << 62);
        // The order of these tests matters: the value is converted only once it is known to be
        // whole, since converting text would throw. A value written as 2.0 is stored as floating
        // point and is refused too.
        if (!whole || v->get<long long>() < min || v->get<long long>() > max) {
            Fail(w, key, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                             ", got " + Shown(*v));
            return std::nullopt;
        }
        // Both limits are ints, so a value that passed the range test fits.
        return v->get<int>();
    }

    // Reports nothing itself; Vec3 works out the reason afterwards, when it builds the message.
    static std::optional<Vector3> AsVector3(const json& v) {
        if (!v.is_array() || v.size() != 3) return std::nullopt;
        float c[3];
        for (std::size_t i = 0; i < 3; ++i) {
            if (!NumberIn(v[i], -kCoordinateLimit, kCoordinateLimit, c[i])) return std::nullopt;
        }
        return Vector3{c[0], c[1], c[2]};
    }

    std::optional<Vector3> Vec3(const json& o, std::string_view key, const Where& w, bool required = false) {
        const json* v = Get(o, key);
        if (v == nullptr) {
            if (required) Fail(w, key, "missing (expected [x, y, z])");
            return std::nullopt;
        }
        auto out = AsVector3(*v);
        if (!out) {
            // Chooses the message: [1, 2, 20000] has the right shape and is told the coordinate
            // range, while [1, 2] or ["a", 2, 3] is told the expected form.
            const bool shape = v->is_array() && v->size() == 3 && std::all_of(v->begin(), v->end(), [](const json& e) { return e.is_number(); });
            Fail(w, key, std::string(shape ? "expected each coordinate from -10000 to 10000" : "expected [x, y, z]") + ", got " + Shown(*v));
        }
        return out;
    }

    // A size: three numbers above 0 (a plane's height may be 0).
    std::optional<Vector3> Size(const json& o, std::string_view key, const Where& w, bool flatAllowed) {
        // A size is read as required, so an object that has none gets a "missing" fault from Vec3.
        auto v = Vec3(o, key, w, true);
        if (!v) return std::nullopt;
        // The height has its own test because a plane has none: [4, 0, 4] passes for a plane and
        // fails for a box, and a negative height fails for both.
        if (v->x <= 0.0f || v->z <= 0.0f || v->y < 0.0f || (v->y == 0.0f && !flatAllowed)) {
            Fail(w, key, "every side must be above 0, got " + Shown(*Get(o, key)));
            return std::nullopt;
        }
        return v;
    }

    std::optional<Color> ParseHex(std::string_view s) {
        // The lengths include the leading '#', which the caller has already checked: 7 for six
        // digits, 9 when alpha is given.
        if (s.size() != 7 && s.size() != 9) return std::nullopt;
        // Alpha starts at 255, so a colour of six digits is opaque.
        unsigned value[4] = {0, 0, 0, 255};
        // For 7 characters c runs from 0 to 2, because 3 * 2 + 1 is no longer below 7; for 9 it
        // runs to 3 and fills the alpha slot.
        for (std::size_t c = 0; c * 2 + 1 < s.size(); ++c) {
            unsigned byte = 0;
            for (std::size_t k = 0; k < 2; ++k) {
                const char ch = s[1 + c * 2 + k];
                unsigned d = 0;
                if (ch >= '0' && ch <= '9') d = static_cast<unsigned>(ch - '0');
                else if (ch >= 'a' && ch <= 'f') d = static_cast<unsigned>(ch - 'a' + 10);
                else if (ch >= 'A' && ch <= 'F') d = static_cast<unsigned>(ch - 'A' + 10);
                else return std::nullopt;
                // Two hex digits make one byte: "a0" gives 10 * 16 + 0 = 160, which the division
                // below turns into about 0.627.
                byte = byte * 16 + d;
            }
            value[c] = byte;
        }
        return Color{static_cast<float>(value[0]) / 255.0f, static_cast<float>(value[1]) / 255.0f,
                     static_cast<float>(value[2]) / 255.0f, static_cast<float>(value[3]) / 255.0f};
    }

    // "#rrggbb", "#rrggbbaa", [r, g, b(, a)] in 0..1, a name from "colors", or "paint" where allowed.
    std::optional<ColorValue> ColorOf(const json& v, const Where& w, std::string_view key, bool paintAllowed) {
        if (v.is_string()) {
            const auto& s = v.get_ref<const std::string&>();
            // A leading '#' settles that the text is a hex colour, so a mistyped one is reported
            // as such and not as an unknown colour name.
            if (!s.empty() && s[0] == '#') {
                if (auto c = ParseHex(s)) return ColorValue{*c, false};
                Fail(w, key, "expected a colour like \"#a0b1c2\", got " + Shown(v));
                return std::nullopt;
            }
            // Tested before the palette, so an entry of "colors" that is itself called "paint"
            // cannot be reached by name.
            if (s == "paint") {
                if (paintAllowed) return ColorValue{Color::white(), true};
                Fail(w, key, "\"paint\" is only for parts of painted objects");
                return std::nullopt;
            }
            auto it = palette_.find(s);
            if (it != palette_.end()) return ColorValue{it->second, false};
            Fail(w, key, "unknown colour name " + Shown(v) + " (not in \"colors\")");
            return std::nullopt;
        }
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            // Alpha defaults to 1, so [r, g, b] is opaque.
            float c[4] = {0, 0, 0, 1};
            bool good = true;
            for (std::size_t i = 0; i < v.size(); ++i) {
                good = good && NumberIn(v[i], 0.0, 1.0, c[i]);
            }
            if (good) return ColorValue{Color{c[0], c[1], c[2], c[3]}, false};
        }
        Fail(w, key, "expected a colour (\"#rrggbb\", a name from \"colors\" or [r, g, b] in 0..1), got " + Shown(v));
        return std::nullopt;
    }

    std::optional<ColorValue> ColorField(const json& o, std::string_view key, const Where& w, bool paintAllowed) {
        const json* v = Get(o, key);
        if (v == nullptr) return std::nullopt;
        return ColorOf(*v, w, key, paintAllowed);
    }

    // Matches the names exactly, including case. The message lists the same table that is
    // searched, so it stays in step when a name is added.
    template <class E>
    std::optional<E> Enum(const json& o, std::string_view key, const Where& w,
                          std::initializer_list<std::pair<std::string_view, E>> names) {
        const json* v = Get(o, key);
        if (v == nullptr) return std::nullopt;
        if (v->is_string()) {
            for (const auto& [n, e] : names) {
                if (v->get_ref<const std::string&>() == n) return e;
            }
        }
        std::string list;
        for (const auto& [n, e] : names) list += (list.empty() ? "" : ", ") + std::string(n);
        Fail(w, key, "expected one of " + list + ", got " + Shown(*v));
        return std::nullopt;
    }

    // Filled by LayoutReader::ReadPalette and searched by ColorOf. It must be complete before
    // another section is read, or named colours would be reported as unknown.
    std::map<std::string, Color, std::less<>> palette_;

private:
    std::string file_;
    std::vector<SceneLayoutError>* errors_;
    // While set, Fail drops its messages; the values returned are not affected.
    bool muted_ = false;
};

// ------------------------------------------------------------------ geometry

// Local-space bounds of parts, rotated parts included.
BoxLayout BoundsOf(const std::vector<PartLayout>& parts) {
    // The bounds start inverted so that the first corner replaces both ends. An empty list would
    // leave them inverted, so the caller makes sure there is at least one part.
    Vector3 lo{1e30f, 1e30f, 1e30f};
    Vector3 hi{-1e30f, -1e30f, -1e30f};
    for (const PartLayout& p : parts) {
        const Engine::Quaternion q = Engine::Quaternion::Euler(p.rotation);
        const Vector3 h = p.size * 0.5f;
        // Bits 0, 1 and 2 of the counter choose the sign on x, y and z: corner 5 is binary 101 and
        // gives (+x, -y, +z). A sphere or cylinder is measured by its full box in the same way.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 c{(corner & 1) ? h.x : -h.x, (corner & 2) ? h.y : -h.y, (corner & 4) ? h.z : -h.z};
            const Vector3 w = p.center + q * c;
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
    }
    BoxLayout b;
    b.center = (lo + hi) * 0.5f;
    // Each side is kept to at least 0.01 so that a plane still gets a box with some thickness: a
    // flat plane of 4 by 4 becomes 4 x 0.01 x 4.
    b.size = {std::max(hi.x - lo.x, 0.01f), std::max(hi.y - lo.y, 0.01f), std::max(hi.z - lo.z, 0.01f)};
    return b;
}

// True when a world point is strictly inside an object's collider box.
bool Inside(const ObjectLayout& o, Vector3 world) {
    if (!o.hasCollider) return false;
    // Undoes the object's placement in reverse, first the position and then the rotation, so that
    // the test below can compare along the box's own axes.
    const Vector3 local = Engine::Quaternion::Inverse(Engine::Quaternion::Euler(o.rotation)) * (world - o.position);
    const Vector3 d = local - o.collider.center;
    const Vector3 h = o.collider.size * 0.5f;
    // The comparison is strict: a point exactly on a face is outside.
    return std::abs(d.x) < h.x && std::abs(d.y) < h.y && std::abs(d.z) < h.z;
}

// ------------------------------------------------------------------ the layout reader

class LayoutReader {
public:
    // Writes straight into the caller's result, both layout and errors, so the result must outlive
    // this reader.
    LayoutReader(std::string file, SceneLayoutResult& result) : reader_(std::move(file), result.errors), out_(result.layout) {}

    void Read(const json& root) {
        // Used until the name has been read; later messages carry the scene's name through
        // sceneLabel_.
        const Where top{"scene", ""};
        if (!root.is_object()) {
            reader_.Fail(top, "", "the file must hold one JSON object { ... }, got " + Shown(root));
            return;
        }
        // Read first so that the messages after it can name the scene. Without a name reading
        // still goes on, which reports the remaining faults in the same run.
        if (auto n = reader_.String(root, "name", top, true)) out_.name = *n;
        sceneLabel_ = out_.name.empty() ? std::string("scene") : "scene " + Quoted(out_.name);
        reader_.CheckKeys(root, {"name", "title", "atmosphere", "camera", "colors", "materials", "kits", "objects",
                                 "doNotEnterSign", "stageDefaults", "stagePositions"}, {sceneLabel_, ""});

        ReadPalette(root);
        ReadAtmosphere(root);
        ReadCamera(root);
        ReadMaterials(root);
        ReadKits(root);
        ReadObjects(root);
        // The sign may take a kit as objects do, so it too has to follow ReadKits.
        ReadSign(root);
        ReadStages(root);
        // Comes last because it tests the points of every stage against the colliders of the
        // objects.
        CheckPlacements();
    }

private:
    // "colors": { "name": "#rrggbb" | [r, g, b] }
    void ReadPalette(const json& root) {
        const json* colors = Reader::Get(root, "colors");
        if (colors == nullptr) return;
        const Where w{sceneLabel_, "colors."};
        if (!reader_.RequireObject(*colors, {sceneLabel_, ""}, "colors")) return;
        // The JSON library visits object fields in key order and each colour joins the palette at
        // once. An entry that gives another entry's name therefore resolves only if that other
        // name sorts earlier.
        for (auto it = colors->begin(); it != colors->end(); ++it) {
            // "paint" is not allowed here, since a palette entry belongs to no object whose paint
            // it could take.
            if (auto c = reader_.ColorOf(it.value(), w, it.key(), false)) reader_.palette_[it.key()] = c->color;
        }
    }

    void ReadAtmosphere(const json& root) {
        const json* a = Reader::Get(root, "atmosphere");
        if (a == nullptr || !reader_.RequireObject(*a, {sceneLabel_, ""}, "atmosphere")) return;
        const Where w{sceneLabel_, "atmosphere."};
        reader_.CheckKeys(*a, {"skyTop", "skyHorizon", "skyGround", "ambient", "fogColor", "fogDensity", "sun"}, w);
        AtmosphereLayout& at = out_.atmosphere;
        // A colour that is absent or refused leaves the target as it was, so the layout's default
        // stands. The other fields of this section and of the camera work the same way.
        auto color = [&](std::string_view key, Color& target) {
            if (auto c = reader_.ColorField(*a, key, w, false)) target = c->color;
        };
        color("skyTop", at.skyTop);
        color("skyHorizon", at.skyHorizon);
        color("skyGround", at.skyGround);
        color("ambient", at.ambient);
        color("fogColor", at.fogColor);
        if (auto d = reader_.Number(*a, "fogDensity", w, 0.0f, 1.0f)) at.fogDensity = *d;
        if (const json* sun = Reader::Get(*a, "sun"); sun != nullptr && reader_.RequireObject(*sun, w, "sun")) {
            const Where sw = w.Sub("sun");
            reader_.CheckKeys(*sun, {"rotation", "color", "intensity"}, sw);
            if (auto r = reader_.Vec3(*sun, "rotation", sw)) at.sunRotation = *r;
            if (auto c = reader_.ColorField(*sun, "color", sw, false)) at.sunColor = c->color;
            if (auto i = reader_.Number(*sun, "intensity", sw, 0.0f, 8.0f)) at.sunIntensity = *i;
        }
    }

    void ReadCamera(const json& root) {
        const json* c = Reader::Get(root, "camera");
        if (c == nullptr || !reader_.RequireObject(*c, {sceneLabel_, ""}, "camera")) return;
        const Where w{sceneLabel_, "camera."};
        reader_.CheckKeys(*c, {"cartSpeed", "playOffset", "playRotation", "fieldOfView"}, w);
        // The lower limit is above zero, so a file cannot give a cart that stands still or runs
        // backwards.
        if (auto s = reader_.Number(*c, "cartSpeed", w, 0.1f, 1000.0f)) out_.cartSpeed = *s;
        if (auto v = reader_.Vec3(*c, "playOffset", w)) out_.playCamera.offset = *v;
        if (auto v = reader_.Vec3(*c, "playRotation", w)) out_.playCamera.rotation = *v;
        if (auto f = reader_.Number(*c, "fieldOfView", w, 10.0f, 120.0f)) out_.playCamera.fieldOfView = *f;
    }

    void ReadMaterials(const json& root) {
        const json* mats = Reader::Get(root, "materials");
        if (mats == nullptr || !reader_.RequireObject(*mats, {sceneLabel_, ""}, "materials")) return;
        for (auto it = mats->begin(); it != mats->end(); ++it) {
            const Where w{"materials " + Quoted(it.key()), ""};
            MaterialLayout m;
            m.name = it.key();
            const json& v = it.value();
            // A value that is no object is reported under the scene as "materials.<name>" and adds
            // no material, so objects that use the name are reported as well.
            if (!reader_.RequireObject(v, {sceneLabel_, "materials."}, it.key())) continue;
            reader_.CheckKeys(v, {"shader", "color", "pattern", "patternStrength", "textureScale", "outline"}, w);
            if (auto s = reader_.Enum<Engine::ShaderKind>(v, "shader", w,
                                                          {{"Toon", Engine::ShaderKind::Toon},
                                                           {"Lit", Engine::ShaderKind::Lit},
                                                           {"Unlit", Engine::ShaderKind::Unlit},
                                                           {"Transparent", Engine::ShaderKind::Transparent},
                                                           {"Additive", Engine::ShaderKind::Additive}})) {
                m.shader = *s;
            }
            if (auto c = reader_.ColorField(v, "color", w, false)) m.color = c->color;
            if (auto p = reader_.Enum<Engine::SurfacePattern>(v, "pattern", w,
                                                              {{"None", Engine::SurfacePattern::None},
                                                               {"Checker", Engine::SurfacePattern::Checker},
                                                               {"Noise", Engine::SurfacePattern::Noise},
                                                               {"Stripes", Engine::SurfacePattern::Stripes},
                                                               {"Grid", Engine::SurfacePattern::Grid},
                                                               {"Bricks", Engine::SurfacePattern::Bricks}})) {
                m.pattern = *p;
            }
            if (auto s = reader_.Number(v, "patternStrength", w, 0.0f, 1.0f)) m.patternStrength = *s;
            if (const json* ts = Reader::Get(v, "textureScale")) {
                float u = 0.0f;
                float v2 = 0.0f;
                // NumberIn includes both ends of its range, so a zero passes it and has to be
                // refused by the separate tests above 0.
                if (ts->is_array() && ts->size() == 2 && NumberIn((*ts)[0], 0.0, kCoordinateLimit, u) &&
                    NumberIn((*ts)[1], 0.0, kCoordinateLimit, v2) && u > 0.0f && v2 > 0.0f) {
                    m.textureScale = {u, v2};
                } else {
                    reader_.Fail(w, "textureScale", "expected [u, v] above 0 and up to 10000, got " + Shown(*ts));
                }
            }
            if (auto o = reader_.Number(v, "outline", w, 0.0f, 1.0f)) m.outlineWidth = *o;
            // A material with faulty fields is still added, so objects that name it do not cause a
            // second, misleading "unknown material" fault.
            out_.materials.push_back(std::move(m));
        }
    }

    std::optional<std::vector<DraftPart>> ReadParts(const json& o, const Where& w) {
        // The result has two kinds of nothing: an absent field gives an empty optional, so the
        // kit's parts stay, while a value that is no list gives an empty list, which replaces
        // them.
        const json* parts = Reader::Get(o, "parts");
        if (parts == nullptr) return std::nullopt;
        if (!parts->is_array()) {
            reader_.Fail(w, "parts", "expected a list [ ... ], got " + Shown(*parts));
            return std::vector<DraftPart>{};
        }
        std::vector<DraftPart> out;
        for (std::size_t i = 0; i < parts->size(); ++i) {
            const json& p = (*parts)[i];
            const Where pw = w.Sub(Indexed("parts", i));
            // A bad entry is skipped, and the labels of later ones still count by their place in
            // the file.
            if (!reader_.RequireObject(p, w, Indexed("parts", i))) continue;
            reader_.CheckKeys(p, {"shape", "center", "rotation", "size", "color", "glow"}, pw);
            DraftPart d;
            // The shape has to be read before the size, because only a plane may have a height of
            // 0.
            if (auto s = reader_.Enum<Engine::PrimitiveType>(p, "shape", pw,
                                                             {{"box", Engine::PrimitiveType::Box},
                                                              {"sphere", Engine::PrimitiveType::Sphere},
                                                              {"capsule", Engine::PrimitiveType::Capsule},
                                                              {"cylinder", Engine::PrimitiveType::Cylinder},
                                                              {"plane", Engine::PrimitiveType::Plane}})) d.part.shape = *s;
            if (auto c = reader_.Vec3(p, "center", pw)) d.part.center = *c;
            if (auto r = reader_.Vec3(p, "rotation", pw)) d.part.rotation = *r;
            if (auto s = reader_.Size(p, "size", pw, d.part.shape == Engine::PrimitiveType::Plane)) d.part.size = *s;
            if (auto c = reader_.ColorField(p, "color", pw, true)) {
                d.part.tint = c->color;
                d.paint = c->paint;
            }
            if (auto g = reader_.Number(p, "glow", pw, 0.0f, 1.0f)) d.part.glow = *g;
            out.push_back(d);
        }
        return out;
    }

    // The fields an object shares with a kit.
    Draft ReadDraft(const json& o, const Where& w) {
        Draft d;
        d.role = reader_.Enum<LayoutRole>(o, "role", w,
                                          {{"ground", LayoutRole::Ground},
                                           {"prop", LayoutRole::Prop},
                                           {"barrier", LayoutRole::Barrier},
                                           {"decor", LayoutRole::Decor}});
        d.propType = reader_.Enum<PropKind>(o, "propType", w,
                                            {{"Objects", PropKind::Objects},
                                             {"Bush", PropKind::Bush},
                                             {"House", PropKind::House},
                                             {"Metal", PropKind::Metal}});
        if (const json* m = Reader::Get(o, "material")) {
            // Looks the name up in the materials read so far, so ReadMaterials must have run. A
            // refused name leaves the field empty and the kit's material, if there is one, stays
            // in force.
            if (m->is_string() && out_.FindMaterial(m->get_ref<const std::string&>()) != nullptr) {
                d.material = m->get<std::string>();
            } else {
                reader_.Fail(w, "material", "unknown material " + Shown(*m) + " (not in \"materials\")");
            }
        }
        if (const json* c = Reader::Get(o, "collider")) {
            // A collider is one of two words or an explicit box. Anything else is reported and
            // leaves the mode Unset, so the kit's collider or the role's default applies.
            if (c->is_string() && c->get_ref<const std::string&>() == "parts") {
                d.colliderMode = ColliderMode::Parts;
            } else if (c->is_string() && c->get_ref<const std::string&>() == "none") {
                d.colliderMode = ColliderMode::None;
            } else if (c->is_object()) {
                const Where cw = w.Sub("collider");
                reader_.CheckKeys(*c, {"center", "size"}, cw);
                d.colliderMode = ColliderMode::Box;
                if (auto v = reader_.Vec3(*c, "center", cw)) d.box.center = *v;
                if (auto s = reader_.Size(*c, "size", cw, false)) d.box.size = *s;
            } else {
                reader_.Fail(w, "collider", "expected \"parts\", \"none\" or {\"center\", \"size\"}, got " + Shown(*c));
            }
        }
        d.parts = ReadParts(o, w);
        d.paint = reader_.ColorField(o, "paint", w, false);
        return d;
    }

    void ReadKits(const json& root) {
        const json* kits = Reader::Get(root, "kits");
        if (kits == nullptr || !reader_.RequireObject(*kits, {sceneLabel_, ""}, "kits")) return;
        for (auto it = kits->begin(); it != kits->end(); ++it) {
            const Where w{"kits " + Quoted(it.key()), ""};
            if (!reader_.RequireObject(it.value(), {sceneLabel_, "kits."}, it.key())) continue;
            // "kit" is not among the accepted fields, so one kit cannot build on another.
            reader_.CheckKeys(it.value(), {"role", "propType", "material", "collider", "parts", "paint"}, w);
            // Faults in a kit's fields are reported here once, under the kit's name, however many
            // objects use it.
            kits_[it.key()] = ReadDraft(it.value(), w);
        }
    }

    // Lays `over` on top of `base` field by field: whatever `over` gives wins, and what it leaves
    // out stays.
    static void Merge(Draft& base, const Draft& over) {
        if (over.role) base.role = over.role;
        if (over.propType) base.propType = over.propType;
        if (over.material) base.material = over.material;
        // Mode and box change together. An object with its own box replaces the kit's box
        // completely, so it cannot take over the kit's size while changing the centre.
        if (over.colliderMode != ColliderMode::Unset) {
            base.colliderMode = over.colliderMode;
            base.box = over.box;
        }
        // The list is replaced as a whole; an object cannot add single parts to those of its kit.
        if (over.parts) base.parts = over.parts;
        if (over.paint) base.paint = over.paint;
    }

    // Turns a merged draft into an object, checking what only the whole can tell.
    ObjectLayout Finish(const Draft& d, std::string name, Vector3 position, Vector3 rotation, const Where& w,
                        std::optional<LayoutRole> forcedRole = std::nullopt) {
        ObjectLayout o;
        o.name = std::move(name);
        o.position = position;
        o.rotation = rotation;
        // The sign uses a forced role, since its record has no "role" field and a role from its
        // kit must not count.
        if (forcedRole) {
            o.role = *forcedRole;
        } else if (d.role) {
            o.role = *d.role;
        } else {
            // The object keeps the default role after this fault, so the checks below still run
            // and report what else is wrong.
            reader_.Fail(w, "role", "missing (ground, prop, barrier or decor)");
        }
        // A prop must have a prop type and other roles must not. A forced role is exempt from the
        // second rule, so the sign can use a prop's kit.
        if (o.role == LayoutRole::Prop) {
            if (d.propType) o.propType = *d.propType;
            else reader_.Fail(w, "propType", "missing: a prop is one of Objects, Bush, House, Metal");
        } else if (d.propType && !forcedRole) {
            reader_.Fail(w, "propType", "only props have a prop type; this is a " + std::string(ToString(o.role)));
        }
        if (d.material) o.material = *d.material;

        const bool needsCollider = o.role != LayoutRole::Decor;
        bool painted = false;
        if (d.parts) {
            for (const DraftPart& p : *d.parts) {
                o.parts.push_back(p.part);
                if (p.paint) {
                    painted = true;
                    // Tints the object's own copy of the part. The draft stays unchanged, so the
                    // next copy can be painted in another colour.
                    if (d.paint) o.parts.back().tint = d.paint->color;
                }
            }
        }
        // Reported once per object, however many of its parts ask for paint.
        if (painted && !d.paint) reader_.Fail(w, "paint", "missing: some parts are painted \"paint\"");

        switch (d.colliderMode) {
            case ColliderMode::Box:
                o.hasCollider = true;
                o.collider = d.box;
                break;
            case ColliderMode::None:
                // Only decor may go without a collider: ground is stood on, and props and barriers
                // are obstacles.
                if (needsCollider) {
                    reader_.Fail(w, "collider", "a " + std::string(ToString(o.role)) + " must have a collider");
                }
                break;
            case ColliderMode::Unset:
            case ColliderMode::Parts:
                // An explicit "parts" gives decor a collider too, while an unset mode does not.
                // With no parts there is nothing to measure, and the check after the switch
                // reports that.
                if ((needsCollider || d.colliderMode == ColliderMode::Parts) && !o.parts.empty()) {
                    o.hasCollider = true;
                    o.collider = BoundsOf(o.parts);
                }
                break;
        }
        // A barrier may be invisible: an explicit collider box is enough for it, whereas other
        // roles need something to draw.
        if (o.parts.empty() && !(o.hasCollider && o.role == LayoutRole::Barrier)) {
            reader_.Fail(w, "parts", "missing or empty: nothing to draw");
        }
        return o;
    }

    void ReadObjects(const json& root) {
        const json* objects = Reader::Get(root, "objects");
        const Where top{sceneLabel_, ""};
        if (objects == nullptr) {
            reader_.Fail(top, "objects", "missing: a stage needs ground to stand on");
            return;
        }
        if (!objects->is_array()) {
            reader_.Fail(top, "objects", "expected a list [ ... ], got " + Shown(*objects));
            return;
        }
        for (std::size_t i = 0; i < objects->size(); ++i) {
            const json& o = (*objects)[i];
            const std::string label = Indexed("objects", i);
            if (!reader_.RequireObject(o, top, label)) continue;
            std::string name = label;
            // The name is peeked at here because the label for messages needs it. A missing or bad
            // one leaves the index label in place, and the strict read below records the fault.
            if (const json* n = Reader::Get(o, "name"); n != nullptr && n->is_string() && !n->get<std::string>().empty()) {
                name = n->get<std::string>();
            }
            const Where w{label + " " + Quoted(name), ""};
            reader_.CheckKeys(o, {"name", "kit", "position", "rotation", "repeat", "role", "propType", "material",
                                  "collider", "parts", "paint"}, w);
            (void)reader_.String(o, "name", w, true);
            // Read once and then merged into each copy, so a bad field is reported once and not
            // per copy.
            const Draft own = ReadDraft(o, w);
            // A missing position is reported and the object goes to the origin, so that its other
            // fields are still checked.
            const Vector3 position = reader_.Vec3(o, "position", w, true).value_or(Vector3{});
            const Vector3 rotation = reader_.Vec3(o, "rotation", w).value_or(Vector3{});

            // "repeat": copies along a step, cycling kits and paints.
            int count = 1;
            Vector3 step;
            std::vector<std::string> kitCycle;
            std::vector<ColorValue> paintCycle;
            if (const json* r = Reader::Get(o, "repeat"); r != nullptr && reader_.RequireObject(*r, w, "repeat")) {
                const Where rw = w.Sub("repeat");
                reader_.CheckKeys(*r, {"count", "step", "kits", "paints"}, rw);
                // The minimum of 1 means that every record which gets this far stands for at least
                // one object.
                count = reader_.Integer(*r, "count", rw, 1, 1000).value_or(1);
                // Integer keeps silent about an absent field, so the required count needs this
                // check of its own.
                if (Reader::Get(*r, "count") == nullptr) reader_.Fail(rw, "count", "missing");
                step = reader_.Vec3(*r, "step", rw, true).value_or(Vector3{});
                if (const json* ks = Reader::Get(*r, "kits")) {
                    if (ks->is_array() && !ks->empty()) {
                        // An entry that is not text is kept as its JSON text. It holds its place
                        // in the cycle and then goes through the same check for unknown kits.
                        for (const json& k : *ks) kitCycle.push_back(k.is_string() ? k.get<std::string>() : Shown(k));
                    } else {
                        reader_.Fail(rw, "kits", "expected a non-empty list of kit names, got " + Shown(*ks));
                    }
                }
                if (const json* ps = Reader::Get(*r, "paints")) {
                    if (ps->is_array() && !ps->empty()) {
                        for (std::size_t k = 0; k < ps->size(); ++k) {
                            // A refused paint is dropped, so the cycle gets shorter; unlike a kit,
                            // it leaves no gap.
                            if (auto c = reader_.ColorOf((*ps)[k], rw, Indexed("paints", k), false)) paintCycle.push_back(*c);
                        }
                    } else {
                        reader_.Fail(rw, "paints", "expected a non-empty list of colours, got " + Shown(*ps));
                    }
                }
            }
            std::optional<std::string> kit;
            if (const json* k = Reader::Get(o, "kit")) {
                if (k->is_string()) kit = k->get<std::string>();
                else reader_.Fail(w, "kit", "expected a kit name, got " + Shown(*k));
            }
            if (kit && !kits_.contains(*kit)) {
                reader_.Fail(w, "kit", "unknown kit " + Quoted(*kit) + " (not in \"kits\")");
                // Forgetting the unknown kit lets the object be built from its own fields alone,
                // and keeps the lookup below from failing.
                kit.reset();
            }
            for (std::string& k : kitCycle) {
                if (!kits_.contains(k)) {
                    reader_.Fail(w, "repeat.kits", "unknown kit " + Quoted(k) + " (not in \"kits\")");
                    // The name is cleared but its slot stays, so the others keep their turn: in
                    // the cycle a, unknown, c the third copy still gets c.
                    k.clear();
                }
            }

            // Tested before a copy is made, and it ends the whole list. With 19990 objects a count
            // of 10 just fits; a count of 20 would make 20010, so this record and all after it are
            // left out.
            if (out_.objects.size() + static_cast<std::size_t>(count) > kMaxObjects) {
                reader_.Fail(w, "repeat.count", "the scene would hold more than " + std::to_string(kMaxObjects) +
                                                    " objects; the rest are left out");
                break;
            }
            // Kit names whose faults have been reported for this record; the empty string stands
            // for no kit.
            std::set<std::string> reported;
            for (int c = 0; c < count; ++c) {
                Draft merged;
                const std::string* kitName = kit ? &*kit : nullptr;
                // A cycle takes precedence over the single kit. With three kits the copy with
                // index 4 takes entry 4 % 3 = 1, the second.
                if (!kitCycle.empty()) kitName = &kitCycle[static_cast<std::size_t>(c) % kitCycle.size()];
                // Names not found in kits_ were reset or cleared above, so the lookup succeeds
                // here. The draft is copied, which leaves the kit unchanged for later objects.
                if (kitName != nullptr && !kitName->empty()) merged = kits_.find(*kitName)->second;
                Merge(merged, own);
                // Applied after the merge, so a cycled paint wins over the object's own paint,
                // which in turn wins over the kit's.
                if (!paintCycle.empty()) merged.paint = paintCycle[static_cast<std::size_t>(c) % paintCycle.size()];
                // A single object keeps its plain name; copies are numbered from 1, as in "Crate
                // 1" and "Crate 2".
                std::string copyName = count == 1 ? name : name + " " + std::to_string(c + 1);
                // Copies of one kit share their faults: the first copy of each kit reports them.
                reader_.SetMuted(!reported.insert(kitName != nullptr ? *kitName : std::string()).second);
                // Each position is worked out from the start and not from the previous copy, so
                // rounding does not build up: with a step of (2, 0, 0) the third copy stands 4
                // units along x.
                out_.objects.push_back(Finish(merged, std::move(copyName), position + step * static_cast<float>(c), rotation, w));
                // Must be lifted again after each copy, or faults of the next record would be
                // lost.
                reader_.SetMuted(false);
            }
        }
        bool ground = false;
        // Looks at the finished objects, so a ground role that came from a kit counts too.
        for (const ObjectLayout& o : out_.objects) ground = ground || o.role == LayoutRole::Ground;
        if (!ground && !objects->empty()) reader_.Fail(top, "objects", "no object has the role \"ground\"");
    }

    void ReadSign(const json& root) {
        const json* sign = Reader::Get(root, "doNotEnterSign");
        const Where top{sceneLabel_, ""};
        if (sign == nullptr) {
            reader_.Fail(top, "doNotEnterSign", "missing");
            return;
        }
        if (!reader_.RequireObject(*sign, top, "doNotEnterSign")) return;
        const Where w{"doNotEnterSign", ""};
        // There is no role, position or rotation here: the role is fixed, and the sign is placed
        // by the stage targets.
        reader_.CheckKeys(*sign, {"name", "kit", "material", "collider", "parts", "paint"}, w);
        std::string name = reader_.String(*sign, "name", w, false).value_or("Do Not Enter Sign");
        Draft d;
        if (auto kit = reader_.String(*sign, "kit", w, false)) {
            auto it = kits_.find(*kit);
            // The kit is copied in first so that the sign's own fields, merged next, win over it.
            if (it != kits_.end()) d = it->second;
            else reader_.Fail(w, "kit", "unknown kit " + Quoted(*kit) + " (not in \"kits\")");
        }
        Merge(d, ReadDraft(*sign, w));
        // The sign is moved by its positioner; it needs a collider on its own layer, like a barrier.
        out_.doNotEnterSign = Finish(d, std::move(name), Vector3{}, Vector3{}, w, LayoutRole::Barrier);
    }

    // What one stage or the "stageDefaults" record gives. The optionals tell a field that is
    // absent from one that is set to zero, which the choice between stage and default depends on.
    struct StageDraft {
        std::optional<std::vector<SpawnPointLayout>> spawnPoints;
        std::optional<Vector3> player, followCamera, doNotEnter, aimTarget;
        std::optional<Vector3> waypoint, lookAt, focusRotation, followOffset;
    };

    std::vector<SpawnPointLayout> ReadSpawnPoints(const json& list, const Where& w) {
        std::vector<SpawnPointLayout> out;
        if (!list.is_array()) {
            reader_.Fail(w, "spawnPoints", "expected a list [ ... ], got " + Shown(list));
            return out;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& p = list[i];
            const std::string key = Indexed("spawnPoints", i);
            if (!reader_.RequireObject(p, w, key)) continue;
            const Where pw = w.Sub(key);
            reader_.CheckKeys(p, {"group", "position"}, pw);
            SpawnPointLayout sp;
            if (const json* g = Reader::Get(p, "group")) {
                if (g->is_string()) sp.group = g->get<std::string>();
                else reader_.Fail(pw, "group", "expected a group path like \"Front\" or \"Flanks/Left\", got " + Shown(*g));
            }
            // An empty group is valid and puts the point directly under its stage position.
            if (!sp.group.empty()) {
                std::size_t start = 0;
                // Splits the path at its slashes as the scene builder does later. "Flanks//Left"
                // gives "Flanks" and then an empty segment, which is refused; a slash at the end
                // is refused for the same reason.
                while (true) {
                    const std::size_t slash = sp.group.find('/', start);
                    const std::string segment = sp.group.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                    if (segment.empty()) {
                        reader_.Fail(pw, "group", "empty group name in " + Quoted(sp.group));
                        // The point is kept without a group, so its position is still read and
                        // checked.
                        sp.group.clear();
                        break;
                    }
                    if (segment == "SpawnPoint") {
                        // A group of that name would itself be taken for a spawn point.
                        reader_.Fail(pw, "group", "a group may not be named \"SpawnPoint\": " + Quoted(sp.group));
                        sp.group.clear();
                        break;
                    }
                    if (slash == std::string::npos) break;
                    start = slash + 1;
                }
            }
            if (auto v = reader_.Vec3(p, "position", pw, true)) sp.position = *v;
            out.push_back(std::move(sp));
        }
        return out;
    }

    StageDraft ReadStageFields(const json& o, const Where& w) {
        StageDraft d;
        // An empty or refused list counts as given, so the stage does not fall back to the default
        // points and is reported as having none.
        if (const json* sp = Reader::Get(o, "spawnPoints")) d.spawnPoints = ReadSpawnPoints(*sp, w);
        if (const json* t = Reader::Get(o, "targets"); t != nullptr && reader_.RequireObject(*t, w, "targets")) {
            const Where tw = w.Sub("targets");
            reader_.CheckKeys(*t, {"player", "followCamera", "doNotEnter", "aimTarget"}, tw);
            // Not read as required: whether a target is missing is known only after the stage and
            // the defaults have been compared.
            d.player = reader_.Vec3(*t, "player", tw);
            d.followCamera = reader_.Vec3(*t, "followCamera", tw);
            d.doNotEnter = reader_.Vec3(*t, "doNotEnter", tw);
            d.aimTarget = reader_.Vec3(*t, "aimTarget", tw);
        }
        d.waypoint = reader_.Vec3(o, "waypoint", w);
        d.lookAt = reader_.Vec3(o, "lookAt", w);
        d.focusRotation = reader_.Vec3(o, "focusRotation", w);
        d.followOffset = reader_.Vec3(o, "followOffset", w);
        return d;
    }

    void ReadStages(const json& root) {
        const Where top{sceneLabel_, ""};
        // Stays empty when "stageDefaults" is absent; each stage must then supply the required
        // fields itself.
        StageDraft defaults;
        if (const json* d = Reader::Get(root, "stageDefaults"); d != nullptr && reader_.RequireObject(*d, top, "stageDefaults")) {
            const Where w{sceneLabel_, "stageDefaults."};
            reader_.CheckKeys(*d, {"spawnPoints", "targets", "waypoint", "lookAt", "focusRotation", "followOffset"}, w);
            defaults = ReadStageFields(*d, w);
        }
        const json* stages = Reader::Get(root, "stagePositions");
        if (stages == nullptr || !stages->is_array() || stages->empty()) {
            reader_.Fail(top, "stagePositions",
                         stages == nullptr ? std::string("missing") : "expected a non-empty list [ ... ], got " + Shown(*stages));
            return;
        }
        for (std::size_t i = 0; i < stages->size(); ++i) {
            const json& s = (*stages)[i];
            const std::string label = Indexed("stagePositions", i);
            if (!reader_.RequireObject(s, top, label)) continue;
            StagePositionLayout stage;
            // The fallback name counts from one and is padded to two digits: index 8 gives "Stage
            // 09" and index 9 gives "Stage 10".
            stage.name = (i + 1 < 10 ? "Stage 0" : "Stage ") + std::to_string(i + 1);
            if (const json* n = Reader::Get(s, "name"); n != nullptr && n->is_string() && !n->get<std::string>().empty()) {
                stage.name = n->get<std::string>();
            }
            const Where w{label + " " + Quoted(stage.name), ""};
            reader_.CheckKeys(s, {"name", "position", "spawnPoints", "targets", "waypoint", "lookAt", "focusRotation",
                                  "followOffset"}, w);
            // The name may be left out, but one that is present must be non-empty text; this call
            // only records the fault.
            if (Reader::Get(s, "name") != nullptr) (void)reader_.String(s, "name", w, true);
            stage.position = reader_.Vec3(s, "position", w, true).value_or(Vector3{});
            const StageDraft own = ReadStageFields(s, w);

            auto pick = [&](const std::optional<Vector3>& mine, const std::optional<Vector3>& fallbackValue,
                            std::string_view key, bool required) {
                // The stage's own value comes first, then the default, then zero. A refused value
                // was returned as absent, so it also falls back to the default.
                if (mine) return *mine;
                if (fallbackValue) return *fallbackValue;
                if (required) reader_.Fail(w, key, "missing here and in \"stageDefaults\"");
                return Vector3{};
            };
            // The list is taken whole from one side: a stage with points of its own gets none of
            // the default ones.
            if (own.spawnPoints) stage.spawnPoints = *own.spawnPoints;
            else if (defaults.spawnPoints) stage.spawnPoints = *defaults.spawnPoints;
            if (stage.spawnPoints.empty()) {
                reader_.Fail(w, "spawnPoints", "no spawn points: monsters and field items would have nowhere to appear");
            }
            stage.targets.player = pick(own.player, defaults.player, "targets.player", true);
            stage.targets.followCamera = pick(own.followCamera, defaults.followCamera, "targets.followCamera", true);
            stage.targets.doNotEnter = pick(own.doNotEnter, defaults.doNotEnter, "targets.doNotEnter", true);
            stage.targets.aimTarget = pick(own.aimTarget, defaults.aimTarget, "targets.aimTarget", true);
            // These three may be missing on both sides and are then zero, whereas the targets and
            // the follow offset must come from somewhere.
            stage.waypoint = pick(own.waypoint, defaults.waypoint, "waypoint", false);
            stage.lookAt = pick(own.lookAt, defaults.lookAt, "lookAt", false);
            stage.focusRotation = pick(own.focusRotation, defaults.focusRotation, "focusRotation", false);
            stage.followOffset = pick(own.followOffset, defaults.followOffset, "followOffset", true);
            // The spawn markers are placed by the camera's turn, which only works in quarter turns.
            const float yaw = stage.focusRotation.y;
            // The sign of the turn does not matter and full turns are allowed: -270 leaves a
            // remainder of 0 and passes, while 45 leaves 45 and is refused.
            if (std::fmod(std::abs(yaw), 90.0f) != 0.0f) {
                reader_.Fail(w, "focusRotation", "the turn about y must be a multiple of 90, got " + FormatVector(stage.focusRotation));
            }
            // A stage with faults is still added, so its points are checked too and the number of
            // stages does not drop because of a bad field.
            out_.stagePositions.push_back(std::move(stage));
        }
    }

    // Points where something stands must be on the ground and not inside scenery.
    void CheckPlacements() {
        // The probe lies 0.25 below the point because a point exactly on the surface would not
        // count as inside. Ground from -0.5 to 0 accepts a point at height 0, probed at -0.25, but
        // not one at 0.3, probed at 0.05. A bare plane's box, 0.01 thick, is too thin to be found
        // this way.
        auto groundUnder = [&](Vector3 p) {
            for (const ObjectLayout& o : out_.objects) {
                if (o.role == LayoutRole::Ground && Inside(o, p + Vector3{0.0f, -0.25f, 0.0f})) return true;
            }
            return false;
        };
        // Probes half a unit above the point, so a low object whose box ends below that height
        // does not block it. The first match is returned so that the message can name it.
        auto blockedBy = [&](Vector3 p) -> const ObjectLayout* {
            for (const ObjectLayout& o : out_.objects) {
                if ((o.role == LayoutRole::Prop || o.role == LayoutRole::Barrier) && Inside(o, p + Vector3{0.0f, 0.5f, 0.0f})) {
                    return &o;
                }
            }
            return nullptr;
        };
        for (std::size_t s = 0; s < out_.stagePositions.size(); ++s) {
            const StagePositionLayout& stage = out_.stagePositions[s];
            const Where w{Indexed("stagePositions", s) + " " + Quoted(stage.name), ""};
            // The points are offsets from the stage position, while ground and scenery are tested
            // in world space. Obstacles are looked for only once ground has been found, so a point
            // gets at most one message.
            auto check = [&](Vector3 local, const std::string& key, bool propsToo) {
                const Vector3 p = stage.position + local;
                if (!groundUnder(p)) {
                    reader_.Fail(w, key, "the point " + FormatVector(p) + " is not above any ground");
                } else if (const ObjectLayout* o = propsToo ? blockedBy(p) : nullptr) {
                    reader_.Fail(w, key, "the point " + FormatVector(p) + " is inside " + std::string(ToString(o->role)) +
                                             " " + Quoted(o->name));
                }
            };
            for (std::size_t i = 0; i < stage.spawnPoints.size(); ++i) {
                check(stage.spawnPoints[i].position, Indexed("spawnPoints", i) + ".position", true);
            }
            check(stage.targets.player, "targets.player", true);
            // The sign's spot needs ground beneath it but may overlap props and barriers, hence
            // the false.
            check(stage.targets.doNotEnter, "targets.doNotEnter", false);
        }
    }

    Reader reader_;
    SceneLayout& out_;
    std::string sceneLabel_ = "scene";
    // Filled by ReadKits and only read afterwards; every use copies the draft, so merging does not
    // change a kit.
    std::map<std::string, Draft, std::less<>> kits_;
};

}  // namespace

// ------------------------------------------------------------------ entry points

namespace {

// The path is used to open the file and the label to name it in messages, so messages can be
// relative to the pack.
SceneLayoutResult LoadNamed(const std::filesystem::path& path, const std::string& label) {
    std::string text;
    // ReadFile answers with the reason for a failure, and an empty text means success.
    if (const std::string why = Engine::JsonText::ReadFile(path, text); !why.empty()) {
        SceneLayoutResult result;
        result.layout.file = label;
        // A reason that already begins with "cannot" is used as it is, which avoids a doubled
        // "cannot be read: cannot ...".
        result.errors.push_back({label, "", "", why.starts_with("cannot") ? why : "cannot be read: " + why});
        return result;
    }
    return ParseSceneLayout(text, label);
}

}  // namespace

SceneLayoutResult ParseSceneLayout(std::string_view text, std::string file) {
    SceneLayoutResult result;
    result.layout.file = file;
    // Nesting is judged on the raw text before a JSON tree is built from it, and a fault here ends
    // the reading.
    if (const auto deep = Engine::JsonText::FindNestingFault(text)) {
        result.errors.push_back({file, "", deep->field, deep->message});
        return result;
    }
    json root;
    try {
        root = json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const json::exception& e) {  // a number too large for a double is out_of_range, not parse_error
        result.errors.push_back({file, "", "", "not valid JSON: " + Engine::JsonText::Excerpt(e.what(), 160)});
        return result;
    }
    // The file name is moved away here, so the uses above had to copy it.
    LayoutReader reader(std::move(file), result);
    reader.Read(root);
    // The result can hold a partly filled layout together with errors, so callers must look at the
    // error list before they rely on the layout.
    return result;
}

SceneLayoutResult LoadSceneLayout(const std::filesystem::path& path) {
    return LoadNamed(path, path.string());
}

std::filesystem::path SceneLayoutDirectory(const std::filesystem::path& contentDir) { return contentDir / "scenes"; }

SceneLayoutSet LoadSceneLayouts(const std::filesystem::path& contentDir) {
    SceneLayoutSet set;
    const std::filesystem::path dir = SceneLayoutDirectory(contentDir);
    std::error_code ec;
    // With an error code, a path that is absent or cannot be examined gives false and does not
    // throw, so both end in this message.
    if (!std::filesystem::is_directory(dir, ec)) {
        set.errors.push_back({"scenes/", "", "", "the stage scene folder is missing (looked in " + dir.string() + ")"});
        return set;
    }
    // Every *.json entry is a layout: one that is not a readable file (a folder, a link to
    // itself) is reported, not skipped. Iterated with error codes: a filesystem fault never throws.
    std::vector<std::filesystem::path> files;
    std::filesystem::directory_iterator it(dir, ec);
    // The error code is tested before the iterator, so a listing fault ends the loop at once; the
    // files found up to then are still loaded.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) {
        set.errors.push_back({"scenes/", "", "", "the stage scene folder cannot be listed: " + ec.message()});
    }
    // The order of directory entries is unspecified. Sorting makes the order of messages
    // repeatable, and also which of two files with the same scene name is kept.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        // Named relative to the pack, as every content message is.
        const std::string label = (std::filesystem::path("scenes") / f.filename()).generic_string();
        SceneLayoutResult r = LoadNamed(f, label);
        set.errors.insert(set.errors.end(), r.errors.begin(), r.errors.end());
        // A layout without a name cannot be found by a map, so it is dropped; its errors were
        // already taken over above.
        if (r.layout.name.empty()) continue;
        // The first file in sorted order keeps the name, and later ones are reported and dropped,
        // so names in the set stay unique.
        if (const SceneLayout* other = set.Find(r.layout.name)) {
            set.errors.push_back({label, "scene " + Quoted(r.layout.name), "name", "also the name of the scene in " + other->file});
            continue;
        }
        // Layouts with other faults are added all the same, so a filled set does not mean that
        // errors is empty.
        set.layouts.push_back(std::move(r.layout));
    }
    return set;
}

std::vector<SceneLayoutError> ValidateStageScenes(const SceneLayoutSet& layouts, std::span<const StageSceneRequirement> maps) {
    std::vector<SceneLayoutError> errors;
    for (const StageSceneRequirement& map : maps) {
        const SceneLayout* layout = layouts.Find(map.mapName);
        if (layout == nullptr) {
            // The fault is put down to the map's record, since no layout exists that could be
            // named; without a record label the map's name is used.
            errors.push_back({map.mapsFile, map.mapRecord.empty() ? "map " + Quoted(map.mapName) : map.mapRecord, "name",
                              "no stage scene layout named " + Quoted(map.mapName) + " in scenes/"});
            continue;
        }
        const int have = static_cast<int>(layout->stagePositions.size());
        // More positions than needed are accepted: for a map that needs 3, a layout with 5 passes
        // and one with 2 is reported.
        if (have < map.stagePositions) {
            errors.push_back({layout->file, "scene " + Quoted(layout->name), "stagePositions",
                              std::to_string(have) + " stage positions, the map needs " + std::to_string(map.stagePositions)});
        }
    }
    return errors;
}

std::vector<SceneLayoutError> ValidateStageScenes(const std::filesystem::path& contentDir,
                                                  std::span<const StageSceneRequirement> maps) {
    SceneLayoutSet set = LoadSceneLayouts(contentDir);
    // The reading faults are moved out so that they come first; the check that follows uses only
    // the layouts of the set.
    std::vector<SceneLayoutError> errors = std::move(set.errors);
    std::vector<SceneLayoutError> more = ValidateStageScenes(set, maps);
    errors.insert(errors.end(), more.begin(), more.end());
    return errors;
}

}  // namespace VeldmarkStudio::Brannock::Content
