#pragma once

#include "platform/services/IAdService.h"
#include "platform/services/ServiceSlot.h"

namespace tako {

// The advertising service in use: the local desktop backend unless another was installed.
class AdServices : public ServiceSlot<IAdService> {
public:
    static IAdService& Instance();
};

}  // namespace tako
