/*
 * Reads an animator controller from JSON text or a file and hands back a controller even on
 * failure, then an empty one, along with the problems found. Text is checked for nesting, parsed
 * without exceptions and walked by a Reader, which copies values into the controller and
 * substitutes fallbacks or drops parts it cannot use. Links between parts are stored as names at
 * first; Resolve must run after the walk to bind them, and adds its messages to the same list,
 * which is then logged.
 */
#include "platform/animation/animator_controller_json.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/json/json_text.h"
#include "platform/log/log.h"

namespace Engine {

namespace {

using nlohmann::json;

// Times, speeds, weights, thresholds and key values of a controller stay within this; beyond it
// they are typing mistakes, and past float's range they would turn into infinity.
constexpr double kNumberLimit = 1.0e6;

// is_number comes first because get<double> throws for text or lists. 1000000 passes, 1000001 does
// not.
bool Finite(const json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) && std::abs(v.get<double>()) <= kNumberLimit;
}

std::string FormatNumber(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Walks the parsed JSON from the outside in: Layers calls State and Transitions, and State calls
// Transitions and Curve. `where` is the path of the object being read and goes into the messages.
// `errors_` is a reference, so the caller's list must outlive the Reader.
class Reader {
public:
    Reader(std::string controllerName, std::vector<std::string>& errors) : name_(std::move(controllerName)), errors_(errors) {}

    void Error(const std::string& where, const std::string& message, const json* bad) {
        std::string line = "AnimatorController '" + JsonText::Excerpt(name_, 60) + "' " + where + ": " + message;
        if (bad != nullptr) line += " (got " + JsonText::Excerpt(bad->dump()) + ")";
        errors_.push_back(std::move(line));
    }

    // A missing key is reported when `required` is set; a value of another type is reported either
    // way. Callers that cannot do without a name pass an empty fallback and then test for empty,
    // so a missing, mistyped or empty name ends the same way.
    std::string String(const json& obj, const char* key, const std::string& where, const std::string& fallback, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Error(where + "." + key, "missing; using \"" + fallback + "\"", nullptr);
            return fallback;
        }
        if (!it->is_string()) {
            Error(where + "." + key, "expected text; using \"" + fallback + "\"", &*it);
            return fallback;
        }
        return it->get<std::string>();
    }

    float Number(const json& obj, const char* key, const std::string& where, float fallback, bool positive = false) {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        // Checked as double before the narrowing to float, so 1e300 is turned down here instead of
        // overflowing in get<float>. With `positive`, 0 is refused too.
        if (!Finite(*it) || (positive && !(it->get<double>() > 0.0))) {
            Error(where + "." + key, std::string(positive ? "expected a positive number" : "expected a number") +
                                         (it->is_number() ? (positive ? " up to 1e6" : " from -1e6 to 1e6") : "") +
                                         "; using " + FormatNumber(fallback), &*it);
            return fallback;
        }
        return it->get<float>();
    }

    bool Bool(const json& obj, const char* key, const std::string& where, bool fallback) {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        if (!it->is_boolean()) {
            Error(where + "." + key, std::string("expected true or false; using ") + (fallback ? "true" : "false"), &*it);
            return fallback;
        }
        return it->get<bool>();
    }

    // Returns null for both a missing and a mistyped list, so callers treat them alike as having
    // no entries. The pointer looks into the parsed document and holds while that lives unchanged.
    const json* Array(const json& obj, const char* key, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!it->is_array()) {
            Error(where + "." + key, "expected a list; ignored", &*it);
            return nullptr;
        }
        return &*it;
    }

    bool Vector(const json& v, const std::string& where, Vector3& out) {
        // The size is tested before v[0] to v[2] are read, because operator[] on a const JSON
        // array does no bounds check. `out` is left alone on failure.
        if (!v.is_array() || v.size() != 3 || !Finite(v[0]) || !Finite(v[1]) || !Finite(v[2])) {
            Error(where, "expected [x, y, z]; key dropped", &v);
            return false;
        }
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
    }

