#pragma once

#include <string>

#include "platform/core/EngineObject.h"

namespace tako {

// A loaded, immutable piece of content (data assets such as effectors, animator controllers, clips, sprites,
// sounds, fonts). Assets hold no run-time state; every one has a name and an id.
class Asset : public EngineObject {
public:
    explicit Asset(std::string name, std::string path = {}) : _name(std::move(name)), _path(std::move(path)) {}

    const std::string& Name() const { return _name; }
    // The content path it was loaded from ("effectors/Slip.json"); empty for assets made in code.
    const std::string& Path() const { return _path; }

private:
    std::string _name;
    std::string _path;
};

// Field type for a reference to an asset of type T (assets live as long as the registry, so a plain pointer).
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    AssetRef(T* asset) : _asset(asset) {}

    T* Get() const { return _asset; }
    T* operator->() const { return _asset; }
    T& operator*() const { return *_asset; }
    explicit operator bool() const { return _asset != nullptr; }
    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a._asset == b._asset; }
    friend bool operator==(const AssetRef& a, std::nullptr_t) { return a._asset == nullptr; }

private:
    T* _asset = nullptr;
};

}  // namespace tako
