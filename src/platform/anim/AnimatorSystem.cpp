#include "platform/anim/AnimatorSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace tako {

AnimatorSystem& AnimatorSystem::Instance() {
    static AnimatorSystem system;
    return system;
}

namespace {
bool gExists = false;  // trivially destructible: readable during any static destruction
}  // namespace

bool AnimatorSystem::Exists() { return gExists; }

AnimatorSystem::AnimatorSystem() {
    Engine::Instance().AddSystem(*this);
    gExists = true;
}

AnimatorSystem::~AnimatorSystem() {
    gExists = false;
    Engine::Instance().RemoveSystem(*this);
}

void AnimatorSystem::Add(Animator& animator) {
    if (!_animators.empty() && _animators.back()->Id() > animator.Id()) _sorted = false;
    _animators.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    auto it = std::find(_animators.begin(), _animators.end(), &animator);
    if (it != _animators.end()) _animators.erase(it);
    // A snapshot taken for the running phase must not keep a dead pointer.
    std::replace(_snapshot.begin(), _snapshot.end(), &animator, static_cast<Animator*>(nullptr));
}

void AnimatorSystem::Animators() { Run(Time::Delta()); }

void AnimatorSystem::Run(float delta) {
    if (_running) return;  // an event that runs a frame of its own: the outer walk goes on
    if (!_sorted) {
        std::sort(_animators.begin(), _animators.end(), [](const Animator* a, const Animator* b) { return a->Id() < b->Id(); });
        _sorted = true;
    }
    struct Guard {
        AnimatorSystem& self;
        ~Guard() {
            self._snapshot.clear();
            self._running = false;
        }
    } guard{*this};
    _running = true;
    _snapshot.assign(_animators.begin(), _animators.end());
    for (std::size_t i = 0; i < _snapshot.size(); ++i) {
        Animator* animator = _snapshot[i];
        if (animator == nullptr || !animator->IsAlive() || animator->IsDestroyed()) continue;
        if (!animator->Owner().ActiveInHierarchy()) {
            animator->NoteInactive();
            continue;
        }
        if (!animator->IsEnabled()) continue;
        // One failing receiver must not hold back the other animators; the text is built only then.
        try {
            animator->Tick(delta);
        } catch (...) {
            ReportCaughtException("animator update on \"" + animator->Name() + "\"", std::current_exception());
        }
    }
}

}  // namespace tako
