/*
 * Passes component calls on to the owning scene object or to the engine's world, which does the
 * enabling and runs the routines. The owner is null while a component's constructor runs, so calls
 * that reach the owner must wait until it is attached.
 */
#include "platform/core/Component.h"

#include "platform/core/World.h"

namespace tako {

namespace {
World& W() { return Engine::Instance().GetWorld(); }
}  // namespace

Component::~Component() = default;

const TypeInfo& Component::StaticTypeInfo() {
    static const TypeInfo& info = TypeRegistryAccess::Add(
        std::make_unique<TypeInfo>("Component", nullptr, nullptr, nullptr, false, false, false));
    return info;
}

Transform& Component::GetTransform() const { return _owner->GetTransform(); }

const std::string& Component::Name() const { return _owner->Name(); }

void Component::SetEnabled(bool enabled) { W().SetEnabled(*this, enabled); }

bool Component::IsActiveAndEnabled() const { return _enabled && !_destroying && _owner->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) { return W().Routines().Start(*this, std::move(routine)); }

// A handle may belong to another component, so the host is checked before the scheduler is told to
// stop it.
void Component::StopRoutine(RoutineHandle handle) {
    RoutineScheduler& routines = W().Routines();
    if (routines.IsHostedOn(handle, *this)) {
        routines.Stop(handle);
    }
}

void Component::StopAllRoutines() { W().Routines().StopAllOf(*this); }

}  // namespace tako
