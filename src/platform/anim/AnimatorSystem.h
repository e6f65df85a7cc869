#pragma once

#include <vector>

#include "platform/core/EngineSystem.h"

namespace tako {

class Animator;

// The animator phase: every enabled animator on an object active in hierarchy gets one update, in id order,
// with the frame's delta. Animators join when created and leave when they die; the walk uses the list as it was
// when the phase began.
class AnimatorSystem final : public EngineSystem {
public:
    // The single instance, registered with the engine on first use.
    static AnimatorSystem& Instance();
    // False before the first Instance() and once the instance has been destroyed at exit (components that
    // outlive it, freed with the engine, must not reach it then).
    static bool Exists();

    void Add(Animator& animator);
    void Remove(Animator& animator);

    void Animators() override;
    // The phase with an explicit delta (tests).
    void Run(float delta);

private:
    AnimatorSystem();
    ~AnimatorSystem() override;

    std::vector<Animator*> _animators;
    std::vector<Animator*> _snapshot;  // the walk of the running phase (capacity kept between frames)
    bool _sorted = true;
    bool _running = false;
};

}  // namespace tako