    void Parameters(const json& root, AnimatorController& c) {
        const json* list = Array(root, "parameters", "parameters");
        if (list == nullptr) return;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& p = (*list)[i];
            const std::string where = "parameters[" + std::to_string(i) + "]";
            if (!p.is_object()) {
                Error(where, "expected an object; dropped", &p);
                continue;
            }
            AnimatorParameter param;
            param.name = String(p, "name", where, "", true);
            if (param.name.empty()) continue;
            const std::string type = String(p, "type", where, "float", true);
            if (type == "float") {
                param.type = AnimatorParameterType::Float;
                param.defaultFloat = Number(p, "default", where, 0.0f);
            } else if (type == "int") {
                param.type = AnimatorParameterType::Int;
                // The cast cuts toward zero, so 2.7 becomes 2 and -2.7 becomes -2. Going through
                // float costs whole numbers nothing, as those up to 1e6 are exact in it.
                param.defaultInt = static_cast<int>(Number(p, "default", where, 0.0f));
            } else if (type == "bool") {
                param.type = AnimatorParameterType::Bool;
                param.defaultBool = Bool(p, "default", where, false);
            } else if (type == "trigger") {
                param.type = AnimatorParameterType::Trigger;
            } else {
                // `param.type` keeps its initial Float here and "default" is not read, leaving 0.
                // p["type"] is sure to exist, since a missing one came back as "float" above.
                Error(where + ".type", "expected float, int, bool or trigger; using float", &p["type"]);
            }
            c.parameters.push_back(std::move(param));
        }
    }

    bool Mode(const json& cond, const std::string& where, AnimatorConditionMode& out) {
        // A missing mode means "if". A mode that is not text is reported and also becomes "if",
        // whereas unknown text ends in false and costs the caller its transition.
        const std::string m = String(cond, "mode", where, "if", false);
        static constexpr std::pair<std::string_view, AnimatorConditionMode> kModes[] = {
            {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
            {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
            {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual}};
        for (const auto& [text, mode] : kModes) {
            if (m == text) {
                out = mode;
                return true;
            }
        }
        Error(where + ".mode", "unknown condition mode; transition dropped", &cond["mode"]);
        return false;
    }

    void Transitions(const json& owner, const char* key, const std::string& where, std::vector<AnimatorTransition>& out,
                     bool anyState) {
        const json* list = Array(owner, key, where);
        if (list == nullptr) return;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& t = (*list)[i];
            const std::string tw = where + "." + key + "[" + std::to_string(i) + "]";
            if (!t.is_object()) {
                Error(tw, "expected an object; dropped", &t);
                continue;
            }
            AnimatorTransition tr;
            tr.destination = String(t, "to", tw, "", true);
            if (tr.destination.empty()) continue;
            // Giving an exitTime switches the exit time on by itself, but an explicit hasExitTime
            // has the last word: exitTime 0.9 with hasExitTime false yields no exit time, and
            // hasExitTime true alone uses the default of 1.
            if (t.contains("exitTime")) {
                tr.hasExitTime = true;
                tr.exitTime = Number(t, "exitTime", tw, 1.0f);
            }
            tr.hasExitTime = Bool(t, "hasExitTime", tw, tr.hasExitTime);
            tr.offset = Number(t, "offset", tw, 0.0f);
            if (anyState) tr.canTransitionToSelf = Bool(t, "canTransitionToSelf", tw, true);
            bool keep = true;
            if (const json* conds = Array(t, "conditions", tw)) {
                for (std::size_t k = 0; k < conds->size() && keep; ++k) {
                    const json& cj = (*conds)[k];
                    const std::string cw = tw + ".conditions[" + std::to_string(k) + "]";
                    if (!cj.is_object()) {
                        Error(cw, "expected an object; transition dropped", &cj);
                        keep = false;
                        break;
                    }
                    AnimatorCondition cond;
                    cond.parameter = String(cj, "parameter", cw, "", true);
                    // Mode is skipped when the parameter name is empty, as the transition is lost
                    // already. The threshold is read regardless, so a mistake in it is still
                    // reported in the same load.
                    keep = !cond.parameter.empty() && Mode(cj, cw, cond.mode);
                    cond.threshold = Number(cj, "threshold", cw, 0.0f);
                    if (keep) tr.conditions.push_back(std::move(cond));
                }
            }
            if (keep) out.push_back(std::move(tr));
        }
    }

    void Curve(const json& st, const char* key, const std::string& where, Vector3Curve& curve) {
        const json* keys = Array(st, key, where);
        if (keys == nullptr) return;
        for (std::size_t i = 0; i < keys->size(); ++i) {
            const json& k = (*keys)[i];
            const std::string kw = where + "." + key + "[" + std::to_string(i) + "]";
            if (!k.is_object() || !k.contains("value")) {
                Error(kw, "expected {\"time\", \"value\"}; key dropped", &k);
                continue;
            }
            Vector3 v;
            // A bad value drops the key, while a missing or bad time is taken as 0.
            if (!Vector(k["value"], kw + ".value", v)) continue;
            curve.AddKey(Number(k, "time", kw, 0.0f), v);
        }
    }

    void State(const json& st, const std::string& where, AnimatorControllerLayer& layer) {
        AnimatorControllerState s;
        s.name = String(st, "name", where, "", true);
        if (s.name.empty()) return;
        const std::string sw = where + " '" + s.name + "'";
        // Resolve tests the length again, which catches a value that is positive here but becomes
        // 0 as a float, such as 1e-60.
        s.length = Number(st, "length", sw, 1.0f, true);
        s.speed = Number(st, "speed", sw, 1.0f);
        s.speedParameter = String(st, "speedParameter", sw, "", false);
        s.loop = Bool(st, "loop", sw, false);
        if (const json* events = Array(st, "events", sw)) {
            for (std::size_t i = 0; i < events->size(); ++i) {
                const json& e = (*events)[i];
                const std::string ew = sw + ".events[" + std::to_string(i) + "]";
                if (!e.is_object()) {
                    Error(ew, "expected an object; dropped", &e);
                    continue;
                }
                AnimationEventKey key;
                key.functionName = String(e, "function", ew, "", true);
                // Read before the name is tested, so a nameless event still gets its time checked.
                // Whether the time lies within the clip is left to Resolve, which clamps it.
                key.time = Number(e, "time", ew, 0.0f);
                if (!key.functionName.empty()) s.events.push_back(std::move(key));
            }
        }
        Transitions(st, "transitions", sw, s.transitions, false);
        Curve(st, "localPosition", sw, s.localPosition);
        Curve(st, "localEulerAngles", sw, s.localEulerAngles);
        layer.states.push_back(std::move(s));
    }

    void Layers(const json& root, AnimatorController& c) {
        const json* list = Array(root, "layers", "layers");
        if (list == nullptr) return;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& l = (*list)[i];
            const std::string where = "layers[" + std::to_string(i) + "]";
            if (!l.is_object()) {
                Error(where, "expected an object; dropped", &l);
                continue;
            }
            AnimatorControllerLayer layer;
            // Unlike a state or parameter, a layer without a name is kept, named after its
            // position in the file. i counts dropped entries too, so after one dropped entry
            // "layers[2]" in a message from this walk is layer 1 of the controller.
            layer.name = String(l, "name", where, "Layer " + std::to_string(i), true);
            layer.defaultWeight = Number(l, "weight", where, 1.0f);
            layer.defaultState = String(l, "defaultState", where, "", false);
            if (const json* states = Array(l, "states", where)) {
                for (std::size_t k = 0; k < states->size(); ++k) {
                    const json& st = (*states)[k];
                    const std::string sw = where + ".states[" + std::to_string(k) + "]";
                    if (!st.is_object()) {
                        Error(sw, "expected an object; dropped", &st);
                        continue;
                    }
                    State(st, sw, layer);
                }
            }
            Transitions(l, "anyState", where, layer.anyStateTransitions, true);
            c.layers.push_back(std::move(layer));
        }
    }

