/*
 * Advances the registered directors once per timeline phase. Timelines() passes the frame delta to
 * Run(), which sorts the list if needed, copies it to a snapshot and evaluates from that copy.
 * Directors can therefore be added or removed during evaluation without upsetting the loop.
 */
#include "platform/anim/TimelineSystem.h"

#include <algorithm>

#include "platform/anim/TimelineDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace tako {

TimelineSystem& TimelineSystem::Instance() {
    static TimelineSystem system;
    return system;
}

namespace {
bool gExists = false;  // trivially destructible: readable during any static destruction
}  // namespace

bool TimelineSystem::Exists() { return gExists; }

TimelineSystem::TimelineSystem() {
    Engine::Instance().AddSystem(*this);
    gExists = true;
}

TimelineSystem::~TimelineSystem() {
    gExists = false;
    Engine::Instance().RemoveSystem(*this);
}

void TimelineSystem::Add(TimelineDirector& director) {
    // Comparing with the last entry is enough: ids 3, 7 stay sorted, and adding 5 clears the flag
    // so the next Run sorts.
    if (!_directors.empty() && _directors.back()->Id() > director.Id()) _sorted = false;
    _directors.push_back(&director);
}

void TimelineSystem::Remove(TimelineDirector& director) {
    auto it = std::find(_directors.begin(), _directors.end(), &director);
    if (it != _directors.end()) _directors.erase(it);
    // Nulled, not erased, so the index of a running loop stays right and the removed director is
    // skipped.
    std::replace(_snapshot.begin(), _snapshot.end(), &director, static_cast<TimelineDirector*>(nullptr));
}

void TimelineSystem::Timelines() { Run(static_cast<double>(Time::Delta())); }

void TimelineSystem::Run(double delta) {
    // A nested call from a director's Evaluate would overwrite the snapshot being walked.
    if (_running) return;
    if (!_sorted) {
        std::sort(_directors.begin(), _directors.end(),
                  [](const TimelineDirector* a, const TimelineDirector* b) { return a->Id() < b->Id(); });
        _sorted = true;
    }
    // Resets the state on every way out, exceptions included; otherwise _running would block all
    // later runs.
    struct Guard {
        TimelineSystem& self;
        ~Guard() {
            self._snapshot.clear();
            self._running = false;
        }
    } guard{*this};
    _running = true;
    _snapshot.assign(_directors.begin(), _directors.end());
    for (std::size_t i = 0; i < _snapshot.size(); ++i) {
        TimelineDirector* director = _snapshot[i];
        if (director == nullptr || !director->IsAlive() || director->IsDestroyed()) continue;
        if (!director->IsActiveAndEnabled()) continue;
        try {
            director->Evaluate(delta);
        } catch (...) {
            ReportCaughtException("timeline evaluation on \"" + director->Name() + "\"", std::current_exception());
        }
    }
}

}  // namespace tako
