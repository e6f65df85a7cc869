#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tako {

class Component;
class FieldType;
class SceneObject;

struct ContentIssue {
    std::string Scene;  // scene name, or "" for the build list itself
    std::string Text;
};

class ContentReport {
public:
    void Add(std::string scene, std::string text) { _issues.push_back({std::move(scene), std::move(text)}); }
    const std::vector<ContentIssue>& Issues() const { return _issues; }
    bool Ok() const { return _issues.empty(); }
    void Append(const ContentReport& other) { _issues.insert(_issues.end(), other._issues.begin(), other._issues.end()); }

private:
    std::vector<ContentIssue> _issues;
};

// A scene as the checker loaded it: built off to the side (no hook runs), roots in file order.
struct CheckedScene {
    std::string Name;
    std::string File;
    std::vector<SceneObject*> Roots;
};

// Checks content against what the code needs. Loading a scene already checks component types, field names and
// kinds, references, assets, layers, local ids and prefabs; every platform warning or error logged while loading
// (a missing animator controller, say) is a problem too. Modules and the game add rules for what they look up.
class ContentChecker {
public:
    using SceneRule = std::function<void(const CheckedScene& scene, ContentReport& report)>;
    using ComponentRule = std::function<void(const CheckedScene& scene, Component& component, ContentReport& report)>;

    // Rules run for every checked scene; a rule with the name of an existing one replaces it.
    static void AddSceneRule(std::string name, SceneRule rule);
    // Runs for every component of every object of every checked scene (hierarchy order).
    static void AddComponentRule(std::string name, ComponentRule rule);
    static void ClearRules();

    // Loads scenes/<name>.json off to the side, runs the rules and throws the objects away again.
    static ContentReport CheckScene(std::string_view name);
    // Every scene of content/build.json (which becomes the build list).
    static ContentReport CheckBuild();

    // Every authored value of a component, lists and structs walked: the field type, the value and a path
    // such as "OnClick.Bindings[0].Method".
    using ValueVisitor = std::function<void(const FieldType& type, const void* value, const std::string& path)>;
    static void VisitValues(const Component& component, const ValueVisitor& visit);
    // "Root/Child" of an object, for messages.
    static std::string PathOf(const SceneObject& object);
};

}  // namespace tako
