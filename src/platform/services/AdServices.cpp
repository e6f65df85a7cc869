#include "platform/services/AdServices.h"

#include "platform/services/LocalAdService.h"

namespace tako {

namespace {

// Never destroyed: a service must not outlive the log and files it writes through during static
// destruction. The engine's quit step writes what needs writing.
std::unique_ptr<IAdService>& Current() {
    static auto* service = new std::unique_ptr<IAdService>();
    return *service;
}

}  // namespace

IAdService& AdServices::Instance() {
    if (!Current()) Current() = std::make_unique<LocalAdService>();
    return *Current();
}

void AdServices::Set(std::unique_ptr<IAdService> service) { Current() = std::move(service); }

}  // namespace tako
