/*
 * Holds the whole state of a running world: scenes, the per-phase component lists, pending loads,
 * engine systems, routines and the clock. Scenes are owned through unique_ptr but handed around as
 * plain pointers and references, so such a pointer is good only while its owner here keeps the
 * scene. The last entry of the loaded list is the active scene, and two further scenes, survivors
 * and templates, sit beside that list. Quitting takes two steps: RequestQuit only sets a flag, and
 * a second flag tells whether the quit has happened.
 */
#pragma once

// Engine internals shared by the core's .cpp files. Not for other modules.

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneInfo.h"
#include "platform/core/Scenes.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace tako {

// The frame number the log stamps on entries (read from any thread).
std::atomic<int>& FrameStamp();

// Pointers and references need no more than these names, but code that destroys a
// unique_ptr<Component>, as the destructor of World must for _deadComponents, has to see the
// complete class.
class Component;
class SceneObject;
class SceneSource;
class Transform;
class TypeInfo;

// The defaults describe a scene outside the build list: buildIndex is -1, handle 0. The roots are
// plain pointers, so destroying a SceneData does not by itself free its objects.
struct SceneData {
    enum class Kind { Loaded, Building, Survivors, Templates };
    int handle = 0;
    std::string name;
    std::string path;
    int buildIndex = -1;
    Kind kind = Kind::Loaded;
    std::vector<SceneObject*> roots;

    // Scenes still being built and the templates are excluded, so code that must touch only
    // objects in play can test this instead of listing the kinds.
    bool IsLive() const { return kind == Kind::Loaded || kind == Kind::Survivors; }
    // Copies the name and path, so the result stays usable after the scene is gone.
    SceneInfo Info() const { return SceneInfo{name, path, buildIndex, handle}; }
};

class World {
public:
    World();
    ~World();

    // --- objects ---
    SceneObject& NewObject(std::string name, SceneObject* parent, const TypeInfo* transformType, SceneData* scene);
    // Takes the component by value: the caller moves its pointer in and gives up ownership.
    void Attach(SceneObject& owner, std::unique_ptr<Component> component);
    // Destroys the given subtrees together: all Disabled(), then all Destroyed(), then handles released.
    void DestroyObjects(const std::vector<SceneObject*>& roots);
    void DestroyComponent(Component& component);
    void SetActive(SceneObject& object, bool active);
    // siblingIndex -1: last. Refuses a parent inside the child's own subtree.
    bool SetParent(SceneObject& child, SceneObject* parent, int siblingIndex = -1);
    int SiblingIndex(const SceneObject& object) const;
    void SetSiblingIndex(SceneObject& object, int index);
    void SetEnabled(Component& component, bool enabled);
    SceneObject& Clone(const SceneObject& original, SceneObject* parent, const Vec3* position, const Quat* rotation);
    void KeepAcrossLoads(SceneObject& object);
    void MoveToActiveScene(SceneObject& object);
    SceneData* SceneOf(const SceneObject& object) const;
    // Recomputes ActiveInHierarchy below `object` and delivers the hooks of the change.
    void ApplyActivity(SceneObject& object);

    // --- scenes ---
    SceneData* ActiveScene() const { return _loaded.empty() ? nullptr : _loaded.back().get(); }
    const std::vector<std::unique_ptr<SceneData>>& Loaded() const { return _loaded; }
    // Dereferences without a check, as Templates() does, so both scenes must exist before either
    // is called.
    SceneData& Survivors() { return *_survivors; }
    SceneData& Templates() { return *_templates; }
    SceneData* BuildTarget() const { return _buildTarget; }
    SceneLoad& RequestLoad(const std::string& name);
    SceneLoad& EmptyLoad();
    bool BootScene(const std::string& name);
    std::string ResolveSceneName(std::string_view nameOrPath) const;
    bool SceneExists(const std::string& name) const;

    std::vector<std::string> buildList;
    std::vector<std::string> placeholderScenes;  // entries of the build list marked as not made yet
    // The transparent comparator std::less<> lets find() take a string_view without building a
    // std::string first.
    std::map<std::string, Scenes::Builder, std::less<>> builders;
    std::vector<SceneSource*> sources;
    int headlessLoadFrames = 2;

