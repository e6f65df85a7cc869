/*
 * Keeps one process-wide configuration behind a mutex and hands out copies of it.
 */
#include "platform/io/PlatformConfig.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace tako {

namespace {

std::mutex& ConfigMutex() {
    static std::mutex mutex;
    return mutex;
}

std::atomic<std::uint64_t> g_generation{1};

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
    // Counted after the store and under the lock, so whoever sees the new number gets the new
    // configuration from Current().
    g_generation.fetch_add(1);
}

std::uint64_t PlatformConfig::Generation() { return g_generation.load(); }

}  // namespace tako
