/*
 * Turns a JSON description of an interface into live objects: canvases, trees of elements, popup
 * templates and the wiring between them. The text is checked for depth, parsed and then walked by
 * one Reader. Its field helpers answer a bad value with a fallback and a fault, so a mistake in
 * one field does not stop the rest. Names that point at templates or texts are collected during
 * the walk and resolved after it, when their targets exist. Objects and faults both end up in the
 * UiLayout returned to the caller.
 */
#include "platform/uikit/ui_layout.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <span>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/json/json_text.h"
#include "platform/log/log.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/quoted.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"
#include "platform/uikit/scene_transition.h"

namespace Engine::UI {

namespace {

using nlohmann::json;

// Presses a button a while after the screen starts (a development screen that shows its popup
// without anybody touching it).
class AutoClick final : public Component {
public:
    AutoClick(Button* button, float after) : button_(button), after_(after) {}

protected:
    void Start() override { StartCoroutine(Run()); }

private:
    Routine Run() {
        // Real time, so the press also comes in a game frozen by its time scale.
        co_await Wait::SecondsRealtime(after_);
        // The button may have been destroyed, hidden or made unresponsive during the wait; it is
        // then left alone, as a player could not press it either.
        if (Button* b = button_.get(); b != nullptr && b->isActiveAndEnabled() && b->IsInteractable()) b->onClick.Invoke();
    }
    Ref<Button> button_;
    float after_;
};

// Writes numbers for fault lines without trailing zeros: 0.5 stays 0.5 and 100000 stays 100000,
// while a million comes out as 1e+06.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The offending value as JSON text, put through Excerpt() because it may be a whole list or
// object.
std::string Shown(const json& v) { return JsonText::Excerpt(v.dump()); }

// The values a number of a layout may take, both ends included.
struct Range {
    double min;
    double max;
};
// Positions, sizes and offsets in reference pixels: far beyond any screen, yet exact in float.
constexpr Range kPixels{-100000.0, 100000.0};
// Fade times. A value outside is refused, and the component keeps the time it was made with.
constexpr Range kSeconds{0.0, 60.0};
// For alphas, fill amounts, the canvas match and the deceleration rate.
constexpr Range kUnit{0.0, 1.0};
// Copies of one element that "repeat" may ask for, and elements in one layout, copies included:
// every copy is built, so a bigger figure would hang the loader rather than make a usable screen.
constexpr int kMaxRepeat = 1000;
constexpr int kMaxElements = 20000;
constexpr int kMaxFontSize = 512;
constexpr Range kSliderValues{-1000000.0, 1000000.0};

// One row of a table from layout words to enum values. Choice() searches such a table and also
// lists its words in the fault when none fits.
template <class E>
struct Named {
    std::string_view name;
    E value;
};

// Words are compared exactly, capitals included: "upperleft" is not found.
const Named<TextAnchor> kAnchors[] = {
    {"upperLeft", TextAnchor::UpperLeft},     {"upperCenter", TextAnchor::UpperCenter}, {"upperRight", TextAnchor::UpperRight},
    {"middleLeft", TextAnchor::MiddleLeft},   {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
    {"lowerLeft", TextAnchor::LowerLeft},     {"lowerCenter", TextAnchor::LowerCenter}, {"lowerRight", TextAnchor::LowerRight},
};
const Named<FillMethod> kFillMethods[] = {
    {"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}, {"radial", FillMethod::Radial360}};
const Named<GridConstraint> kConstraints[] = {
    {"flexible", GridConstraint::Flexible}, {"columns", GridConstraint::FixedColumnCount}, {"rows", GridConstraint::FixedRowCount}};
const Named<GridAxis> kAxes[] = {{"horizontal", GridAxis::Horizontal}, {"vertical", GridAxis::Vertical}};

// The element types a layout can name. A new type needs a row in kKinds, its fields in KeysOf()
// and a case in Element() that sets go, as the code after the switch relies on it.
enum class Kind : std::uint8_t { Empty, Image, Text, Button, Toggle, Slider, ScrollView };
const Named<Kind> kKinds[] = {{"empty", Kind::Empty},   {"image", Kind::Image},   {"text", Kind::Text},
                              {"button", Kind::Button}, {"toggle", Kind::Toggle}, {"slider", Kind::Slider},
                              {"scrollView", Kind::ScrollView}};

// Fields accepted on every type of element. A field that Element() learns to read has to be added
// here or to the list of its type, or CheckKeys() reports it as ignored although it is used.
constexpr std::string_view kCommonKeys[] = {
    "name", "type", "note", "anchor", "anchorMin", "anchorMax", "pivot", "position", "size", "stretch",
    "active", "scale", "rotation", "group", "popup", "children", "repeat"};
constexpr std::string_view kImageKeys[] = {"sprite", "color", "nativeSize", "fillMethod", "fillAmount", "fillOrigin",
                                           "raycastTarget", "preserveAspect"};
constexpr std::string_view kTextKeys[] = {"text", "fontSize", "color", "align", "richText", "wrap", "raycastTarget"};
constexpr std::string_view kButtonKeys[] = {"label", "sprite", "color", "fontSize", "interactable", "onClick"};
constexpr std::string_view kToggleKeys[] = {"label", "isOn", "interactable", "toggleGroup"};
constexpr std::string_view kSliderKeys[] = {"min", "max", "value", "wholeNumbers", "interactable", "valueText"};
constexpr std::string_view kScrollKeys[] = {"horizontal", "vertical", "inertia", "decelerationRate", "grid", "items"};

// The fields special to one type, on top of kCommonKeys; an empty element has none. The spans view
// constant arrays of this file, so they stay valid.
std::span<const std::string_view> KeysOf(Kind k) {
    switch (k) {
        case Kind::Image: return kImageKeys;
        case Kind::Text: return kTextKeys;
        case Kind::Button: return kButtonKeys;
        case Kind::Toggle: return kToggleKeys;
        case Kind::Slider: return kSliderKeys;
        case Kind::ScrollView: return kScrollKeys;
        case Kind::Empty: break;
    }
    return {};
}

// Builds one layout into the UiLayout it is given. It keeps a reference to that object, which must
// therefore outlive it, and its maps and pending lists hold plain pointers to objects made during
// the same run.
class Reader {
public:
    Reader(std::string_view source, std::filesystem::path baseDir, UiLayout& out) : source_(source), baseDir_(std::move(baseDir)), out_(out) {}

    // The order matters. Openers are resolved after both templates and canvases, so a button may
    // open a template listed later, even from inside another template. The automatic clicks come
    // last, because they look for their buttons in the finished canvases.
    void Read(const json& doc) {
        if (!doc.is_object()) {
            Fault("the layout", "is not a JSON object; nothing built");
            return;
        }
        CheckKeys(doc, {"name", "note", "sprites", "templates", "canvases", "autoClick"}, "the layout");
        // Sprites go first, because Sprite() checks names against the registry while the elements
        // are being built.
        ReadSprites(doc);
        if (const json* list = Array(doc, "templates", "the layout")) {
            GameObject* holder = World::Current().CreateGameObject("UI Templates");
            // The holder is switched off before the first template is built, so none of them shows
            // up on the way.
            holder->SetActive(false);
            for (const json& rec : *list) {
                // The empty parent path marks a template: faults then speak of "a template", and
                // paths begin with its own name.
                GameObject* t = Element(rec, holder->transform(), "");
                if (t == nullptr) continue;
                // Whatever its "active" field said, the template itself ends up inactive, not just
                // its holder.
                t->SetActive(false);
                // When two templates share a name, buttons get the later one; both are still
                // listed in out_.templates.
                templates_[t->name()] = t;
                out_.templates.push_back(t);
            }
        }
        if (const json* list = Array(doc, "canvases", "the layout")) {
            for (const json& rec : *list) ReadCanvas(rec);
        }
        ResolveOpeners();
        ResolveValueTexts();
        if (const json* list = Array(doc, "autoClick", "the layout")) {
            for (const json& rec : *list) ReadAutoClick(rec);
        }
    }

    // Logs the fault and hands the same line to the caller, as in "menu.json: the layout: is not a
    // JSON object; nothing built". It is public because BuildUiLayout() reports faults that come
    // before Read().
    void Fault(const std::string& where, const std::string& what) {
        std::string line = source_ + ": " + where + ": " + what;
        Debug::LogError(line);
        out_.faults.push_back(std::move(line));
    }

private:
    // ---------------------------------------------------------------- typed fields
    void CheckKeys(const json& rec, std::initializer_list<std::string_view> a, const std::string& where) {
        // The span only views the list's array, which lives no longer than the calling expression,
        // so it must not be stored.
        CheckKeys(rec, std::span<const std::string_view>(a.begin(), a.size()), {}, where);
    }
    // Reports fields that are in neither list, so a misspelt name is noticed instead of quietly
    // leaving a default in place. The record is still read.
    void CheckKeys(const json& rec, std::span<const std::string_view> a, std::span<const std::string_view> b, const std::string& where) {
        for (const auto& [key, value] : rec.items()) {
            bool known = false;
            for (std::string_view k : a) known = known || k == key;
            for (std::string_view k : b) known = known || k == key;
            if (!known) Fault(where, "unknown field " + Quote(key) + "; ignored");
        }
    }
    // A missing field gives nullptr quietly, and anything but a list gives nullptr with a fault.
    // The pointer leads into rec, so rec has to stay alive and unchanged while the list is used.
    const json* Array(const json& rec, const char* field, const std::string& where) {
        if (!rec.contains(field)) return nullptr;
        const json& v = rec[field];
        if (v.is_array()) return &v;
        Fault(where, "field " + Quote(field) + " has " + Shown(v) + ", not a list; ignored");
        return nullptr;
    }
    // A missing field gives the fallback without a word; a wrong type or a value out of range
    // gives it with a fault. Nothing is clamped: with kUnit, 1.5 becomes the fallback and not 1.
    float Number(const json& rec, const char* field, float fallback, Range range, const std::string& where) {
        if (!rec.contains(field)) return fallback;
        const json& v = rec[field];
        if (InRange(v, range)) return static_cast<float>(v.get<double>());
        Fault(where, "field " + Quote(field) + " has " + Shown(v) + ", not a number from " + Num(range.min) + " to " +
                         Num(range.max) + "; using " + Num(fallback));
        return fallback;
    }
    // Takes JSON integers only: 24 passes, while 24.0 and "24" are faults, because the parser
    // keeps 24.0 as a floating-point number. max must not be negative, since it is also compared
    // as an unsigned value.
    int Whole(const json& rec, const char* field, int fallback, int min, int max, const std::string& where) {
        if (!rec.contains(field)) return fallback;
        const json& v = rec[field];
        // Unsigned values past the signed range never wrap onto small ones.
        if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) &&
            v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max) {
            return static_cast<int>(v.get<std::int64_t>());
        }
        Fault(where, "field " + Quote(field) + " has " + Shown(v) + ", not a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + "; using " + std::to_string(fallback));
        return fallback;
    }
    // Compared as a double before it is narrowed, so 1e300 never becomes infinity on the way.
    static bool InRange(const json& v, Range range) {
        if (!v.is_number()) return false;
        const double d = v.get<double>();
        return std::isfinite(d) && d >= range.min && d <= range.max;
    }
    // Only the JSON words true and false count; 1 and 0 are faults.
    bool Bool(const json& rec, const char* field, bool fallback, const std::string& where) {
        if (!rec.contains(field)) return fallback;
        const json& v = rec[field];
        if (v.is_boolean()) return v.get<bool>();
        Fault(where, "field " + Quote(field) + " has " + Shown(v) + ", not true or false; using " + (fallback ? "true" : "false"));
        return fallback;
    }
    // An empty string is a valid value here. Callers that need a name test for it themselves.
    std::string String(const json& rec, const char* field, std::string_view fallback, const std::string& where) {
        if (!rec.contains(field)) return std::string(fallback);
        const json& v = rec[field];
        if (v.is_string()) return v.get<std::string>();
        Fault(where, "field " + Quote(field) + " has " + Shown(v) + ", not a text; using " + Quote(fallback));
        return std::string(fallback);
    }
    // Both numbers have to be good or the whole pair falls back; one good half is not kept.
    // Anchors, pivots and grid sizes are read here as well as positions, so the same wide range
    // applies to them.
    Vector2 Pair(const json& rec, const char* field, Vector2 fallback, const std::string& where) {
        if (!rec.contains(field)) return fallback;
        const json& v = rec[field];
        if (v.is_array() && v.size() == 2 && InRange(v[0], kPixels) && InRange(v[1], kPixels)) {
            return {static_cast<float>(v[0].get<double>()), static_cast<float>(v[1].get<double>())};
        }
        // Two numbers with one too large get the range added to the message. For a wrong shape,
        // such as [1] or [1, "a"], the range is not the trouble and is left out.
        const bool pair = v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
        Fault(where, "field " + Quote(field) + " has " + Shown(v) + ", not two numbers" + (pair ? " from -100000 to 100000" : "") +
                         "; using [" + Num(fallback.x) + ", " + Num(fallback.y) + "]");
        return fallback;
    }
    Color Colour(const json& rec, const char* field, Color fallback, const std::string& where) {
        if (!rec.contains(field)) return fallback;
        const json& v = rec[field];
        // A separate copy, so whatever ParseHtmlColor() leaves in it on failure does not reach the
        // fallback returned below.
        Color c = fallback;
        if (v.is_string() && ParseHtmlColor(v.get<std::string>(), c)) return c;
        Fault(where, "field " + Quote(field) + " has " + Shown(v) + ", not a colour (#RRGGBB, #RRGGBBAA or a name); using the default");
        return fallback;
    }
    // A sprite named by an element: one the sprite lists (or the built-in set) define.
    std::string Sprite(const json& rec, std::string_view fallback, const std::string& where) {
        // An unknown name is reported but still returned, so the element is built and keeps its
        // place and its children.
        std::string name = String(rec, "sprite", fallback, where);
        // The default is not looked up. This also covers a field of the wrong type, for which
        // String() has already reported a fault and returned the fallback.
        if (!rec.contains("sprite") || name == fallback) return name;
        if (SpriteRegistry::Install(World::Current()).Find(name) == kNoSprite) {
            Fault(where, "field \"sprite\" names " + Quote(JsonText::Excerpt(name, 60)) + ", which no sprite list defines; drawn without a picture");
        }
        return name;
    }

    // Finds a word by going through the table in order. On failure the same table supplies the
    // message: every known word and the name of the fallback. The fallback therefore has to be one
    // of the table's values, or its name in the message stays empty.
    template <class E, std::size_t N>
    E Choice(const json& rec, const char* field, E fallback, const Named<E> (&table)[N], const std::string& where) {
        if (!rec.contains(field)) return fallback;
        const json& v = rec[field];
        if (v.is_string()) {
            for (const Named<E>& n : table) {
                if (n.name == v.get<std::string>()) return n.value;
            }
        }
        std::string known;
        std::string_view fallbackName;
        for (const Named<E>& n : table) {
            known += (known.empty() ? "" : ", ") + std::string(n.name);
            if (n.value == fallback) fallbackName = n.name;
        }
        Fault(where, "field " + Quote(field) + " has " + Shown(v) + " (known: " + known + "); using " + Quote(fallbackName));
        return fallback;
    }

    // ---------------------------------------------------------------- parts
    void ReadSprites(const json& doc) {
        if (!doc.contains("sprites")) return;
        const json& v = doc["sprites"];
        // A single name and a list of names end up in the same vector. Entries that are not
        // strings are dropped with a fault, and the others are still read.
        std::vector<std::string> files;
        if (v.is_string()) {
            files.push_back(v.get<std::string>());
        } else if (v.is_array()) {
            for (const json& f : v) {
                if (f.is_string()) {
                    files.push_back(f.get<std::string>());
                } else {
                    Fault("the layout", "field \"sprites\" lists " + Shown(f) + ", not a file name; skipped");
                }
            }
        } else {
            Fault("the layout", "field \"sprites\" has " + Shown(v) + ", not a file name or a list of them; ignored");
        }
        SpriteRegistry& reg = SpriteRegistry::Install(World::Current());
        for (const std::string& f : files) {
            std::filesystem::path p;
            // Sprite lists have to lie inside the layout's own folder. ResolveInsideFolder() gives
            // an empty string on success, with the path in p, or else a reason worded to follow
            // "which".
            if (const std::string why = ResolveInsideFolder(baseDir_, f, p); !why.empty()) {
                Fault("the layout", "field \"sprites\" names " + Quote(JsonText::Excerpt(f, 60)) + ", which " + why + "; not read");
                continue;
            }
            std::error_code ec;
            // symlink_status() looks at the entry itself without following a link, so a link whose
            // target is gone passes here and is left to LoadFile(). Given ec, it reports an error
            // there instead of throwing.
            if (!std::filesystem::exists(std::filesystem::symlink_status(p, ec))) {
                Fault("the layout", "field \"sprites\" names " + Quote(JsonText::Excerpt(f, 60)) + ", which does not exist; its pictures are missing");
                continue;
            }
            // The sprite list logs its own faults; they are the layout's faults too.
            std::vector<std::string> faults;
            reg.LoadFile(p.string(), &faults);
            // Moved over directly, because Fault() would log each line a second time.
            for (std::string& line : faults) out_.faults.push_back(std::move(line));
        }
    }

    void ReadCanvas(const json& rec) {
        // Numbered by the canvases built so far, as the name has not been read yet. A skipped
        // record uses up no number, so two faults in a row can both say "canvas 0".
        const std::string where = "canvas " + std::to_string(out_.canvases.size());
        if (!rec.is_object()) {
            Fault(where, "is " + Shown(rec) + ", not an object; skipped");
            return;
        }
        CheckKeys(rec, {"name", "note", "sortingOrder", "referenceResolution", "match", "group", "children"}, where);
        const std::string name = String(rec, "name", "Canvas", where);
        Canvas* c = CreateCanvas(name, Whole(rec, "sortingOrder", 0, -32768, 32767, where));
        // The canvas's own values serve as fallbacks here and for the match below, so a missing or
        // bad field leaves what CreateCanvas() set up.
        c->SetReferenceResolution(Pair(rec, "referenceResolution", c->referenceResolution(), where));
        c->SetMatchWidthOrHeight(Number(rec, "match", c->matchWidthOrHeight(), kUnit, where));
        if (rec.contains("group")) Group(rec["group"], *c->gameObject(), where);
        out_.canvases.push_back(c);
        if (const json* list = Array(rec, "children", where)) {
            // The canvas name becomes the first part of each path below it, the same form that
            // autoClick takes.
            Elements(*list, c->transform(), name);
        }
    }

    void Group(const json& g, GameObject& go, const std::string& where) {
        const std::string w = where + " group";
        if (!g.is_object()) {
            Fault(where, "field \"group\" has " + Shown(g) + ", not an object; ignored");
            return;
        }
        CheckKeys(g, {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}, w);
        // Even an empty object adds the component, with full alpha and both input switches on.
        CanvasGroup* cg = go.AddComponent<CanvasGroup>();
        cg->SetAlpha(Number(g, "alpha", 1.0f, kUnit, w));
        cg->SetInteractable(Bool(g, "interactable", true, w));
        cg->SetBlocksRaycasts(Bool(g, "blocksRaycasts", true, w));
        cg->SetIgnoreParentGroups(Bool(g, "ignoreParentGroups", false, w));
    }

    void PopupPart(const json& p, GameObject& go, const std::string& where) {
        const std::string w = where + " popup";
        if (!p.is_object()) {
            Fault(where, "field \"popup\" has " + Shown(p) + ", not an object; ignored");
            return;
        }
        CheckKeys(p, {"fadeIn", "fadeOut", "backdropColor", "openScale", "closeOnBackdropClick"}, w);
        Popup* popup = go.AddComponent<Popup>();
        // The component's own values are the fallbacks, so the default times, colour and scale are
        // kept in Popup alone. Whether a popup is destroyed on closing is no layout field;
        // PopupOpener sets that on its copies.
        popup->SetFadeInDuration(Number(p, "fadeIn", popup->fadeInDuration(), kSeconds, w));
        popup->SetFadeOutDuration(Number(p, "fadeOut", popup->fadeOutDuration(), kSeconds, w));
        popup->SetBackdropColor(Colour(p, "backdropColor", popup->backdropColor(), w));
        popup->SetOpenScale(Number(p, "openScale", popup->openScale(), Range{0.0, 10.0}, w));
        popup->SetCloseOnBackdropClick(Bool(p, "closeOnBackdropClick", false, w));
    }

    // Later fields refine earlier ones: "stretch" starts from a filled rectangle, "anchor" puts
    // both anchors and the pivot on one point, and the remaining fields each replace one part.
    // Every fallback is the value reached so far. With "anchor": [0, 1] and "pivot": [0.5, 1],
    // both anchors stay at 0, 1 and only the pivot moves.
    RectSpec Placement(const json& rec, const std::string& where) {
        RectSpec s;
        if (rec.contains("stretch")) s = RectSpec::Fill(Number(rec, "stretch", 0.0f, kPixels, where));
        if (rec.contains("anchor")) {
            const Vector2 a = Pair(rec, "anchor", s.anchorMin, where);
            s.anchorMin = s.anchorMax = s.pivot = a;
        }
        s.anchorMin = Pair(rec, "anchorMin", s.anchorMin, where);
        s.anchorMax = Pair(rec, "anchorMax", s.anchorMax, where);
        s.pivot = Pair(rec, "pivot", s.pivot, where);
        s.position = Pair(rec, "position", s.position, where);
        s.size = Pair(rec, "size", s.size, where);
        return s;
    }

    // One action object may stand without a list around it. Listeners are added in the order of
    // the list.
    void Actions(const json& v, Button& button, const std::string& where) {
        if (v.is_array()) {
            for (const json& a : v) Action(a, button, where);
        } else {
            Action(v, button, where);
        }
    }

    // One object may hold several actions. Their listeners are added in a fixed order, openPopup,
    // closePopup, transition, log, whatever their order in the file. "fadeOut" and "fadeIn" are
    // read only together with "transition".
    void Action(const json& a, Button& button, const std::string& where) {
        const std::string w = where + " onClick";
        if (!a.is_object() || a.size() == 0) {
            Fault(where, "field \"onClick\" has " + Shown(a) + ", not an action object; ignored");
            return;
        }
        CheckKeys(a, {"openPopup", "closePopup", "transition", "fadeOut", "fadeIn", "log"}, w);
        GameObject& go = *button.gameObject();
        if (a.contains("openPopup")) {
            const std::string name = String(a, "openPopup", "", w);
            // One opener to a button, because the listener finds it by its type and could not tell
            // a second from the first. The transition below follows the same rule.
            if (go.GetComponent<PopupOpener>() != nullptr) {
                Fault(w, "a second \"openPopup\" on one button; ignored");
            } else if (!name.empty()) {
                // The named template may not be built yet, so the opener goes on a list that
                // ResolveOpeners() works off at the end.
                openers_.push_back({go.AddComponent<PopupOpener>(), name, w});
                // Looks the opener up on the object it is handed instead of capturing a pointer,
                // so the listener is not tied to the button being built here, which may be part of
                // a template that is copied later.
                button.onClick.AddPersistentListener([](GameObject& self) {
                    if (PopupOpener* o = self.GetComponent<PopupOpener>()) o->OpenPopup();
                });
            }
        }
        // "closePopup": false is accepted and adds nothing.
        if (a.contains("closePopup") && Bool(a, "closePopup", false, w)) {
            button.onClick.AddPersistentListener([](GameObject& self) {
                // Takes the popup the button sits in, so the layout need not name it, and a button
                // outside any popup does nothing.
                if (Popup* p = self.GetComponentInParent<Popup>()) p->Close();
            });
        }
        if (a.contains("transition")) {
            const std::string scene = String(a, "transition", "", w);
            if (go.GetComponent<SceneTransition>() != nullptr) {
                Fault(w, "a second \"transition\" on one button; ignored");
            } else if (!scene.empty()) {
                // Checked against the scenes the game registers, once there are any (a layout
                // built on its own, in a tool or a test, knows no scenes).
                const World& world = World::Current();
                if (!world.RegisteredSceneNames().empty() && world.SceneIndex(scene) < 0) {
                    Fault(w, "field \"transition\" names " + Quote(JsonText::Excerpt(scene, 60)) + ", which is not a scene of the game; the button goes nowhere");
                }
                // Added even after the fault above. PerformTransition() checks the name again on
                // the click and stays in the scene if it is unknown.
                SceneTransition* t = go.AddComponent<SceneTransition>(scene);
                t->SetFadeOutDuration(Number(a, "fadeOut", t->fadeOutDuration(), kSeconds, w));
                t->SetFadeInDuration(Number(a, "fadeIn", t->fadeInDuration(), kSeconds, w));
                button.onClick.AddPersistentListener([](GameObject& self) {
                    if (SceneTransition* st = self.GetComponent<SceneTransition>()) st->PerformTransition();
                });
            }
        }
        if (a.contains("log")) {
            std::string line = String(a, "log", "", w);
            // The listener owns its text, since it lives on after the JSON document is gone.
            button.onClick.AddPersistentListener([line = std::move(line)](GameObject&) { Debug::Log(line); });
        }
    }

    // Builds a list of elements; an element with "repeat": N stands for N copies of itself, with
    // "{n}" in its texts replaced by 1 ... N.
    void Elements(const json& list, Transform* parent, const std::string& parentPath) {
        for (const json& rec : list) {
            // Records that are not objects go to Element() as well, which reports them.
            if (!rec.is_object() || !rec.contains("repeat")) {
                Element(rec, parent, parentPath);
                continue;
            }
            // A bad count falls back to 1: the element is still built once, with 1 in place of
            // "{n}".
            const int n = Whole(rec, "repeat", 1, 1, kMaxRepeat, "an element in " + Quote(parentPath));
            json one = rec;
            // Only the outer "repeat" goes. Children keep theirs and are multiplied when
            // Elements() reaches them, but by then the "{n}" in their texts has already been
            // replaced by the outer number.
            one.erase("repeat");
            // The replacement works on the record's JSON text, so it reaches names, labels and
            // children in one go. Digits need no escaping, so the result still parses. With
            // "repeat": 3, the name "Level{n}" gives Level1, Level2 and Level3.
            const std::string pattern = one.dump();
            // Stops once the element limit is passed, as further copies would be parsed only to be
            // refused. At exactly 20000 elements one more copy is tried, and that one makes
            // Element() report the limit.
            for (int i = 1; i <= n && elements_ <= kMaxElements; ++i) {
                std::string text = pattern;
                const std::string number = std::to_string(i);
                for (std::size_t at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at + number.size())) {
                    text.replace(at, 3, number);
                }
                Element(json::parse(text), parent, parentPath);
            }
        }
    }

    // Builds one element and its children; nullptr (with a fault) for a record that is not one.
    GameObject* Element(const json& rec, Transform* parent, const std::string& parentPath) {
        const std::string at = parentPath.empty() ? std::string("a template") : "an element in " + Quote(parentPath);
        if (++elements_ > kMaxElements) {
            // Reported once, for the first element over the limit. The counter keeps rising, so
            // later ones are left out quietly. Records skipped further down have been counted too.
            if (elements_ == kMaxElements + 1) {
                Fault(at, "the layout has more than " + std::to_string(kMaxElements) + " elements (\"repeat\" copies included); the rest are left out");
            }
            return nullptr;
        }
        if (!rec.is_object()) {
            Fault(at, "is " + Shown(rec) + ", not an object; skipped");
            return nullptr;
        }
        std::string name = String(rec, "name", "", at);
        // Without a name the element could not be reached by a path or told apart in a fault. Its
        // children are skipped with it.
        if (name.empty()) {
            Fault(at, "field \"name\" is missing or empty; skipped");
            return nullptr;
        }
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        const std::string where = "element " + Quote(path);
        // An unknown type is reported and built as an empty element, so its children still appear.
        // Fields that belong to a particular type are then reported as unknown as well.
        const Kind kind = Choice(rec, "type", Kind::Empty, kKinds, where);
        CheckKeys(rec, kCommonKeys, KeysOf(kind), where);
        const RectSpec place = Placement(rec, where);

        GameObject* go = nullptr;
        // Stays null except for a scroll view, where it is the content object that takes the
        // "items".
        Transform* childParent = nullptr;
        switch (kind) {
            case Kind::Empty: go = CreateUiObject(name, parent, place); break;
            case Kind::Image: {
                Image* img = CreateImage(parent, name, place, Sprite(rec, "UI/Panel", where), Colour(rec, "color", Color::white(), where));
                // Either field turns the picture into a filled one; with "fillAmount" alone it
                // fills horizontally. "fillOrigin" by itself is not read.
                if (rec.contains("fillMethod") || rec.contains("fillAmount")) {
                    img->SetType(ImageType::Filled);
                    img->SetFillMethod(Choice(rec, "fillMethod", FillMethod::Horizontal, kFillMethods, where));
                    img->SetFillAmount(Number(rec, "fillAmount", 1.0f, kUnit, where));
                    img->SetFillOrigin(Whole(rec, "fillOrigin", 0, 0, 3, where));
                }
                img->SetRaycastTarget(Bool(rec, "raycastTarget", true, where));
                img->SetPreserveAspect(Bool(rec, "preserveAspect", false, where));
                if (Bool(rec, "nativeSize", false, where)) img->SetNativeSize();
                go = img->gameObject();
                break;
            }
            case Kind::Text: {
                Text* t = CreateText(parent, name, place, String(rec, "text", "", where), Whole(rec, "fontSize", 24, 1, kMaxFontSize, where),
                                     Colour(rec, "color", Color::white(), where), Choice(rec, "align", TextAnchor::MiddleCenter, kAnchors, where));
                t->SetSupportRichText(Bool(rec, "richText", true, where));
                t->SetWrap(Bool(rec, "wrap", true, where));
                t->SetRaycastTarget(Bool(rec, "raycastTarget", false, where));
                // Sliders find their text by this bare name, not by its path. When several texts
                // share a name, the last one built is used.
                texts_[name] = t;
                go = t->gameObject();
                break;
            }
            case Kind::Button: {
                Button* b = CreateButton(parent, name, place, String(rec, "label", "", where), Sprite(rec, "UI/Button", where),
                                         Whole(rec, "fontSize", 24, 1, kMaxFontSize, where));
                // Tints the Image on the button's own object. Without the field, the colour
                // CreateButton() chose is kept.
                if (rec.contains("color")) b->GetComponent<Image>()->SetColor(Colour(rec, "color", Color::white(), where));
                b->SetInteractable(Bool(rec, "interactable", true, where));
                if (rec.contains("onClick")) Actions(rec["onClick"], *b, where);
                go = b->gameObject();
                break;
            }
            case Kind::Toggle: {
                Toggle* t = CreateToggle(parent, name, place, String(rec, "label", "", where), Bool(rec, "isOn", false, where));
                t->SetInteractable(Bool(rec, "interactable", true, where));
                if (rec.contains("toggleGroup")) {
                    const std::string g = String(rec, "toggleGroup", "", where);
                    if (!g.empty()) t->SetGroup(ToggleGroupNamed(g, parent));
                }
                go = t->gameObject();
                break;
            }
            case Kind::Slider: {
                Slider* s = CreateSlider(parent, name, place, Number(rec, "min", 0.0f, kSliderValues, where),
                                         Number(rec, "max", 1.0f, kSliderValues, where), Number(rec, "value", 0.0f, kSliderValues, where));
                s->SetWholeNumbers(Bool(rec, "wholeNumbers", false, where));
                s->SetInteractable(Bool(rec, "interactable", true, where));
                // The named text may come after the slider in the file, so the link waits for
                // ResolveValueTexts().
                if (rec.contains("valueText")) valueTexts_.push_back({s, String(rec, "valueText", "", where), where});
                go = s->gameObject();
                break;
            }
            case Kind::ScrollView: {
                // CreateScrollView() hands back its layout group through this pointer, so that
                // "grid" can change it.
                GridLayoutGroup* grid = nullptr;
                ScrollRect* sr = CreateScrollView(parent, name, place, &grid);
                sr->SetHorizontal(Bool(rec, "horizontal", false, where));
                sr->SetVertical(Bool(rec, "vertical", true, where));
                sr->SetInertia(Bool(rec, "inertia", true, where));
                sr->SetDecelerationRate(Number(rec, "decelerationRate", 0.135f, kUnit, where));
                if (rec.contains("grid")) Grid(rec["grid"], *grid, where);
                go = sr->gameObject();
                childParent = sr->content()->transform();
                break;
            }
        }
        if (rec.contains("active")) go->SetActive(Bool(rec, "active", true, where));
        if (rec.contains("scale")) {
            const float s = Number(rec, "scale", 1.0f, Range{0.0, 100.0}, where);
            go->transform()->SetLocalScale(Vector3(s, s, 1.0f));
        }
        if (rec.contains("rotation")) go->transform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, Number(rec, "rotation", 0.0f, Range{-3600.0, 3600.0}, where)));
        // The group has to come before the popup. Popup::Group() takes a CanvasGroup it finds and
        // otherwise adds one, so in the other order the object could end up with two.
        if (rec.contains("group")) Group(rec["group"], *go, where);
        if (rec.contains("popup")) PopupPart(rec["popup"], *go, where);
        if (const json* list = Array(rec, "children", where)) {
            Elements(*list, go->transform(), path);
        }
        // "children" hang on the scroll view itself, while "items" go into its content. The longer
        // path tells the two apart in faults.
        if (childParent != nullptr) {
            if (const json* list = Array(rec, "items", where)) {
                Elements(*list, childParent, path + "/Viewport/Content");
            }
        }
        return go;
    }

