#pragma once

#include <memory>
#include <string_view>

#include "platform/core/EngineSystem.h"

namespace tako {

class World;

// The frame phases, in order.
enum class FramePhase {
    Idle,           // outside Frame()
    BetweenFrames,  // 0: service callbacks, time, scene activation
    InputSnapshot,  // 1
    StartPass,      // 2
    UiEvents,       // 3
    FixedSteps,     // 4
    Update,         // 5
    FrameRoutines,  // 6
    Timelines,      // 7
    Animators,      // 8
    LateUpdate,     // 9
    Audio,          // 10
    Render,         // 11
    EndOfFrame,     // 12
    Cleanup,        // 13
};

// Owner of the frame loop. The window loop or the headless runner calls Frame(dt) once per frame.
class Engine {
public:
    static Engine& Instance();

    // Activates the first scene (the build list's index 0 when empty) before frame 1: Created()/Enabled() run
    // here, at Now() 0 and FrameCount() 0. False (error logged) when it cannot be built.
    bool Boot(std::string_view firstScene = {});
    // Runs one frame, phases 0..13. dt is clamped to [0, 1/3] s.
    void Frame(double dt);
    FramePhase Phase() const;

    // Systems are not owned; remove one before it dies.
    void AddSystem(EngineSystem& system, int order = 0);
    void RemoveSystem(EngineSystem& system);

    // True once a quit has been carried out (at the end of the frame that asked for it).
    bool HasQuit() const;

    // Exceptions the platform caught around game code since start (or Reset).
    int CaughtExceptionCount() const;
    void CountCaughtException();
    // Headless flag: with it set, a caught exception makes RunFailed() true.
    void SetFailOnCaughtException(bool fail);
    bool RunFailed() const;

    // Frees every object, routine, pending load and scene without hooks, and restores time and the quit flag
    // to their start values, with a fresh empty active scene. Ids keep counting. Registries (types, methods,
    // execution order, build list, scene builders) and systems stay. For tests.
    void Reset();

    World& GetWorld();

private:
    Engine();
    ~Engine();
    std::unique_ptr<World> _world;
};

}  // namespace tako
