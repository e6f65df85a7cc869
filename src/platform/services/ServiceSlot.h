#pragma once

#include <memory>
#include <utility>

namespace tako {

// The one service of an interface in use, for the service fronts (AdServices, CloudServices): each front adds
// an Instance() that creates its default backend on first use.
template <class Interface>
class ServiceSlot {
public:
    // The service in use if one exists already; null otherwise (nothing is created).
    static Interface* Existing() { return Current().get(); }
    // Null goes back to a fresh default backend on next use.
    static void Set(std::unique_ptr<Interface> service) { Current() = std::move(service); }

    // Installs a new service of this type and gives it back: CloudServices::Install<FakeCloudService>().
    template <typename Service, typename... Args>
    static Service& Install(Args&&... args) {
        auto service = std::make_unique<Service>(std::forward<Args>(args)...);
        Service& installed = *service;
        Set(std::move(service));
        return installed;
    }

protected:
    // The service in use, a `Default` made first when there is none.
    template <class Default>
    static Interface& InstanceOr() {
        if (!Current()) Current() = std::make_unique<Default>();
        return *Current();
    }

private:
    // Never destroyed: a service must not outlive the log and files it writes through during static
    // destruction. The engine's quit step writes what needs writing.
    static std::unique_ptr<Interface>& Current() {
        static auto* service = new std::unique_ptr<Interface>();
        return *service;
    }
};

}  // namespace tako
