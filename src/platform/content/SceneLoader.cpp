/*
 * Runs the whole load: a SceneParser turns text into a SceneSpec, and a SceneBuilder makes the
 * objects from it. Build and BuildPrefabTemplate differ only in the parse step and the destination
 * they pass to BuildSpec, which catches standard exceptions, logs the problem and cleans up.
 * Validate stops after parsing and returns the problem without logging it.
 */
#include "platform/content/SceneLoader.h"

#include <exception>

#include "platform/content/SceneBuilder.h"
#include "platform/content/SceneParser.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace tako {

namespace {

// Keeps the full location of a SceneError; other exceptions, such as a failed allocation, get only
// the file and their message.
SceneProblem ProblemOf(const std::exception& e, const std::string& file) {
    if (const auto* scene = dynamic_cast<const SceneError*>(&e)) return scene->Problem();
    SceneProblem p;
    p.File = file;
    p.Message = e.what();
    return p;
}

SceneLoadResult BuildSpec(const std::function<std::unique_ptr<SceneSpec>(SceneParser&)>& parse, const std::string& file,
                          SceneObject* parent, bool asTemplate, const SceneLoader::PrefabReader& prefabs,
                          const SceneLimits& limits) {
    SceneLoadResult result;
    SceneParser parser(prefabs, limits);
    // Both live outside the try so that the clean-up can still ask the builder for Made(). The
    // builder keeps a reference to the spec, so the spec is declared first and destroyed last.
    std::unique_ptr<SceneSpec> spec;
    std::unique_ptr<SceneBuilder> builder;
    try {
        spec = parse(parser);
        builder = std::make_unique<SceneBuilder>(*spec);
        builder->Build(parent, asTemplate);
        // Hooks held back during the build can run from here, with all fields filled; an exception
        // that gets out of SetActive still reaches the clean-up below.
        for (SceneObject* held : builder->HeldInactive()) {
            held->SetActive(true);
        }
        result.Ok = true;
        result.Roots = builder->Made();
        return result;
    } catch (const std::exception& e) {
        result.Problem = ProblemOf(e, file);
    }
    Log::PlatformError(result.Problem.Text());
    // A scene being built is dropped by the scene manager; anything made elsewhere goes again now.
    if (builder != nullptr && (parent != nullptr || asTemplate || builder->MadeLive())) {
        for (SceneObject* made : builder->Made()) {
            Destroy(made);
        }
    }
    return result;
}

}  // namespace

SceneLoader::PrefabReader SceneLoader::ContentPrefabs() {
    return [](const std::string& name) -> std::optional<std::string> {
        try {
            return Resources::LoadText("prefabs/" + name);
        } catch (const ResourceError& e) {
            // A read error is logged here, then handed on as a missing prefab.
            Log::PlatformError(std::string("Prefab \"") + name + "\": " + e.what());
            return std::nullopt;
        }
    };
}

SceneLoadResult SceneLoader::Build(std::string_view text, const std::string& file, SceneObject* parent,
                                   const PrefabReader& prefabs, const SceneLimits& limits) {
    return BuildSpec([&](SceneParser& p) { return p.ParseScene(text, file); }, file, parent, false, prefabs, limits);
}

SceneLoadResult SceneLoader::BuildPrefabTemplate(const std::string& name, const PrefabReader& prefabs,
                                                 const SceneLimits& limits) {
    const std::string prefab = PrefabName(name);
    return BuildSpec([&](SceneParser& p) { return p.ParsePrefab(prefab); }, "prefabs/" + prefab + ".json", nullptr, true,
                     prefabs, limits);
}

std::optional<SceneProblem> SceneLoader::Validate(std::string_view text, const std::string& file,
                                                  const PrefabReader& prefabs, const SceneLimits& limits) {
    SceneParser parser(prefabs, limits);
    try {
        parser.ParseScene(text, file);
        return std::nullopt;
    } catch (const std::exception& e) {
        return ProblemOf(e, file);
    }
}

}  // namespace tako