    void Grid(const json& g, GridLayoutGroup& grid, const std::string& where) {
        const std::string w = where + " grid";
        if (!g.is_object()) {
            Fault(where, "field \"grid\" has " + Shown(g) + ", not an object; ignored");
            return;
        }
        CheckKeys(g, {"cellSize", "spacing", "constraint", "count", "startAxis"}, w);
        grid.SetCellSize(Pair(g, "cellSize", grid.cellSize(), w));
        grid.SetSpacing(Pair(g, "spacing", grid.spacing(), w));
        // Cell size and spacing keep the grid's present values when they are absent, but these
        // three are set in any case: flexible, a count of 2 and the horizontal axis.
        grid.SetConstraint(Choice(g, "constraint", GridConstraint::Flexible, kConstraints, w));
        grid.SetConstraintCount(Whole(g, "count", 2, 1, 100, w));
        grid.SetStartAxis(Choice(g, "startAxis", GridAxis::Horizontal, kAxes, w));
    }

    // The first toggle that names a group creates its object beside itself, under the same parent.
    // Later toggles with that name join it wherever they are, as the map covers the whole layout.
    ToggleGroup* ToggleGroupNamed(const std::string& name, Transform* parent) {
        if (auto it = toggleGroups_.find(name); it != toggleGroups_.end()) return it->second;
        GameObject* holder = World::Current().CreateGameObject(name, parent);
        ToggleGroup* g = holder->AddComponent<ToggleGroup>();
        toggleGroups_[name] = g;
        return g;
    }

