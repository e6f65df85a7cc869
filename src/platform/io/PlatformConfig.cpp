#include "platform/io/PlatformConfig.h"

#include <mutex>
#include <utility>

namespace tako {

namespace {

std::mutex& ConfigMutex() {
    static std::mutex mutex;
    return mutex;
}

PlatformConfig& Stored() {
    static PlatformConfig config;
    return config;
}

}  // namespace

PlatformConfig PlatformConfig::Current() {
    std::lock_guard lock(ConfigMutex());
    return Stored();
}

void PlatformConfig::Set(PlatformConfig config) {
    std::lock_guard lock(ConfigMutex());
    Stored() = std::move(config);
}

}  // namespace tako
