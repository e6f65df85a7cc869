/*
 * Reads the table of components per object role and expands a role into the component list for one
 * level. Parse checks the outer shape and indexes the sound names before it hands out a table, and
 * the filler then walks a role's entries, asking the catalog what can be loaded. Fill handles one
 * value at a time and recurses into variables, objects and lists; its result says whether the
 * caller keeps the value. Pieces dropped because something cannot be loaded gather in one set of
 * notes, shared by all calls on the same filler.
 */
#include "ComponentTable.h"

#include <algorithm>
#include <stdexcept>

namespace tako::levelc {

ComponentTable ComponentTable::Parse(const std::string& text, const std::string& file) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const std::exception& e) {
        throw std::runtime_error(file + ": " + e.what());
    }
    // The order matters: contains comes before the index, because operator[] on a non-const Json
    // would insert a missing key as null.
    if (!doc.is_object() || !doc.contains("roles") || !doc["roles"].is_object()) {
        throw std::runtime_error(file + ": needs an object with a \"roles\" object");
    }
    for (const auto& [key, value] : doc.items()) {
        // "comment" is accepted and then ignored, which leaves room for notes in the file.
        if (key != "roles" && key != "comment" && key != "startHidden") throw std::runtime_error(file + ": unknown key \"" + key + "\"");
    }
    for (const auto& [role, list] : doc["roles"].items()) {
        if (!list.is_array()) throw std::runtime_error(file + ": role \"" + role + "\" must be a list of components");
        for (const Json& c : list) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                throw std::runtime_error(file + ": role \"" + role + "\": every component needs a \"type\"");
            }
            for (const auto& [key, v] : c.items()) {
                if (key != "type" && key != "requires" && key != "fields" && key != "enabled") {
                    throw std::runtime_error(file + ": role \"" + role + "\", " + c["type"].get<std::string>() +
                                             ": unknown key \"" + key + "\"");
                }
            }
            if (c.contains("requires") && !c["requires"].is_array()) {
                throw std::runtime_error(file + ": role \"" + role + "\": \"requires\" must be a list");
            }
            if (c.contains("fields") && !c["fields"].is_object()) {
                throw std::runtime_error(file + ": role \"" + role + "\": \"fields\" must be an object");
            }
        }
    }
    if (doc.contains("startHidden")) {
        const Json& hidden = doc["startHidden"];
        if (!hidden.is_object()) throw std::runtime_error(file + ": \"startHidden\" must be an object of paths");
        for (const auto& [path, types] : hidden.items()) {
            // An empty list is refused because StartsHidden could find no missing type in it, so
            // the entry would have no effect.
            if (!types.is_array() || types.empty() ||
                !std::all_of(types.begin(), types.end(), [](const Json& t) { return t.is_string(); })) {
                throw std::runtime_error(file + ": startHidden \"" + path + "\" must list the types that hide it");
            }
        }
    }
    ComponentTable table;
    // Asking first also keeps the role from being created by the index below, which would make
    // HasRole answer true for it.
    if (doc["roles"].contains("audioManager")) {
        for (const Json& c : doc["roles"]["audioManager"]) {
            if (c["type"] != "AudioManager" || !c.contains("fields") || !c["fields"].contains("EditorSounds")) continue;
            const Json& sounds = c["fields"]["EditorSounds"];
            if (!sounds.is_array()) throw std::runtime_error(file + ": AudioManager.EditorSounds must be a list");
            for (std::size_t i = 0; i < sounds.size(); ++i) {
                if (!sounds[i].is_object() || !sounds[i].contains("name") || !sounds[i]["name"].is_string()) {
                    throw std::runtime_error(file + ": AudioManager.EditorSounds[" + std::to_string(i) + "] needs a \"name\"");
                }
                // The index is the sound's position in the list. emplace leaves an existing name
                // alone and reports false, which is how a duplicate is found.
                if (!table._soundIndices.emplace(sounds[i]["name"].get<std::string>(), static_cast<int>(i)).second) {
                    throw std::runtime_error(file + ": two sounds named \"" + sounds[i]["name"].get<std::string>() + "\"");
                }
            }
        }
    }
    // Moved only now, since the sound loop above still reads the roles from the document.
    table._roles = std::move(doc["roles"]);
    if (doc.contains("startHidden")) table._startHidden = std::move(doc["startHidden"]);
    return table;
}

int ComponentTable::SoundIndex(const std::string& name) const {
    const auto found = _soundIndices.find(name);
    return found == _soundIndices.end() ? -1 : found->second;
}

const Json& ComponentTable::Role(const std::string& role) const {
    // Needed before the index: on a const Json, operator[] with a missing key is undefined.
    if (!_roles.contains(role)) throw std::runtime_error("components.json has no role \"" + role + "\"");
    return _roles[role];
}

// "asset:a/b" asks the catalog for the asset "a/b"; text without the prefix is taken as a type
// name.
bool ComponentFiller::Loadable(const std::string& requirement) const {
    if (requirement.rfind("asset:", 0) == 0) return _catalog.HasAsset(requirement.substr(6));
    return _catalog.HasType(requirement);
}