    void ResolveOpeners() {
        for (const PendingOpener& p : openers_) {
            auto it = templates_.find(p.templateName);
            if (it == templates_.end()) {
                // The opener stays on its button without a template, so a click makes OpenPopup()
                // log an error and return nullptr.
                Fault(p.where, "field \"openPopup\" names " + Quote(p.templateName) + ", which is not among the templates; the button opens nothing");
                continue;
            }
            p.opener->SetTemplate(it->second);
        }
    }

    void ResolveValueTexts() {
        for (const PendingValueText& p : valueTexts_) {
            auto it = texts_.find(p.textName);
            if (it == texts_.end()) {
                Fault(p.where, "field \"valueText\" names " + Quote(p.textName) + ", which is not a text element; the value is not shown");
                continue;
            }
            // A Ref instead of the plain pointer, because the listener outlives this Reader and
            // the text may be destroyed before the slider.
            Ref<Text> target = it->second;
            const auto show = [target](const Slider& s) {
                Text* t = target.get();
                if (t == nullptr) return;
                // A value of 7 reads "7" on a whole-number slider and "7.00" on any other. The
                // longest text within the layout's range, "-1000000.00", takes 11 of the 32
                // characters.
                char buf[32];
                if (s.wholeNumbers()) {
                    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(s.value()));
                } else {
                    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(s.value()));
                }
                t->SetText(buf);
            };
            // Called once by hand, so the text is right before the slider first moves.
            show(*p.slider);
            p.slider->onValueChanged.AddPersistentListener([show](GameObject& self, float) {
                if (const Slider* s = self.GetComponent<Slider>()) show(*s);
            });
        }
    }

    void ReadAutoClick(const json& rec) {
        const std::string where = "the layout autoClick";
        if (!rec.is_object()) {
            Fault(where, "has " + Shown(rec) + ", not an object; ignored");
            return;
        }
        CheckKeys(rec, {"button", "after"}, where);
        const std::string path = String(rec, "button", "", where);
        const float after = Number(rec, "after", 0.0f, Range{0.0, 3600.0}, where);
        Button* b = nullptr;
        // The part before the first slash names the canvas, and the rest is looked up from there.
        // In "Main/Menu/Play" the slash is at 4, which gives the canvas "Main" and the path
        // "Menu/Play". A path without a slash finds nothing.
        const std::size_t slash = path.find('/');
        // Canvas names may repeat, so the search goes through all of them, and the last canvas
        // that has the path decides.
        for (Canvas* c : out_.canvases) {
            if (slash == std::string::npos || c->gameObject()->name() != std::string_view(path).substr(0, slash)) continue;
            if (Transform* t = c->transform()->Find(std::string_view(path).substr(slash + 1))) b = t->gameObject()->GetComponent<Button>();
        }
        if (b == nullptr) {
            Fault(where, "field \"button\" has " + Quote(path) + ", which is not a button (\"Canvas/Path/To/Button\"); nothing pressed");
            return;
        }
        // The wait runs on an object of its own, so a button that is still hidden now can be
        // pressed if it is up when the time comes.
        World::Current().CreateGameObject("UI Auto Click")->AddComponent<AutoClick>(b, after);
    }

    // An opener still waiting for its template. where keeps the place in the layout, because the
    // fault may come long after the element was read.
    struct PendingOpener {
        PopupOpener* opener;
        std::string templateName;
        std::string where;
    };
    struct PendingValueText {
        Slider* slider;
        std::string textName;
        std::string where;
    };

    std::string source_;
    std::filesystem::path baseDir_;
    UiLayout& out_;
    std::unordered_map<std::string, GameObject*> templates_;
    std::unordered_map<std::string, ToggleGroup*> toggleGroups_;
    std::unordered_map<std::string, Text*> texts_;
    std::vector<PendingOpener> openers_;
    std::vector<PendingValueText> valueTexts_;
    // Counts each record handed to Element(), across templates, canvases and "repeat" copies
    // together.
    int elements_ = 0;
};

}  // namespace

