#pragma once

#include "level/EventObject.h"
#include "platform/core/Ref.h"

namespace tako {

class Tako;

// Step: lets a character walk or not, and optionally its partner in the other world too.
class TakoEventObject : public EventObject {
    TAKO_COMPONENT(TakoEventObject, EventObject)

public:
    bool Execute(GameLevelManager* levelManager, SceneObject* source) override;
    std::string StringInfo() const override { return "Tako"; }

    Ref<tako::Tako> Tako;
    bool CanWalk = true;
    bool ApplyToOther = false;

    static void Fields(FieldList<TakoEventObject>& f);
};

}  // namespace tako