// Writes the filled value to `out` and returns true, or returns false when the value is to be left
// out, in which case `out` must not be used.
bool ComponentFiller::Fill(const Json& in, Json& out, const std::map<std::string, Json>& vars, const std::string& where,
                           int depth) {
    // Each step into a variable, object or list counts, so a variable that names itself ends here
    // instead of recursing forever.
    if (depth > 16) throw std::runtime_error(where + ": variables nest too deeply");
    if (in.is_string()) {
        const std::string& s = in.get_ref<const std::string&>();
        // Tested before the plain variables, since this form starts with '$' as well.
        if (s.rfind("$sound:", 0) == 0) {
            const int index = _table.SoundIndex(s.substr(7));
            if (index < 0) throw std::runtime_error(where + ": the audio manager has no sound named \"" + s.substr(7) + "\"");
            out = index;
            return true;
        }
        if (!s.empty() && s[0] == '$') {
            const auto found = vars.find(s.substr(1));
            if (found == vars.end()) throw std::runtime_error(where + ": the compiler gives no variable \"" + s + "\"");
            if (found->second.is_null()) return false;  // given as nothing: the field is left out
            // The variable's value is filled in turn, so it may hold further variables, conditions
            // or asset references.
            return Fill(found->second, out, vars, where, depth + 1);
        }
        out = in;
        return true;
    }
    if (in.is_object()) {
        if (in.contains("$if")) {
            for (const Json& r : in["$if"]) {
                // Stops at the first thing that cannot be loaded, so only that one is noted.
                if (!Loadable(r.get<std::string>())) {
                    _omitted.insert(where + " (needs " + r.get<std::string>() + ")");
                    return false;
                }
            }
            return Fill(in.at("value"), out, vars, where, depth + 1);
        }
        // Only an object with "asset" as its single key is a reference; with more keys it is
        // filled like an ordinary object.
        if (in.size() == 1 && in.contains("asset") && in["asset"].is_string()) {
            const std::string path = in["asset"].get<std::string>();
            if (!_catalog.HasAsset(path)) {
                _omitted.insert("asset " + path);
                return false;
            }
            out = in;
            return true;
        }
        out = Json::object();
        for (const auto& [key, v] : in.items()) {
            Json filled;
            // A member that is left out loses its key, but the object itself stays, even when it
            // ends up empty.
            if (Fill(v, filled, vars, where, depth + 1)) out[key] = std::move(filled);
        }
        return true;
    }
    if (in.is_array()) {
        out = Json::array();
        for (const Json& v : in) {
            Json filled;
            // Left-out elements close the gap: of three entries with the middle one missing, the
            // third becomes the second.
            if (Fill(v, filled, vars, where, depth + 1)) out.push_back(std::move(filled));
        }
        return true;
    }
    out = in;
    return true;
}

// A path the table does not list starts visible. One type that cannot be loaded is enough to hide
// the object, and only the first such type is noted.
bool ComponentFiller::StartsHidden(const std::string& path) {
    const Json& hidden = _table.StartHidden();
    if (!hidden.contains(path)) return false;
    for (const Json& t : hidden[path]) {
        if (!Loadable(t.get<std::string>())) {
            _omitted.insert(path + " starts hidden (needs " + t.get<std::string>() + ")");
            return true;
        }
    }
    return false;
}

Json ComponentFiller::Components(const std::string& role, const std::map<std::string, Json>& vars) {
    Json list = Json::array();
    for (const Json& c : _table.Role(role)) {
        const std::string type = c["type"].get<std::string>();
        bool ok = Loadable(type);
        if (!ok) _omitted.insert(type);
        if (ok && c.contains("requires")) {
            for (const Json& r : c["requires"]) {
                // There is no early exit, so every missing requirement of the component is noted,
                // unlike in a "$if".
                if (!Loadable(r.get<std::string>())) {
                    _omitted.insert(type + " on " + role + " (needs " + r.get<std::string>() + ")");
                    ok = false;
                }
            }
        }
        if (!ok) continue;
        Json out = Json::object();
        out["type"] = type;
        // Copied as written; variables are not filled in here.
        if (c.contains("enabled")) out["enabled"] = c["enabled"];
        if (c.contains("fields")) {
            Json fields = Json::object();
            for (const auto& [name, v] : c["fields"].items()) {
                // The first test is whether the catalog has this function at all, as calling an
                // empty std::function would throw.
                if (_catalog.HasField && !_catalog.HasField(type, name)) {
                    _omitted.insert(type + "." + name);
                    continue;
                }
                Json filled;
                if (Fill(v, filled, vars, type + "." + name, 0)) fields[name] = std::move(filled);
            }
            if (!fields.empty()) out["fields"] = std::move(fields);
        }
        list.push_back(std::move(out));
    }
    return list;
}

}  // namespace tako::levelc
