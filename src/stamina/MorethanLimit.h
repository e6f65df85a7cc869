#pragma once

#include "stamina/RetryPanel.h"

namespace tako {

// The step-limit panel ("morethanlimit"), shown by Morethancontrol.
class MorethanLimit : public RetryPanel {
    TAKO_COMPONENT(MorethanLimit, RetryPanel)

public:
    double limitNum = 0;  // authored, not used

    static void Fields(FieldList<MorethanLimit>& f) { f.Add("limitNum", &MorethanLimit::limitNum); }
};

}  // namespace tako
