#pragma once

#include <memory>
#include <utility>

#include "platform/services/IAdService.h"

namespace tako {

// The advertising service in use: the local desktop backend unless another was installed.
class AdServices {
public:
    static IAdService& Instance();
    // Null goes back to a fresh local backend on next use.
    static void Set(std::unique_ptr<IAdService> service);

    template <typename Service, typename... Args>
    static Service& Install(Args&&... args) {
        auto service = std::make_unique<Service>(std::forward<Args>(args)...);
        Service& installed = *service;
        Set(std::move(service));
        return installed;
    }
};

}  // namespace tako
