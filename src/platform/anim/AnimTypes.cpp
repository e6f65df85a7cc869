/*
 * Registers both component types, then calls each system's Instance() and drops the result,
 * because the calls are made for their side effect.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/anim/TimelineDirector.h"
#include "platform/anim/TimelineSystem.h"
#include "platform/core/TypeInfo.h"

namespace tako {

void RegisterAnimTypes() {
    TypeRegistry::Register<Animator>();
    TypeRegistry::Register<TimelineDirector>();
    AnimatorSystem::Instance();
    TimelineSystem::Instance();
}

}  // namespace tako
