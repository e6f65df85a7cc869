#include "platform/services/CloudServices.h"

#include <utility>

#include "platform/services/LocalCloudService.h"

namespace tako {

namespace {

std::unique_ptr<ICloudService>& Current() {
    static std::unique_ptr<ICloudService> service;
    return service;
}

}  // namespace

ICloudService& CloudServices::Instance() {
    if (!Current()) Current() = std::make_unique<LocalCloudService>();
    return *Current();
}

ICloudService* CloudServices::Existing() { return Current().get(); }

void CloudServices::Set(std::unique_ptr<ICloudService> service) { Current() = std::move(service); }

}  // namespace tako
