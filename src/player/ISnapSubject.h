/*
 * Sign-up side of the snap notifications: observers join and leave through it.
 */
#pragma once

#include "player/ISnapObserver.h"

namespace tako {

class ISnapSubject {
public:
    virtual ~ISnapSubject() = default;

    virtual void AddObserver(ISnapObserver& observer) = 0;
    virtual void RemoveObserver(ISnapObserver& observer) = 0;
};

}  // namespace tako
