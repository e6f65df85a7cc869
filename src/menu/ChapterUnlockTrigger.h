#pragma once

#include "platform/core/Component.h"

namespace tako {

// For animation events on the chapter page: builds the page again for the newly reached chapter.
class ChapterUnlockTrigger : public Component {
    TAKO_COMPONENT(ChapterUnlockTrigger, Component)

public:
    void ReinitialiseChapterMenu();
};

}  // namespace tako
