#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace tako::levelc {

using Json = nlohmann::ordered_json;

// What the running game can load: registered component types and resolvable assets.
struct Catalog {
    std::function<bool(const std::string& type)> HasType;
    std::function<bool(const std::string& assetPath)> HasAsset;
    // Whether the registered type lists an authored field of that name (null: every field is taken as listed).
    std::function<bool(const std::string& type, const std::string& field)> HasField;
};

// The game components the compiler adds to each object role, read from content/levels/components.json:
//   {"roles": {"<role>": [{"type": "T", "requires": ["U"], "fields": {"_f": <value>}}]}}
// Values are written as in scene files. A string "$name" is replaced by the compiler's variable of that name;
// a variable given as null leaves the value out; an object {"$if": ["Type" | "asset:path", ...], "value": v} is kept only when all of those can be loaded; an
// asset reference {"asset": "p"} only when p resolves. Components whose type or requirements cannot be loaded
// are left out and recorded, and so are fields the type does not list yet, so the levels fill in as the game's
// types, fields and assets arrive.
//
// "$sound:NAME" is the index of the sound of that name in the "audioManager" role's AudioManager.EditorSounds,
// so that the sound components of every role name the scene's sounds by name.
//
// "startHidden": {"<scene path>": ["Type", ...]} names objects the game's code hides when the level starts
// (panels shown only on a pause, a step limit or the level's end). While any of those types cannot be loaded,
// nothing would hide them, so the compiler writes them inactive and records it with the omitted pieces.
class ComponentTable {
public:
    // Throws std::runtime_error naming the file on bad JSON or a bad shape.
    static ComponentTable Parse(const std::string& text, const std::string& file);

    bool HasRole(const std::string& role) const { return _roles.contains(role); }
    const Json& Role(const std::string& role) const;
    const Json& StartHidden() const { return _startHidden; }
    // The index of the named sound of the audio manager, or -1.
    int SoundIndex(const std::string& name) const;

private:
    Json _roles = Json::object();
    std::map<std::string, int> _soundIndices;
    Json _startHidden = Json::object();
};

// Turns table roles into component lists for one level.
class ComponentFiller {
public:
    ComponentFiller(const ComponentTable& table, const Catalog& catalog) : _table(table), _catalog(catalog) {}

    // The role's loadable components with the variables filled in. Throws std::runtime_error for an unknown
    // role or a variable the compiler does not give.
    Json Components(const std::string& role, const std::map<std::string, Json>& vars);

    // Whether the object at the scene path starts inactive because the code that hides it cannot be loaded yet.
    bool StartsHidden(const std::string& path);
    const Json& StartHiddenPaths() const { return _table.StartHidden(); }

    // What was left out because the game cannot load it yet ("Type", "Type.field (needs X)", "asset p").
    const std::set<std::string>& Omitted() const { return _omitted; }

private:
    bool Loadable(const std::string& requirement) const;
    // False when the value is to be left out.
    bool Fill(const Json& in, Json& out, const std::map<std::string, Json>& vars, const std::string& where, int depth);

    const ComponentTable& _table;
    const Catalog& _catalog;
    std::set<std::string> _omitted;
};

}  // namespace tako::levelc
