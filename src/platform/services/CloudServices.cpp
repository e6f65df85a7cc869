#include "platform/services/CloudServices.h"

#include <utility>

#include "platform/services/LocalCloudService.h"

namespace tako {

namespace {

// Never destroyed: a service must not outlive the log and files it writes through during static
// destruction. The engine's quit step writes what needs writing.
std::unique_ptr<ICloudService>& Current() {
    static auto* service = new std::unique_ptr<ICloudService>();
    return *service;
}

}  // namespace

ICloudService& CloudServices::Instance() {
    if (!Current()) Current() = std::make_unique<LocalCloudService>();
    return *Current();
}

ICloudService* CloudServices::Existing() { return Current().get(); }

void CloudServices::Set(std::unique_ptr<ICloudService> service) { Current() = std::move(service); }

}  // namespace tako
