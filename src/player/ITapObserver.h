#pragma once

#include "platform/math/Vec3.h"

namespace tako {

// Hears every press and release of the pointer, whatever the tap gate says.
class ITapObserver {
public:
    virtual ~ITapObserver() = default;

    // Screen pixels, z = 0.
    virtual void OnNotifyTapStart(Vec3 pointerPosition) = 0;
    virtual void OnNotifyTapEnd() = 0;
};

}  // namespace tako
