#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneInfo.h"

namespace tako {

class SceneSource;

// A pending scene load. Progress rises to 0.9 while loading, stays at 0.9 while AllowActivation is false, and
// reads 1 with IsDone() once the scene has activated.
class SceneLoad {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    // False for the empty load returned on an unknown scene.
    bool IsValid() const { return _valid; }
    const std::string& SceneName() const { return _name; }

    bool AllowActivation = true;

private:
    friend class World;
    std::string _name;
    float _progress = 0.0f;
    bool _done = false;
    bool _valid = false;
    bool _started = false;   // loading began (the loads before it have activated)
    bool _built = false;     // objects built, waiting for activation
    bool _failed = false;
    int _startFrame = 0;
    int _steps = 0;
    int _finishedFrame = -1;
    void* _data = nullptr;   // the scene being built
};

// The build list and scene loading (single mode: a load replaces the loaded scene).
class Scenes {
public:
    static int BuildCount();
    // "scenes/" + name + ".json"; "" out of range.
    static std::string PathByBuildIndex(int index);
    // -1 when not in the list.
    static int BuildIndexOf(std::string_view name);
    static const std::vector<std::string>& BuildList();
    // The build list marks the scene as standing in for one not made yet.
    static bool IsPlaceholder(std::string_view name);
    // `placeholders`: the names of the list that stand in for scenes not made yet.
    static void SetBuildList(std::vector<std::string> names, std::vector<std::string> placeholders = {});
    // Reads {"scenes": ["InitScene", {"name": "MainMenu", "placeholder": true}, ...]}. False (error logged) on a
    // bad file; the list is then unchanged.
    static bool LoadBuildList(const std::filesystem::path& file);
    // LoadBuildList of "build.json" in the content root.
    static bool LoadBuildListFromContent();

    static SceneInfo Active();
    static int LoadedCount();
    // Invalid scene (Name "") out of range.
    static SceneInfo LoadedAt(int index);
    // The holder of the survivors (never a loaded scene).
    static SceneInfo Survivors();

    // Unknown name or index: error logged, nothing loads, an empty load returned. Names may also be given as a
    // path ("scenes/Level1.json").
    static SceneLoad& LoadAsync(std::string_view name);
    static SceneLoad& LoadAsync(int buildIndex);
    static void Load(std::string_view name);
    static void Load(int buildIndex);

    // Scenes built in code (tests, the runner's test scenes): the builder creates the roots with
    // SceneObject::Create(name). A registered name wins over the scene sources.
    using Builder = std::function<void()>;
    static void Register(std::string name, Builder builder);
    static void Unregister(std::string_view name);
    // Scene sources are not owned.
    static void AddSource(SceneSource& source);
    static void RemoveSource(SceneSource& source);
    static bool Exists(std::string_view name);

    // Headless: a load finishes this many frames after it starts (default 2).
    static int HeadlessLoadFrames();
    static void SetHeadlessLoadFrames(int frames);
};

}  // namespace tako
