#pragma once

#include <memory>
#include <utility>

#include "platform/services/ICloudService.h"

namespace tako {

// The cloud service in use: the local desktop backend unless another was installed (tests install a fake).
class CloudServices {
public:
    static ICloudService& Instance();
    // The service in use if one exists already; null otherwise (nothing is created).
    static ICloudService* Existing();
    // Null goes back to a fresh local backend on next use.
    static void Set(std::unique_ptr<ICloudService> service);

    // Installs a new service of this type and gives it back: CloudServices::Install<FakeCloudService>().
    template <typename Service, typename... Args>
    static Service& Install(Args&&... args) {
        auto service = std::make_unique<Service>(std::forward<Args>(args)...);
        Service& installed = *service;
        Set(std::move(service));
        return installed;
    }
};

}  // namespace tako
