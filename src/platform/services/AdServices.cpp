#include "platform/services/AdServices.h"

#include "platform/services/LocalAdService.h"

namespace tako {

namespace {

std::unique_ptr<IAdService>& Current() {
    static std::unique_ptr<IAdService> service;
    return service;
}

}  // namespace

IAdService& AdServices::Instance() {
    if (!Current()) Current() = std::make_unique<LocalAdService>();
    return *Current();
}

void AdServices::Set(std::unique_ptr<IAdService> service) { Current() = std::move(service); }

}  // namespace tako
