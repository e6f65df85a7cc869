#pragma once

namespace tako {

// A module's part of the frame. Register with Engine::Instance().AddSystem(system); override the hooks of the
// phases the module serves. Systems of one phase run in ascending order value, then registration order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // Phase 0 (a): queued outside-service callbacks, before time advances.
    virtual void ServiceCallbacks() {}
    // Phase 0, after a scene activation (new scene's Created()/Enabled() done).
    virtual void SceneActivated() {}
    // Phase 1: touch list, mouse, keys and injected events.
    virtual void InputSnapshot() {}
    // Phase 3: UI hit testing and events.
    virtual void UiEvents() {}
    // Phase 4, per fixed step after every FixedStep() hook: contacts. Routines waiting for the step follow.
    virtual void AfterFixedStep() {}
    // Phase 7: timelines.
    virtual void Timelines() {}
    // Phase 8: animators.
    virtual void Animators() {}
    // Phase 10: audio.
    virtual void Audio() {}
    // Phase 11: render.
    virtual void Render() {}
    // Phase 13, after destroyed objects were freed (before stored preferences are written).
    virtual void Cleanup() {}
    // At quit, after every object got Destroyed() and before preferences are flushed.
    virtual void Quit() {}
};

}  // namespace tako
