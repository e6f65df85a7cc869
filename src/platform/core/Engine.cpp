/*
 * Fronts the single World, which holds the scenes, systems, frame phases and exception count. Boot
 * picks and checks the first scene before the world builds it; after that, Frame drives the world
 * once per call.
 */
#include "platform/core/Engine.h"

#include <atomic>

#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"

namespace tako {

std::atomic<int>& FrameStamp() {
    static std::atomic<int> stamp{0};
    return stamp;
}

Engine& Engine::Instance() {
    static Engine engine;
    return engine;
}

Engine::Engine() : _world(std::make_unique<World>()) {
    // The provider reads the free-standing stamp and not the engine, so logging cannot re-enter
    // Instance() while the engine is still being built. Relaxed order is enough because only the
    // number itself is read.
    Log::SetFrameProvider([] { return FrameStamp().load(std::memory_order_relaxed); });
}

Engine::~Engine() = default;

World& Engine::GetWorld() { return *_world; }

bool Engine::Boot(std::string_view firstScene) {
    std::string name;
    if (firstScene.empty()) {
        // The count is tested again after loading, because a load can succeed and still leave the
        // list empty, and front() needs an entry.
        if (Scenes::BuildCount() == 0 && (!Scenes::LoadBuildListFromContent() || Scenes::BuildCount() == 0)) {
            Log::PlatformError("Boot: the build list is empty");
            return false;
        }
        name = Scenes::BuildList().front();
    } else {
        name = _world->ResolveSceneName(firstScene);
    }
    if (!_world->SceneExists(name)) {
        Log::PlatformError("Boot: unknown scene \"" + name + "\"");
        return false;
    }
    return _world->BootScene(name);
}

void Engine::Frame(double dt) {
    _world->Frame(dt);
}

FramePhase Engine::Phase() const { return _world->Phase(); }

void Engine::AddSystem(EngineSystem& system, int order) { _world->AddSystem(system, order); }
void Engine::RemoveSystem(EngineSystem& system) { _world->RemoveSystem(system); }

bool Engine::HasQuit() const { return _world->HasQuit(); }

int Engine::CaughtExceptionCount() const { return _world->caughtExceptions; }
void Engine::CountCaughtException() { ++_world->caughtExceptions; }
void Engine::SetFailOnCaughtException(bool fail) { _world->failOnCaughtException = fail; }
// Exceptions are counted whether or not the flag is set, so setting it after one was caught makes
// this true at once.
bool Engine::RunFailed() const { return _world->failOnCaughtException && _world->caughtExceptions > 0; }

void Engine::Reset() {
    _world->Reset();
}

}  // namespace tako
