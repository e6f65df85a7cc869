#pragma once

#include "platform/core/Component.h"

namespace tako {

// For animation events and buttons: opens the chapter page.
class LevelSelectTrigger : public Component {
    TAKO_COMPONENT(LevelSelectTrigger, Component)

public:
    void OpenChapterMenu();
};

}  // namespace tako
