/*
 * Keeps loaded assets in one process-wide registry, created on first use, and turns content paths
 * into assets. Load and MissingStandIn both look for an asset already registered under the path,
 * then build one through a registered callback and hand it to Add. Callbacks therefore have to be
 * set before the paths that need them are requested.
 */
#include "platform/core/Assets.h"

#include <map>

namespace tako {

namespace {
struct Registry {
    std::vector<std::unique_ptr<Asset>> assets;
    std::vector<std::pair<std::string, Assets::Loader>> loaders;
    std::map<std::string, Assets::Loader, std::less<>> standIns;  // by asset type name
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
// The size check comes first because the unsigned subtraction would wrap for a suffix longer than
// the text.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
}  // namespace

Asset& Assets::Add(std::unique_ptr<Asset> asset) {
    Registry& r = TheRegistry();
    // Growing the vector moves only the owning pointers, so references handed out earlier stay
    // valid until Clear.
    r.assets.push_back(std::move(asset));
    return *r.assets.back();
}

Asset* Assets::FindByPath(std::string_view path) {
    // Assets made in code have an empty path, so an empty query would otherwise match the first of
    // them.
    if (path.empty()) {
        return nullptr;
    }
    for (const auto& a : TheRegistry().assets) {
        if (a->Path() == path) {
            return a.get();
        }
    }
    return nullptr;
}

Asset* Assets::Load(std::string_view path) {
    if (Asset* found = FindByPath(path)) {
        return found;
    }
    const Loader* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [suffix, loader] : TheRegistry().loaders) {
        // For "Slip.effector.json", ".effector.json" (14) beats ".json" (5) in either registration
        // order; >= also lets an empty suffix act as a fallback.
        if (EndsWith(path, suffix) && suffix.size() >= bestLength) {
            best = &loader;
            bestLength = suffix.size();
        }
    }
    if (best == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Asset> loaded = (*best)(std::string(path));
    // A failure is not remembered, so the next Load of this path runs the loader again.
    if (!loaded) {
        return nullptr;
    }
    return &Add(std::move(loaded));
}

void Assets::SetLoader(std::string suffix, Loader loader) {
    auto& loaders = TheRegistry().loaders;
    for (auto& entry : loaders) {
        if (entry.first == suffix) {
            entry.second = std::move(loader);
            return;
        }
    }
    loaders.emplace_back(std::move(suffix), std::move(loader));
}

void Assets::SetMissingStandIn(std::string typeName, Loader standIn) {
    TheRegistry().standIns[std::move(typeName)] = std::move(standIn);
}

Asset* Assets::MissingStandIn(std::string_view typeName, const std::string& path) {
    if (Asset* found = FindByPath(path)) return found;
    const auto& standIns = TheRegistry().standIns;
    const auto it = standIns.find(typeName);
    if (it == standIns.end()) return nullptr;
    std::unique_ptr<Asset> standIn = it->second(path);
    return standIn ? &Add(std::move(standIn)) : nullptr;
}

std::vector<Asset*> Assets::All() {
    std::vector<Asset*> out;
    for (const auto& a : TheRegistry().assets) {
        out.push_back(a.get());
    }
    return out;
}

void Assets::Clear() {
    Registry& r = TheRegistry();
    r.assets.clear();
    r.loaders.clear();
    r.standIns.clear();
}

}  // namespace tako
