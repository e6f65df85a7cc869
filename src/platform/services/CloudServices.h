#pragma once

#include "platform/services/ICloudService.h"
#include "platform/services/ServiceSlot.h"

namespace tako {

// The cloud service in use: the local desktop backend unless another was installed (tests install a fake).
class CloudServices : public ServiceSlot<ICloudService> {
public:
    static ICloudService& Instance();
};

}  // namespace tako
