/*
 * Sign-up side of the tap notifications, through which observers join and leave.
 */
#pragma once

#include "player/ITapObserver.h"

namespace tako {

class ITapSubject {
public:
    virtual ~ITapSubject() = default;

    virtual void AddTapObserver(ITapObserver& observer) = 0;
    virtual void RemoveTapObserver(ITapObserver& observer) = 0;
};

}  // namespace tako
