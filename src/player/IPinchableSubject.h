/*
 * Lets pinch observers join and leave; they are passed by reference, so null is impossible.
 */
#pragma once

#include "player/IPinchableObserver.h"

namespace tako {

class IPinchableSubject {
public:
    virtual ~IPinchableSubject() = default;

    virtual void AddPinchObserver(IPinchableObserver& observer) = 0;
    virtual void RemovePinchObserver(IPinchableObserver& observer) = 0;
};

}  // namespace tako