private:
    std::string name_;
    std::vector<std::string>& errors_;
};

}  // namespace

AnimatorControllerLoad ParseAnimatorController(std::string_view jsonText, std::string_view sourceName) {
    AnimatorControllerLoad result;
    auto controller = std::make_shared<AnimatorController>();
    // The source name identifies the controller in messages about unusable text, and stays its
    // name when the JSON gives none as text.
    controller->name = std::string(sourceName);
    // Refused before parsing: the reader walks the parsed value recursively.
    const auto deep = JsonText::FindNestingFault(jsonText);
    // The last argument turns exceptions off: malformed text gives a discarded value, tested
    // below, instead of a throw.
    json root = deep ? json() : json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (deep) {
        result.errors.push_back("AnimatorController '" + JsonText::Excerpt(controller->name, 60) + "' " + deep->field + ": " +
                                deep->message + "; loaded empty");
    } else if (root.is_discarded() || !root.is_object()) {
        const std::string text = JsonText::Excerpt(jsonText);
        result.errors.push_back("AnimatorController '" + controller->name + "': not a JSON object; loaded empty (text: \"" +
                                text + "\")");
    } else {
        if (auto it = root.find("name"); it != root.end() && it->is_string()) controller->name = it->get<std::string>();
        // Made after the name is settled, since the Reader keeps its own copy for the messages.
        Reader reader(controller->name, result.errors);
        reader.Parameters(root, *controller);
        reader.Layers(root, *controller);
        // Run once both lists are read, so a transition may name a state further down its layer.
        // The returned bool is not needed, as the message list carries the outcome.
        controller->Resolve(result.errors);
    }
    for (const auto& e : result.errors) Debug::LogError(e);
    result.controller = std::move(controller);
    return result;
}

AnimatorControllerLoad LoadAnimatorControllerFile(const std::string& path) {
    std::string text;
    // ReadFile answers with the reason for a failure, so an empty string means that `text` can be
    // used.
    if (const std::string why = JsonText::ReadFile(path, text); !why.empty()) {
        AnimatorControllerLoad result;
        auto controller = std::make_shared<AnimatorController>();
        controller->name = path;
        result.errors.push_back("AnimatorController '" + path + "': cannot open the file (" + why + "); loaded empty");
        // Logged here because this path returns before ParseAnimatorController, which logs its own
        // errors.
        Debug::LogError(result.errors.back());
        result.controller = std::move(controller);
        return result;
    }
    return ParseAnimatorController(text, path);
}

}  // namespace Engine
