/*
 * Makes LocalAdService the backend that Instance() falls back to.
 */
#include "platform/services/AdServices.h"

#include "platform/services/LocalAdService.h"

namespace tako {

IAdService& AdServices::Instance() { return InstanceOr<LocalAdService>(); }

}  // namespace tako
