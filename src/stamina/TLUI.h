#pragma once

#include "stamina/RetryPanel.h"

namespace tako {

// The out-of-stamina panel of a level, shown by the pause menu when a retry finds no stamina point.
class TLUI : public RetryPanel {
    TAKO_COMPONENT(TLUI, RetryPanel)
};

}  // namespace tako