UiLayout BuildUiLayout(std::string_view jsonText, std::string_view sourceName, const std::filesystem::path& baseDir) {
    UiLayout out;
    Reader reader(sourceName, baseDir, out);
    // Refused before parsing: every element is built by walking its children recursively.
    if (const auto deep = JsonText::FindNestingFault(jsonText)) {
        reader.Fault("the layout", "field " + Quote(deep->field) + ": " + deep->message + "; nothing built");
        return out;
    }
    json doc;
    try {
        // The last three arguments mean no callback, exceptions on error, and comments in the JSON
        // skipped.
        doc = json::parse(jsonText.begin(), jsonText.end(), nullptr, true, true);
    } catch (const json::exception& e) {  // a number too large for a double is out_of_range, not parse_error
        reader.Fault("the layout", "is not valid JSON (" + JsonText::Excerpt(e.what(), 160) + "); nothing built");
        return out;
    }
    World& world = World::Current();
    // The whole build runs between this call and EndConstruction(). A new way out of this function
    // must not skip the second one.
    world.BeginConstruction();
    reader.Read(doc);
    world.EndConstruction();
    return out;
}

UiLayout BuildUiLayoutFile(const std::filesystem::path& file) {
    std::string text;
    // ReadFile() gives an empty string on success, and otherwise the reason in words, which goes
    // into the line below.
    if (const std::string why = JsonText::ReadFile(file, text); !why.empty()) {
        UiLayout out;
        // A missing file is the usual case and needs no reason.
        std::string line = "interface layout " + Quote(file.string()) + " cannot be opened" +
                           (why == "does not exist" ? std::string() : " (" + why + ")") + "; nothing built";
        // There is no Reader at this point, so the line is logged and stored by hand, as Fault()
        // would do it.
        Debug::LogError(line);
        out.faults.push_back(std::move(line));
        return out;
    }
    // Faults carry only the file's name, and its folder becomes the base for the sprite lists:
    // "ui/menu.json" gives "menu.json" and "ui".
    return BuildUiLayout(text, file.filename().string(), file.parent_path());
}

}  // namespace Engine::UI
