#pragma once

#include <vector>

#include "platform/core/EngineSystem.h"

namespace tako {

class TimelineDirector;

// The timeline phase: every playing director that is enabled on an object active in hierarchy advances and
// evaluates, in id order, over the list as it was when the phase began.
class TimelineSystem final : public EngineSystem {
public:
    // The single instance, registered with the engine on first use.
    static TimelineSystem& Instance();
    // False before the first Instance() and once the instance has been destroyed at exit (components that
    // outlive it, freed with the engine, must not reach it then).
    static bool Exists();

    void Add(TimelineDirector& director);
    void Remove(TimelineDirector& director);

    void Timelines() override;
    // The phase with an explicit delta (tests).
    void Run(double delta);

private:
    TimelineSystem();
    ~TimelineSystem() override;

    std::vector<TimelineDirector*> _directors;
    std::vector<TimelineDirector*> _snapshot;
    bool _sorted = true;
    bool _running = false;
};

}  // namespace tako
