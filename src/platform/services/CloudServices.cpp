/*
 * Picks LocalCloudService as the fallback here, keeping it out of the header.
 */
#include "platform/services/CloudServices.h"

#include "platform/services/LocalCloudService.h"

namespace tako {

ICloudService& CloudServices::Instance() { return InstanceOr<LocalCloudService>(); }

}  // namespace tako
