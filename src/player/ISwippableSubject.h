/*
 * Sign-up side of the swipe notifications, through which observers join and leave.
 */
#pragma once

#include "player/ISwippableObserver.h"

namespace tako {

class ISwippableSubject {
public:
    virtual ~ISwippableSubject() = default;

    virtual void AddObserver(ISwippableObserver& observer) = 0;
    virtual void RemoveObserver(ISwippableObserver& observer) = 0;
};

}  // namespace tako
