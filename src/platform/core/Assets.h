#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"

namespace tako {

// The registry of loaded assets. It owns them for the rest of the run (or until Clear()).
class Assets {
public:
    // Builds an asset from the content file at `path` (relative to the content root); null after logging a
    // clear error when the file is missing or bad.
    using Loader = std::function<std::unique_ptr<Asset>(const std::string& path)>;

    // Takes ownership; returns the registered asset.
    static Asset& Add(std::unique_ptr<Asset> asset);
    template <class T>
    static T& Add(std::unique_ptr<T> asset) {
        T& ref = *asset;
        Add(std::unique_ptr<Asset>(std::move(asset)));
        return ref;
    }

    // The first registered asset of type T with that name, or null.
    template <class T>
    static T* FindByName(std::string_view name) {
        for (Asset* a : All()) {
            if (a->Name() == name) {
                if (T* t = dynamic_cast<T*>(a)) {
                    return t;
                }
            }
        }
        return nullptr;
    }

    static Asset* FindByPath(std::string_view path);
    // FindByPath, else the loader with the longest key that ends the path (".controller", ".effector.json"),
    // whose result is registered. Null when nothing can provide it.
    static Asset* Load(std::string_view path);
    template <class T>
    static T* Load(std::string_view path) {
        return dynamic_cast<T*>(Load(path));
    }
    // `suffix` is matched against the end of the path, usually an extension with its dot: ".controller".
    static void SetLoader(std::string suffix, Loader loader);
    // What a scene field of the asset type `typeName` gets when the file it names is missing: the stand-in built
    // for that path (without extension), registered under it. Types without one fail the scene instead.
    static void SetMissingStandIn(std::string typeName, Loader standIn);
    // The registered stand-in for `path`, or null when `typeName` has none or it declines.
    static Asset* MissingStandIn(std::string_view typeName, const std::string& path);

    static std::vector<Asset*> All();
    // Drops every asset, loader and stand-in (tests).
    static void Clear();
};

}  // namespace tako