    // --- frame ---
    void Frame(double dt);
    void Reset();
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    bool HasQuit() const { return _hasQuit; }
    FramePhase Phase() const { return _phase; }
    void AddSystem(EngineSystem& system, int order);
    void RemoveSystem(EngineSystem& system);
    RoutineScheduler& Routines() { return _routines; }

    int caughtExceptions = 0;
    bool failOnCaughtException = false;

    // --- time ---
    double now = 0.0;
    double fixedTime = 0.0;
    double fixedNow = 0.0;
    double sceneStart = 0.0;
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float fixedDelta = 0.02f;
    float timeScale = 1.0f;
    int frameCount = 0;
    std::int64_t fixedStepCount = 0;
    bool inFixedStep = false;

private:
    // Sort key of every per-phase list: (type order, id).
    static bool ComesFirst(const Component* a, const Component* b);
    static const TypeInfo* TransformTypeFor(const std::string& objectName, const TypeInfo* requested);
    void Register(Component& c);
    void CreateComponent(Component& c);
    void MakeLive(Component& c);
    void MakeDead(Component& c);
    void ActivateObjects(const std::vector<SceneObject*>& objects);
    void DeactivateObjects(const std::vector<SceneObject*>& objects);
    void CollectActivityChanges(SceneObject& object, bool parentActive, std::vector<SceneObject*>& changed);
    void Unlink(SceneObject& object);
    void Link(SceneObject& object, SceneObject* parent, int siblingIndex, SceneData* scene);
    void StartPass();
    // The hook is a pointer to member, so one function can serve the lists of different phases;
    // hookName carries the text that a member pointer cannot give.
    void RunHook(std::vector<Component*>& list, void (Component::*hook)(), const char* hookName);
    void SortLists();
    void PurgeDestroyed();
    void FreeGraveyard();
    void FreeTree(SceneObject* object);
    void FreeSceneSilently(SceneData& scene);
    void ActivateScene(std::unique_ptr<SceneData> scene);
    void DestroyLoadedScenes();
    void AdvanceLoads();
    bool BuildInto(SceneData& scene);
    void DoQuit();
    // Only declared here, so a .cpp file can call it only where the template's definition is
    // visible too.
    template <class Fn>
    void ForSystems(Fn fn);

    // Order matters: ActiveScene() returns the last element. Holding the scenes by unique_ptr
    // keeps their addresses fixed when the vector grows.
    std::vector<std::unique_ptr<SceneData>> _loaded;
    std::unique_ptr<SceneData> _survivors;
    std::unique_ptr<SceneData> _templates;
    SceneData* _buildTarget = nullptr;
    int _nextSceneHandle = 1;

    std::vector<Component*> _fixedList;
    std::vector<Component*> _updateList;
    std::vector<Component*> _lateList;
    bool _listsUnsorted = false;
    unsigned _orderVersion = 0;
    std::vector<Component*> _snapshot;
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _startBatch;

    std::vector<SceneObject*> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    bool _anyDestroyed = false;

    // Owns the loads; _loadQueue holds plain pointers. A SceneLoad must leave the queue before it
    // is freed here, or the queue would dangle.
    std::deque<std::unique_ptr<SceneLoad>> _loads;
    std::deque<SceneLoad*> _loadQueue;
    std::vector<std::unique_ptr<SceneData>> _building;

    // The system pointer is not owned, so a system must stay alive while its entry is in use. The
    // serial can tell apart entries of equal order.
    struct SystemEntry {
        int order;
        std::uint64_t serial;
        EngineSystem* system;
    };
    std::vector<SystemEntry> _systems;
    std::uint64_t _systemSerial = 0;
    bool _systemsRemoved = false;

    RoutineScheduler _routines;
    FramePhase _phase = FramePhase::Idle;
    bool _quitRequested = false;
    bool _hasQuit = false;
};

}  // namespace tako
