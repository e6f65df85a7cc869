/*
 * Connects the engine's frame phases to the callback queue and to the cloud service, if one
 * exists.
 */
#include "platform/services/ServicesSystem.h"

#include <exception>
#include <mutex>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"
#include "platform/services/CloudServices.h"
#include "platform/services/ServiceCallbacks.h"

namespace tako {

void ServicesSystem::Install() {
    static ServicesSystem system;
    static std::once_flag once;
    std::call_once(once, [] { Engine::Instance().AddSystem(system); });
}

// The method's own name hides the class here, so the call needs the tako:: qualifier.
void ServicesSystem::ServiceCallbacks() { tako::ServiceCallbacks::Drain(); }

void ServicesSystem::Cleanup() {
    if (ICloudService* cloud = CloudServices::Existing()) {
        // Advance comes before the flush, so changes it makes can be written in the same clean-up.
        cloud->Advance(Time::UnscaledDelta());
        cloud->FlushIfDirty();
    }
}

void ServicesSystem::Quit() {
    if (ICloudService* cloud = CloudServices::Existing()) cloud->FlushIfDirty();
}

}  // namespace tako
