/*
 * Loads scenes under a temporary holder object and gathers what is wrong with them as a list of
 * issues. CheckBuild() reads the build list and runs CheckScene() on each name; CheckScene() turns
 * load warnings and errors into issues, then lets the registered rules look at the built objects.
 * Rules sit in static lists until they are replaced or cleared, so they must be added before a
 * check is run. VisitValues() and PathOf() do not depend on a running check and can be used inside
 * a rule.
 */
#include "platform/content/ContentChecker.h"

#include <optional>
#include <utility>

#include "platform/content/SceneLoader.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace tako {

namespace {

// Each rule type gets its own list, built on first use, so a scene rule and a component rule may
// share a name.
template <class Rule>
std::vector<std::pair<std::string, Rule>>& Rules() {
    static std::vector<std::pair<std::string, Rule>> rules;
    return rules;
}

template <class Rule>
void AddRule(std::string name, Rule rule) {
    auto& rules = Rules<Rule>();
    // A replaced rule keeps its place in the running order.
    for (auto& entry : rules) {
        if (entry.first == name) {
            entry.second = std::move(rule);
            return;
        }
    }
    rules.emplace_back(std::move(name), std::move(rule));
}

void VisitValue(const FieldType& type, const void* value, const std::string& path,
                const ContentChecker::ValueVisitor& visit) {
    // A list or struct is reported before its parts, so a visitor sees "Bindings", then
    // "Bindings[0]", then "Bindings[0].Method".
    visit(type, value, path);
    if (type.Kind() == FieldKind::List) {
        const std::size_t size = type.Size(value);
        for (std::size_t i = 0; i < size; ++i) {
            VisitValue(*type.Element(), type.At(value, i), path + "[" + std::to_string(i) + "]", visit);
        }
    } else if (type.Kind() == FieldKind::Struct) {
        for (const FieldInfo& member : *type.StructFields()) {
            member.read(value, [&](const void* memberValue) {
                VisitValue(*member.type, memberValue, path + "." + member.name, visit);
            });
        }
    }
}

void VisitComponents(SceneObject& object, const std::function<void(Component&)>& visit) {
    for (int i = 0; i < object.ComponentCount(); ++i) {
        visit(object.ComponentAt(i));
    }
    for (SceneObject* child : object.Children()) {
        VisitComponents(*child, visit);
    }
}

}  // namespace

void ContentChecker::AddSceneRule(std::string name, SceneRule rule) { AddRule(std::move(name), std::move(rule)); }
void ContentChecker::AddComponentRule(std::string name, ComponentRule rule) {
    AddRule(std::move(name), std::move(rule));
}
void ContentChecker::ClearRules() {
    Rules<SceneRule>().clear();
    Rules<ComponentRule>().clear();
}

std::string ContentChecker::PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* p = object.Parent(); p != nullptr; p = p->Parent()) {
        // The temporary root of CheckScene() is left out, so "(content check)/Level/Door" reads
        // "Level/Door"; the parent test keeps an object of that name deeper in a tree.
        if (p->Parent() == nullptr && p->Name() == "(content check)") break;
        path = p->Name() + "/" + path;
    }
    return path;
}

void ContentChecker::VisitValues(const Component& component, const ValueVisitor& visit) {
    for (const FieldInfo& field : component.GetTypeInfo().Fields()) {
        field.read(OwnerPointer(component), [&](const void* value) { VisitValue(*field.type, value, field.name, visit); });
    }
}

ContentReport ContentChecker::CheckScene(std::string_view name) {
    ContentReport report;
    const std::string scene(name);
    const std::string file = "scenes/" + scene + ".json";
    std::optional<std::string> text;
    try {
        text = Resources::LoadText("scenes/" + scene);
    } catch (const std::exception& e) {
        report.Add(scene, file + ": " + e.what());
        return report;
    }
    if (!text) {
        report.Add(scene, file + ": no such scene file");
        return report;
    }
    // Created after the early returns, so those have nothing to destroy.
    SceneObject& holder = SceneObject::CreateTemplate("(content check)");
    SceneLoadResult result;
    {
        // The capture lasts for the load alone, so what a rule logs does not become an issue.
        LogCapture capture;
        result = SceneLoader::Build(*text, file, &holder);
        for (const LogEntry& entry : capture.PlatformEntries()) {
            if (entry.level != LogLevel::Info) report.Add(scene, entry.text);
        }
    }
    // Rules need built objects, so they are skipped after a failed load.
    if (result.Ok) {
        CheckedScene checked{scene, file, result.Roots};
        for (const auto& [ruleName, rule] : Rules<SceneRule>()) {
            rule(checked, report);
        }
        if (!Rules<ComponentRule>().empty()) {
            for (SceneObject* root : checked.Roots) {
                VisitComponents(*root, [&](Component& c) {
                    for (const auto& [ruleName, rule] : Rules<ComponentRule>()) {
                        rule(checked, c, report);
                    }
                });
            }
        }
    }
    // The roots were built under the holder and go with it, so a rule must not keep pointers to
    // the objects it was shown.
    Destroy(holder);
    return report;
}

ContentReport ContentChecker::CheckBuild() {
    ContentReport report;
    std::filesystem::path list;
    try {
        list = Resources::ContentPath("build.json");
    } catch (const std::exception& e) {
        report.Add("", std::string("build.json: ") + e.what());
        return report;
    }
    {
        LogCapture capture;
        if (!Scenes::LoadBuildList(list)) {
            for (const LogEntry& entry : capture.PlatformEntries()) report.Add("", entry.text);
            // Without this, a failed read that logged nothing would return a report that is Ok().
            if (report.Ok()) report.Add("", "build.json cannot be read");
            return report;
        }
    }
    if (Scenes::BuildCount() == 0) report.Add("", "build.json lists no scene");
    for (const std::string& scene : Scenes::BuildList()) {
        report.Append(CheckScene(scene));
    }
    return report;
}

}  // namespace tako
