#pragma once

#include <string>

#include "level/EventObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace tako {

class Animator;

// Step: sets an animator trigger (or, without one, a bool) and, when a destination state is named, reports
// IsDone once the animator's current state on layer 0 has that name.
class AnimationEventObject : public EventObject {
    TAKO_COMPONENT(AnimationEventObject, EventObject)

public:
    bool Execute(GameLevelManager* levelManager, SceneObject* source) override;
    std::string StringInfo() const override { return "Animator"; }

    Ref<Animator> _targetAnimator;
    std::string _animatorTriggerParameterName;
    std::string _animatorBoolParameterName;
    bool _animatorBoolParameter = false;
    std::string _sourceStateName;  // authored only
    std::string _destStateName;

    static void Fields(FieldList<AnimationEventObject>& f);

private:
    Routine Animate();
};

}  // namespace tako
